#include "app/DesktopLoop.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "render/FramePacer.h"
#include "render/GlRenderer.h"
#include "render/SdlInput.h"
#include "render/SdlRumble.h"
#include "render/Window.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr float CaptureFrame = 1.0f / 60.0f;
constexpr int RenderPriority = 100000; // after every other system's OnRender
constexpr int PausedWaitMs = 100;

// Restores the runtime's input and haptics hooks however the loop ends.
struct Hooks {
    // A backend already installed (the autoplay bot's scripted fingers) keeps the game's input.
    Hooks(GlRenderer* renderer, SdlInput* input, SdlRumble* rumble)
        : _renderer(renderer), _ownsInput(Input::backend() == nullptr) {
        Engine::AddSystem(renderer, RenderPriority);
        if (_ownsInput) Input::SetBackend(input);
        Haptics::SetBackend(rumble);
    }
    ~Hooks() {
        Haptics::SetBackend(nullptr);
        if (_ownsInput) Input::SetBackend(nullptr);
        Engine::RemoveSystem(_renderer);
    }
    GlRenderer* _renderer;
    bool _ownsInput;
};
} // namespace

int DesktopLoop::Run() {
    std::string error;
    auto window = Window::Open(WindowOptions{}, error);
    if (!window) {
        std::fprintf(stderr, "shellstack: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    auto renderer = GlRenderer::Create(window.get(), error);
    if (!renderer) {
        std::fprintf(stderr, "shellstack: cannot start the renderer: %s\n", error.c_str());
        return 1;
    }
    SdlInput input;
    SdlRumble rumble;
    Hooks hooks(renderer.get(), &input, &rumble);

    const bool capture = !_options.screenshot.empty();
    FramePacer pacer;
    bool paused = false;
    int frame = 0;
    while (!Application::quitRequested()) {
        if (_options.frames >= 0 && frame >= _options.frames) break;
        WindowEvents events = window->PumpEvents(&input);
        if (events.quit) break;
        if (!capture) {
            if (events.focusLost) paused = true;
            if (events.focusGained && paused) {
                paused = false;
                pacer.Resume();
            }
        }
        if (paused) {
            window->WaitForEvent(PausedWaitMs);
            continue;
        }

        float seconds = capture ? CaptureFrame : pacer.BeginFrame(FramePacer::Clock::now());
        Engine::Step(seconds);
        ++frame;

        if (capture) {
            bool due = Time::GameTime() >= _options.screenshotAt ||
                       (Time::TimeScale() == 0.0f && Time::UnscaledTime() >= _options.screenshotAt);
            if (due) {
                Bitmap shot = renderer->ReadPixels();
                if (!shot.WritePng(_options.screenshot, error)) {
                    std::fprintf(stderr, "shellstack: %s\n", error.c_str());
                    return 1;
                }
                return 0;
            }
        }
        window->Swap();
        if (!capture)
            FramePacer::SleepUntil(
                pacer.NextFrameAt(FramePacer::Clock::now(), Application::targetFrameRate()));
    }
    if (capture) {
        std::fprintf(stderr, "shellstack: the game ended before the screenshot was due; nothing written\n");
        return 1;
    }
    return 0;
}

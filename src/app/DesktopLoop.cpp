#include "app/DesktopLoop.h"

#include "app/Autoplay.h"
#include "content/FrameRateOverlay.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "render/GlRenderer.h"
#include "render/Window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr float CaptureFrame = 1.0f / 60.0f;
constexpr int RenderPriority = 100000; // after every other system's OnRender
constexpr int SuspendedWaitMs = 100;
constexpr int PausedFrameMs = 100; // the paused picture only needs to stay fresh, not smooth

bool Has(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
} // namespace

// Restores the runtime's input and haptics hooks however the loop ends.
struct DesktopLoop::Hooks {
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

DesktopLoop::DesktopLoop(const Options& options, AutoplayBot* bot)
    : _options(options), _pause(bot), _capture(!options.screenshot.empty()) {}

DesktopLoop::~DesktopLoop() {
    Resume(); // the time scale and the game's input come back before the hooks go
    _hooks.reset();
}

bool DesktopLoop::Open(std::string& error) {
    _window = Window::Open(WindowOptions{}, error);
    if (!_window) {
        error = "cannot open the window: " + error;
        return false;
    }
    _renderer = GlRenderer::Create(_window.get(), error);
    if (!_renderer) {
        error = "cannot start the renderer: " + error;
        return false;
    }
    _hooks = std::make_unique<Hooks>(_renderer.get(), &_input, &_rumble);
    _audio = std::make_unique<SdlAudio>();
    if (_options.fps) FrameRateOverlay::Show();
    return true;
}

int DesktopLoop::Run() {
    std::string error;
    if (!Open(error)) {
        std::fprintf(stderr, "shellstack: %s\n", error.c_str());
        return 1;
    }
    while (Tick()) {
    }
    return _status;
}

Bitmap DesktopLoop::ReadPixels() const {
    return _renderer ? _renderer->ReadPixels() : Bitmap{};
}

void DesktopLoop::Resume() {
    if (!_pause.paused()) return;
    // Whatever the fingers did on the overlay stays there: the game starts from no finger down.
    _input.CancelAll();
    std::vector<Touch> touches;
    std::vector<KeyCode> down, up;
    _input.Poll(touches, down, up);
    _pause.Resume();
    _pacer.Resume();
}

// The pause keys, read from SDL's stream where the game does not read it (while paused, or while the
// bot plays): Escape, and a finger or button lifted, Space or Return to go on.
bool DesktopLoop::ReadPauseKeys(bool& escape, bool& goOn) {
    const bool gameReadsSdl = Input::backend() == &_input;
    if (gameReadsSdl) return false;
    std::vector<Touch> touches;
    std::vector<KeyCode> down, up;
    _input.Poll(touches, down, up);
    escape = Has(down, KeyCode::Escape);
    goOn = Has(down, KeyCode::Space) || Has(down, KeyCode::Return) ||
           std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    return true;
}

bool DesktopLoop::Tick() {
    // The loop ends without a picture: a failed capture.
    auto stop = [this] {
        if (_capture) {
            std::fprintf(stderr,
                         "shellstack: the game ended before the screenshot was due; nothing written\n");
            _status = 1;
        }
        return false;
    };
    if (Application::quitRequested()) return stop();
    if (_options.frames >= 0 && _frame >= _options.frames) return stop();
    WindowEvents events = _window->PumpEvents(&_input);
    if (events.quit) return stop();
    if (!_capture && _browserPaced) {
        if (events.wentAway && !_pause.paused()) _pause.Pause();
    } else if (!_capture) {
        if (events.focusLost) _suspended = true;
        if (events.focusGained && _suspended) {
            _suspended = false;
            _pacer.Resume();
        }
    }
    if (_suspended) {
        _window->WaitForEvent(SuspendedWaitMs);
        return true;
    }

    if (!_capture) {
        bool escape = false, goOn = false;
        if (ReadPauseKeys(escape, goOn)) {
            if (_pause.paused() && escape) return false;
            if (_pause.paused() && goOn)
                Resume();
            else if (!_pause.paused() && escape)
                _pause.Pause();
        }
    }
    if (_pause.paused()) _pause.KeepTimeStopped();

    float seconds = _capture ? CaptureFrame : _pacer.BeginFrame(FramePacer::Clock::now());
    Engine::Step(seconds);
    ++_frame;
    // With SDL as the game's input the game read Escape in that frame; the pause starts after it.
    if (!_capture && !_pause.paused() && Input::backend() == &_input && Input::GetKeyDown(KeyCode::Escape))
        _pause.Pause();

    if (_capture) {
        bool due = Time::GameTime() >= _options.screenshotAt ||
                   (Time::TimeScale() == 0.0f && Time::UnscaledTime() >= _options.screenshotAt);
        if (due) {
            std::string error;
            Bitmap shot = _renderer->ReadPixels();
            _status = shot.WritePng(_options.screenshot, error) ? 0 : 1;
            if (_status != 0) std::fprintf(stderr, "shellstack: %s\n", error.c_str());
            return false;
        }
    }
    _window->Swap();
    // A mark for tools that time the start-up from outside.
    if (_frame == 1) Debug::Log("first frame on screen");
    if (_browserPaced) return true;
    if (_pause.paused())
        _window->WaitForEvent(PausedFrameMs);
    else if (!_capture)
        FramePacer::SleepUntil(_pacer.NextFrameAt(FramePacer::Clock::now(), Application::targetFrameRate()));
    return true;
}

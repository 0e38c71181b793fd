#pragma once
// One real window and renderer shared by the render tests of this process (opening a GL context per test
// would only slow the suite). Without an X display the tests draw through SDL's offscreen driver.
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/input/Screen.h"
#include "render/Bitmap.h"
#include "render/GlRenderer.h"
#include "render/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace rendertest {

struct Surface {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
};

// Opens the shared window at first use (later calls resize it to width x height) and tells the screen its
// size.
inline Surface& SharedSurface(int width, int height) {
    static Surface surface = [] {
        Surface s;
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.title = "Shellstack render tests";
        s.window = Window::Open(options, s.error);
        if (s.window) s.renderer = GlRenderer::Create(s.window.get(), s.error);
        return s;
    }();
    if (surface.window &&
        (surface.window->drawableWidth() != width || surface.window->drawableHeight() != height))
        surface.window->SetSize(width, height);
    // Tests without a window set the screen size for their own layouts; a render test lays its canvases
    // out for the window it draws into.
    if (surface.window) Screen::SetSize(surface.window->drawableWidth(), surface.window->drawableHeight());
    return surface;
}

// Fixture: a fresh world, the shared renderer registered as the engine's render system.
class RenderTest : public ::testing::Test {
protected:
    // The game's own window size: every render test draws at it, so the window is never resized.
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override {
        Engine::Reset();
        Surface& s = SharedSurface(Width, Height);
        ASSERT_TRUE(s.renderer) << s.error;
        _surface = &s;
        Engine::AddSystem(s.renderer.get(), 100000);
    }
    void TearDown() override {
        if (_surface) Engine::RemoveSystem(_surface->renderer.get());
        Engine::Reset();
    }

    GlRenderer& renderer() { return *_surface->renderer; }
    Window& window() { return *_surface->window; }
    // Runs one frame (the renderer draws in it) and reads the picture back.
    Bitmap Frame() {
        Engine::Step(1.0f / 60.0f);
        return renderer().ReadPixels();
    }

    Surface* _surface = nullptr;
};

// Pixels of p near c, channel by channel.
inline bool Near(Bitmap::Pixel p, float r, float g, float b, int tolerance = 12) {
    auto close = [tolerance](uint8_t v, float want) {
        return std::abs(int(v) - int(want * 255.0f + 0.5f)) <= tolerance;
    };
    return close(p.r, r) && close(p.g, g) && close(p.b, b);
}

} // namespace rendertest

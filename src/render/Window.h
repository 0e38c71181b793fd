#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context whose functions come through libepoxy.
// One window at a time. Opening it sets Screen's size to the drawable size; so does every resize.
#include <memory>
#include <string>

class SdlInput;
struct SDL_Window;

struct WindowOptions {
    std::string title = "Shellstack";
    int width = 540; // window size in screen coordinates (portrait)
    int height = 960;
    bool resizable = true;
    bool hidden = false; // for tools that only read pixels back
};

// What the event pump saw since the last call, besides input.
struct WindowEvents {
    bool quit = false;        // the window was closed (or the program was asked to quit)
    bool focusLost = false;   // keyboard focus went away, or the window was minimised or hidden
    bool focusGained = false; // focus came back, or the window was restored or shown again
    bool resized = false;     // the drawable size changed
    // Focus went away at some point during the pump, even if it came back before its end: a browser stops
    // drawing a hidden page, so its hiding and its showing again arrive together.
    bool wentAway = false;
};

class Window {
public:
    // Opens the window and its context, or returns nullptr with a reason in error.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (may differ from the window size on high-density screens).
    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    // Human-readable GL_RENDERER and GL_VERSION strings.
    const std::string& glRenderer() const { return _glRenderer; }
    const std::string& glVersion() const { return _glVersion; }
    // "#version" line for the shaders; GLSL ES 3.00 bodies compile under both. WebGL2 takes ES 3.00 only.
#if defined(__EMSCRIPTEN__)
    static const char* ShaderVersionLine() {
        return "#version 300 es\n";
    }
#else
    static const char* ShaderVersionLine() {
        return "#version 330 core\n";
    }
#endif

    // Drains SDL's event queue: input events go to input (when given), window events are returned.
    WindowEvents PumpEvents(SdlInput* input);
    // Waits up to timeoutMs for an event (a paused loop sleeps here instead of spinning).
    void WaitForEvent(int timeoutMs);
    // Shows the back buffer.
    void Swap();
    // Changes the window size (screen coordinates); Screen follows the new drawable size.
    void SetSize(int width, int height);

private:
    Window() = default;
    void RefreshDrawableSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    std::string _glRenderer;
    std::string _glVersion;
};

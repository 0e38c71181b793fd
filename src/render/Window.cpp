#include "render/Window.h"

#include "platform/input/Screen.h"
#include "render/SdlInput.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

namespace {
int g_openWindows = 0;

// Pins the GL libraries that SDL and the GL dispatch layer loaded for this context so that they are never
// unloaded. The driver keeps allocations until the process ends; with the code still mapped, leak checkers
// can tell whose they are.
[[maybe_unused]] void KeepGlLibrariesLoaded() {
    const char* libraries[] = {
        "libGL.so.1",    "libGLX.so.0",      "libGLX_mesa.so.0",
        "libEGL.so.1",   "libEGL_mesa.so.0", "libGLdispatch.so.0",
        "libglapi.so.0", "libgbm.so.1",      "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    for (const char* name : libraries)
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (g_openWindows > 0) {
        error = "a window is already open";
        return nullptr;
    }
    // Touch and mouse stay separate: the mouse is touch 0 on its own, and fingers never echo as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The video subsystem stays up once started, until the process ends: shutting it down closes the
    // display and unloads the GL driver, which the next window would have to load again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    // The page's canvas: a WebGL2 context, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::unique_ptr<Window> window(new Window());
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    g_openWindows++; // from here the destructor undoes everything
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
#if !defined(__EMSCRIPTEN__) // the browser's GL is no library
    KeepGlLibrariesLoaded();
#endif
    SDL_GL_SetSwapInterval(0); // the loop paces itself; under Xvfb this fails harmlessly
#if defined(__EMSCRIPTEN__)
    const int required = 30; // WebGL2 is OpenGL ES 3.0
#else
    const int required = 33;
#endif
    if (epoxy_gl_version() < required) {
        error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    auto glString = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    window->_glRenderer = glString(GL_RENDERER);
    window->_glVersion = glString(GL_VERSION);
    window->RefreshDrawableSize();
    return window;
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) {
        SDL_DestroyWindow(_window);
        g_openWindows--;
    }
}

void Window::RefreshDrawableSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    Screen::SetSize(_drawableWidth, _drawableHeight);
}

WindowEvents Window::PumpEvents(SdlInput* input) {
    WindowEvents out;
    auto tellInput = [&] {
        if (!input) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        input->SetSurface(w, h, _drawableWidth, _drawableHeight);
    };
    tellInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                out.focusLost = true;
                out.focusGained = false;
                out.wentAway = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                out.focusGained = true;
                out.focusLost = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: {
                int w = _drawableWidth, h = _drawableHeight;
                RefreshDrawableSize();
                if (w != _drawableWidth || h != _drawableHeight) out.resized = true;
                tellInput();
                break;
            }
            default:
                break;
            }
            break;
        default:
            break;
        }
        if (input) input->HandleEvent(e);
    }
    if (out.focusLost && input) input->CancelAll();
    return out;
}

void Window::WaitForEvent(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
    RefreshDrawableSize();
}

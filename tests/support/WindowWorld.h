#pragma once
// The real game in a real window, driven the way the window system drives it: SDL events pushed into SDL's
// queue, read by the window's event pump. SDL's offscreen driver draws the same pixels as an X server, and no
// other test's window can take the focus away (a window without focus suspends the loop).
//
//   class MyTest : public WindowWorld {};
//   TEST_F(MyTest, Something) {
//       SceneManager::LoadScene(0);
//       OpenWindow();
//       PushClick(270, 700);      // window pixels, top-left origin
//       Ticks(3);
//   }
#include "app/DesktopLoop.h"
#include "app/Options.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "support/GameProcess.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

// ---- events as the window system sends them (window pixels, origin top-left) ----
inline void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

// A left-button press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP).
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// The mouse moving with its left button held.
inline void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&e);
}

inline void PushClick(int x, int y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

inline void PushFingerTap() {
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 5;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.7f;
        SDL_PushEvent(&e);
    }
}

// A window event (SDL_WINDOWEVENT_HIDDEN, _SHOWN, _CLOSE, ...).
inline void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

inline void PushClose() {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

// A fresh process with the game's content in a data folder of its own; the test loads a scene, then opens
// the window (optionally with the bot) and runs the desktop loop pass by pass.
class WindowWorld : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "shellstack-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        ResetGameProcess();
        Application::SetPersistentDataPath(_dir);
        RegisterContent();
    }
    void TearDown() override {
        _loop.reset();
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void OpenWindow(AutoplayBot* bot = nullptr) {
        _loop = std::make_unique<DesktopLoop>(_options, bot);
        std::string error;
        ASSERT_TRUE(_loop->Open(error)) << error;
    }
    // Runs passes of the loop; false as soon as one says stop.
    bool Ticks(int n) {
        for (int i = 0; i < n; ++i)
            if (!_loop->Tick()) return false;
        return true;
    }
    // Writes the window's picture into the build's artifacts folder and returns it.
    Bitmap Keep(const std::string& name) {
        std::string error;
        Bitmap picture = _loop->ReadPixels();
        EXPECT_TRUE(picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/" + name, error)) << error;
        return picture;
    }

    Options _options;
    std::filesystem::path _dir;
    std::unique_ptr<DesktopLoop> _loop;
};

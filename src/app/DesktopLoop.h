#pragma once
// The windowed game: opens the window and the renderer, feeds SDL input and controller rumble to the
// runtime, and runs frames paced to Application::targetFrameRate() until the window closes or the game
// quits. Losing focus suspends the loop (the game's time scale is left alone); the suspended time is not
// handed to the game as one long frame.
//
// Escape pauses (PauseMenu: the game clock stops and a "Paused" overlay is drawn, a few frames a second);
// a tap, a click, Space or Return goes on; Escape again, or the window's close button, quits.
//
// Capture mode (options.screenshot set): frames run as fast as possible with a fixed 1/60 s step, so
// the picture is the same on every run; the PNG is written once options.screenshotAt seconds of game
// time have passed (or, while the game clock stands still, that much real frame time), then the loop ends.
// Focus and Escape are ignored then.
#include "app/Options.h"
#include "app/PauseMenu.h"
#include "render/Bitmap.h"
#include "render/FramePacer.h"
#include "render/SdlAudio.h"
#include "render/SdlInput.h"
#include "render/SdlRumble.h"

#include <memory>
#include <string>

class AutoplayBot;
class GlRenderer;
class Window;

class DesktopLoop {
public:
    // bot: the autoplay bot when it plays (it is held while paused).
    explicit DesktopLoop(const Options& options, AutoplayBot* bot = nullptr);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Open, then Tick until it says stop. 0 on a normal end or a written screenshot; 1 when the window
    // cannot open or the capture failed.
    int Run();

    // Opens the window and the renderer and hooks them into the runtime; false with a reason in error.
    bool Open(std::string& error);
    // One pass of the loop: window events, the pause keys, one frame (unless suspended), the swap and the
    // wait for the next frame. False when the loop should end; status() then says how.
    bool Tick();
    int status() const { return _status; }
    // For a loop that the browser drives, one Tick per displayed frame: Tick then never sleeps or waits
    // for events (the browser paces the frames and stops them on a hidden page), and a focus loss (the
    // page hidden) pauses the game as Escape does instead of suspending the loop.
    void SetBrowserPaced(bool paced) { _browserPaced = paced; }

    const PauseMenu& pause() const { return _pause; }
    // The last frame drawn, read back from the window.
    Bitmap ReadPixels() const;
    // The window's renderer once open (nullptr before), for tests that read its pictures.
    const GlRenderer* renderer() const { return _renderer.get(); }

private:
    struct Hooks;
    bool ReadPauseKeys(bool& escape, bool& goOn);
    void Resume();

    const Options& _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<GlRenderer> _renderer;
    SdlInput _input;
    SdlRumble _rumble;
    std::unique_ptr<SdlAudio> _audio; // the window's sound; headless runs stay silent
    std::unique_ptr<Hooks> _hooks;
    PauseMenu _pause; // after the hooks: it gives the game's input back before they detach it
    FramePacer _pacer;
    bool _capture = false;
    bool _suspended = false;
    bool _browserPaced = false;
    int _frame = 0;
    int _status = 0;
};

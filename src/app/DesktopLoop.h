#pragma once
// The windowed game: opens the window and the renderer, feeds SDL input and controller rumble to the
// runtime, and runs frames paced to Application::targetFrameRate() until the window closes or the game
// quits. Losing focus pauses the loop (the game's time scale is left alone); the paused time is not
// handed to the game as one long frame.
//
// Capture mode (options.screenshot set): frames run as fast as possible with a fixed 1/60 s step, so
// the picture is the same on every run; the PNG is written once options.screenshotAt seconds of game
// time have passed (or, while the game clock stands still, that much real frame time), then the loop ends.
#include "app/Options.h"

class DesktopLoop {
public:
    explicit DesktopLoop(const Options& options) : _options(options) {}
    // 0 on a normal end or a written screenshot; 1 when the window cannot open or the capture failed.
    int Run();

private:
    const Options& _options;
};

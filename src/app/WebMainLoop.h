#pragma once
// The browser build's window loop: the page's canvas is the window, and the browser calls one
// DesktopLoop::Tick per displayed frame (emscripten_set_main_loop on requestAnimationFrame), so the
// page stays responsive. A hidden page pauses the game; a tap goes on. Returns at once: the loop goes
// on after main() has returned, and when the game ends the page's Module.onGameEnd(status) is called.
#include "app/Options.h"

#include <memory>

class AutoplayBot;

int RunInBrowser(const Options& options, std::unique_ptr<AutoplayBot> bot);

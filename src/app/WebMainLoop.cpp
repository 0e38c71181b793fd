#if defined(__EMSCRIPTEN__)
#include "app/WebMainLoop.h"

#include "app/Autoplay.h"
#include "app/DesktopLoop.h"
#include "platform/Engine.h"

#include <cstdio>
#include <emscripten.h>
#include <string>

// The page's hook for the end of the game (the tests wait for it).
EM_JS(void, TellPageGameEnded, (int status), {
    if (Module.onGameEnd) Module.onGameEnd(status);
});

namespace {
// Outlives main(): the browser keeps calling the frame function after main has returned.
struct BrowserGame {
    Options options;
    std::unique_ptr<AutoplayBot> bot;
    std::unique_ptr<DesktopLoop> loop;
};

void EndGame(BrowserGame* game, int status) {
    emscripten_cancel_main_loop();
    game->loop.reset();
    game->bot.reset();
    Engine::Reset();
    delete game;
    TellPageGameEnded(status);
}

void Frame(void* data) {
    auto* game = static_cast<BrowserGame*>(data);
    if (!game->loop->Tick()) EndGame(game, game->loop->status());
}
} // namespace

int RunInBrowser(const Options& options, std::unique_ptr<AutoplayBot> bot) {
    auto* game = new BrowserGame{options, std::move(bot), nullptr};
    game->loop = std::make_unique<DesktopLoop>(game->options, game->bot.get());
    game->loop->SetBrowserPaced(true);
    std::string error;
    if (!game->loop->Open(error)) {
        std::fprintf(stderr, "shellstack: %s\n", error.c_str());
        EndGame(game, 1);
        return 1;
    }
    // 0 frames per second: the browser's own display rate; no simulated infinite loop, so main returns.
    emscripten_set_main_loop_arg(Frame, game, 0, 0);
    return 0;
}
#endif

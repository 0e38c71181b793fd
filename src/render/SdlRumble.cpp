/*
 * Finds a controller when one is needed and sends it pulses. Play and hasController go through
 * Controller, which keeps one open handle and looks for another only once that one is detached.
 */
#include "render/SdlRumble.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

SdlRumble::SdlRumble() {
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlRumble::~SdlRumble() {
    if (_controller) SDL_GameControllerClose(_controller);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* SdlRumble::Controller() {
    if (!_ready) return nullptr;
    // The handle of an unplugged controller stays non-null, so it is closed here before the
    // search.
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (_controller) return _controller;
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            _controller = c;
            break;
        }
        SDL_GameControllerClose(c);
    }
    return _controller;
}

bool SdlRumble::hasController() {
    return Controller() != nullptr;
}

void SdlRumble::Play(Haptics::Kind kind) {
    SDL_GameController* c = Controller();
    if (!c) return;
    Rumble r = RumbleFor(kind);
    // Clamping first keeps the product within 16 bits: 0.5 becomes 32768, and 1.7 becomes 65535.
    auto strength = [](float v) {
        return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
    };
    // A negative length becomes 0 instead of wrapping to a huge unsigned one.
    Uint32 ms = static_cast<Uint32>(std::lround(std::max(r.seconds, 0.0f) * 1000.0f));
    if (SDL_GameControllerRumble(c, strength(r.lowFrequency), strength(r.highFrequency), ms) == 0) _sent++;
}

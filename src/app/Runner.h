#pragma once
#include "app/Options.h"

// Sets the runtime up from the options, boots scene 0 and runs frames until the game ends.
int RunGame(const Options& options);

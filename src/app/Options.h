#pragma once
// The command line of the shellstack program.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    bool careless = false; // the bot steers at random (seeded by --seed) instead of playing well
    std::string report;    // with autoplay: the per-level report file
    std::string record;    // headless: every frame's input, the seed and the starting save go to this file
    std::string replay;    // play this recording again headless (its own settings and starting save)
    int frames = -1;       // stop after this many frames; -1 runs until the game ends
    int levels = -1;       // with autoplay: stop after the bot has played and left this many levels (>= 1)
    std::string dataDir;
    std::string remoteConfig;
    uint64_t seed = 1;
    std::string platform = "desktop";
    bool editor = false;
    bool fps = false; // the window shows the frame rate
    std::string screenshot;
    float screenshotAt = 1.0f;
    std::string ads = "always"; // the local ad network's fill: always, never or alternate
    float adLength = 5.0f;      // seconds an ad runs in the window
    bool adSkip = false;        // headless: every ad is closed early instead of watched
    std::string scene;          // a named scene to open instead of build index 0
};

// False, with a one-line reason in error, for an unknown option, a missing or empty value (or one that is
// itself an option), or a value out of its range (negative counts, non-finite seconds, ...).
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string UsageText();

#pragma once
// A recorded run: what a replay needs to play it again frame for frame — the settings that steer the
// simulation (seed, ad fill, platform, the bot that played), the starting save, the frame length, and
// every frame's raw input as the input backend delivered it. The file is plain text, one record a line:
//
//     shellstack-replay 1
//     seed 3
//     platform desktop
//     ads always
//     ad-skip 0
//     editor 0
//     bot good
//     levels 2
//     step 0x1.111112p-6
//     file Persist%20Brevlon <base64 of the file's bytes>
//     remote-config <base64 of the tuning file>
//     frames 5210
//     t 21 0 b 540 480
//     t 22 0 e 540 480
//     k 40 d 27
//     end 5210
//
// Header lines come first, in any order; `seed`, `step` and `frames` are required. `file` lines hold the
// starting save (the save file and the preferences database as they were before the first frame; the
// name is percent-encoded), `remote-config` the tuning file the run was given, if any. `bot` is the bot
// that played (good, careless, or none when nobody did) and `levels` how many levels it was told to play
// (-1: no limit); they only shape the printed summaries. Then the input, frames counted from 0 and never
// going back: `t FRAME FINGER PHASE X Y` is a touch (phase b, m, s, e or c: began, moved, stationary,
// ended, canceled; X and Y in screen pixels), `k FRAME d|u KEY` a key going down or up (KEY is the key's
// code number). `end FRAMES` closes the file and must repeat the header's frame count: a file without it
// was cut short. Numbers are written so they read back bit for bit.
#include "platform/input/Input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReplayFile {
    struct Event {
        int frame = 0;
        bool isKey = false;
        Touch touch;                 // when !isKey
        KeyCode key = KeyCode::None; // when isKey
        bool keyDown = false;
    };

    uint64_t seed = 1;
    std::string platform = "desktop";
    std::string ads = "always";
    bool adSkip = false;
    bool editor = false;
    std::string bot = "none";
    int levels = -1;
    float step = 1.0f / 60.0f;
    std::map<std::string, std::string> files; // starting save: file name -> bytes
    std::optional<std::string> remoteConfig;
    int frames = 0;
    std::vector<Event> events; // in frame order

    std::string Write() const;
    // Nothing, with a message naming the line and what is wrong with it, for a file that is not a replay,
    // is cut short, or holds a value out of its range; name starts the message.
    static std::optional<ReplayFile> Parse(std::string_view name, std::string_view text, std::string& error);
    // Reads and parses the file at path (a regular file of at most AtomicFile::MaxReadBytes).
    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
};

#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}
} // namespace

std::string UsageText() {
    return "usage: shellstack [options]\n"
           "  --help                 show this text\n"
           "  --headless             no window; fixed 1/60 s frames as fast as the CPU allows\n"
           "  --autoplay             the bot plays\n"
           "  --frames N             stop after N frames\n"
           "  --levels N             stop after N finished levels (prints a summary per level)\n"
           "  --data-dir DIR         where the save file, preferences and telemetry live\n"
           "  --remote-config FILE   remote tuning values (JSON) to use instead of remote-config.json\n"
           "  --seed N               seed of the random numbers\n"
           "  --platform P           desktop, android or iphone\n"
           "  --editor               development build behaviour\n"
           "  --ads MODE             fill, empty or skip: how the local ad network behaves\n"
           "  --screenshot FILE      write a PNG of the window ...\n"
           "  --at SECONDS           ... after this many seconds of game time (default 1)\n"
           "  --scene NAME           open the named scene instead of the boot scene (demo scenes)\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--headless") out.headless = true;
        else if (arg == "--autoplay") out.autoplay = true;
        else if (arg == "--editor") out.editor = true;
        else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0) {
                if (error.empty()) error = "--frames needs a whole number of frames";
                return false;
            }
        } else if (arg == "--levels") {
            if (!value(v) || !ParseNumber(v, out.levels) || out.levels < 0) {
                if (error.empty()) error = "--levels needs a whole number of levels";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, out.seed)) {
                if (error.empty()) error = "--seed needs a whole number";
                return false;
            }
        } else if (arg == "--at") {
            if (!value(v) || !ParseFloat(v, out.screenshotAt) || out.screenshotAt < 0) {
                if (error.empty()) error = "--at needs a number of seconds";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--remote-config") {
            if (!value(out.remoteConfig)) return false;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (arg == "--platform") {
            if (!value(out.platform)) return false;
            if (out.platform != "desktop" && out.platform != "android" && out.platform != "iphone") {
                error = "--platform must be desktop, android or iphone";
                return false;
            }
        } else if (arg == "--ads") {
            if (!value(out.ads)) return false;
            if (out.ads != "fill" && out.ads != "empty" && out.ads != "skip") {
                error = "--ads must be fill, empty or skip";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

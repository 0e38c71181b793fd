/*
 * Turns the command line into an Options value, or into a one-line reason why it can't.
 * ParseOptions walks the arguments once, storing each setting in out as it goes, and then checks
 * the combinations that can be judged only when all of them are known. Numbers pass through two
 * small readers that accept a text only if the whole of it is a number. Fields not named on the
 * command line keep what the caller's Options held, so the final checks rely on -1 and empty
 * strings meaning "not given".
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {
// from_chars skips no spaces, takes no leading plus and stops at the first character it can't use,
// so comparing end with the end of the text is what refuses "12x". By then out has already become
// 12, so callers must not use it when this returns false.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Locale-independent, and only finite numbers: "nan" or "inf" seconds mean nothing.
bool ParseFloat(std::string_view text, float& out) {
    // Parsed into a local first, so out keeps its old value when the text is refused.
    float parsed = 0.0f;
    if (!ParseNumber(text, parsed) || !std::isfinite(parsed)) return false;
    out = parsed;
    return true;
}
} // namespace

// The pieces join into one string, so each line of the text brings its own line end. Nothing ties
// the text to the code: an option added to ParseOptions, or a default changed in Options (5
// seconds for an ad, 1 for the screenshot), has to be changed here by hand.
std::string UsageText() {
    return "usage: shellstack [options]\n"
           "  --help                 show this text\n"
           "  --headless             no window; fixed 1/60 s frames as fast as the CPU allows\n"
           "  --autoplay             the bot plays; it answers offers with taps: rewarded offers claimed\n"
           "                         when an ad comes (else \"No thanks\"), the cheaper end-game skill and\n"
           "                         the cheapest upgrade money allows taken\n"
           "  --autoplay=careless, --careless\n"
           "                         the bot steers at random (seeded by --seed), blind to the course\n"
           "  --report FILE          with --autoplay or --replay: every level's summary, kept in FILE as "
           "JSON\n"
           "  --record FILE          with --headless: keep the run in FILE (every frame's input, the seed,\n"
           "                         the ad fill and the starting save) and print its digest\n"
           "  --replay FILE          play a recorded run again, headless on a fresh data directory, and\n"
           "                         print the same summaries and the digest of the outcome (runner path,\n"
           "                         counts, money, save file)\n"
           "  --frames N             stop after N frames\n"
           "  --levels N             with --autoplay: stop once the bot has played N levels (N >= 1) and\n"
           "                         opened the next; prints a summary per level\n"
           "  --data-dir DIR         where the save file, preferences and telemetry live\n"
           "  --remote-config FILE   remote tuning values (JSON) to use instead of remote-config.json\n"
           "  --seed N               seed of the random numbers\n"
           "  --platform P           desktop, android or iphone\n"
           "  --editor               development build behaviour\n"
           "  --fps                  the window shows the frame rate\n"
           "  --ads FILL             always, never or alternate: when the local ad network has an ad\n"
           "  --ad-length SECONDS    how long an ad runs in the window (default 5)\n"
           "  --ad-skip              headless: ads are closed early (no reward) instead of watched\n"
           "  --screenshot FILE      write a PNG of the window ...\n"
           "  --at SECONDS           ... after this many seconds of game time (default 1)\n"
           "  --scene NAME           open the named scene instead of the boot scene; demo scenes:\n"
           "                         \"Drawing Pad\", \"Walker Demo\", \"Walls Demo\", \"Physics Demo\",\n"
           "                         \"Course Elements\", \"Render Demo\"\n";
}

// Starts at 1 because argv[0] is the program. When an option with a value is given twice the later
// one wins. On failure out keeps whatever was stored before the bad argument, so use it only after
// true.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        // The option's value: the next argument, which must exist, be non-empty and not be another option.
        auto value = [&](std::string& into) {
            // Only two dashes mark an option: "--frames -5" hands "-5" on to the range check,
            // which has the better message, while "--report --fps" stops here instead of taking
            // "--fps" as a file name.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' ||
                std::string_view(argv[i + 1]).rfind("--", 0) == 0) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Returns false so that a branch can return it directly. v is declared outside the lambdas
        // so that the message can quote what was typed.
        auto refuse = [&](const std::string& what) {
            error = arg + " needs " + what + ", not '" + v + "'";
            return false;
        };
        // --careless switches autoplay on too, so the later checks that ask for the bot accept it
        // alone.
        if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--headless")
            out.headless = true;
        else if (arg == "--autoplay")
            out.autoplay = true;
        else if (arg == "--autoplay=careless" || arg == "--careless")
            out.autoplay = out.careless = true;
        else if (arg == "--report") {
            if (!value(out.report)) return false;
        } else if (arg == "--record") {
            if (!value(out.record)) return false;
        } else if (arg == "--replay") {
            if (!value(out.replay)) return false;
        } else if (arg == "--editor")
            out.editor = true;
        else if (arg == "--fps")
            out.fps = true;
        else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) return refuse("a whole number of frames");
        } else if (arg == "--levels") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.levels) || out.levels < 0) return refuse("a whole number of levels");
            // Zero passes the test above but would leave no level to play, so it gets its own
            // message. An accepted count is thus at least 1, and -1 still means no limit.
            if (out.levels == 0) return refuse("at least one level");
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // from_chars takes no minus sign for an unsigned type, so "-1" is refused rather than
            // wrapping round to the largest seed.
            if (!ParseNumber(v, out.seed)) return refuse("a whole number from 0 to 18446744073709551615");
        } else if (arg == "--at") {
            if (!value(v)) return false;
            if (!ParseFloat(v, out.screenshotAt) || out.screenshotAt < 0)
                return refuse("a number of seconds");
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--remote-config") {
            if (!value(out.remoteConfig)) return false;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (arg == "--platform") {
            if (!value(v)) return false;
            // Checked in v before it is stored, so a refused word never reaches out.platform.
            if (v != "desktop" && v != "android" && v != "iphone")
                return refuse("desktop, android or iphone");
            out.platform = v;
        } else if (arg == "--ads") {
            if (!value(v)) return false;
            if (v != "always" && v != "never" && v != "alternate")
                return refuse("always, never or alternate");
            out.ads = v;
        } else if (arg == "--ad-length") {
            if (!value(v)) return false;
            if (!ParseFloat(v, out.adLength) || out.adLength < 0) return refuse("a number of seconds");
        } else if (arg == "--ad-skip") {
            out.adSkip = true;
        } else {
            // Bare words land here too, and so does "--frames=10": a value has to be a separate
            // argument, and "--autoplay=careless" works because it is matched as a whole.
            error = "unknown option " + arg;
            return false;
        }
    }
    // Only the bot finishes levels by itself: a player's run would never stop.
    if (out.levels >= 0 && !out.autoplay && !out.help) {
        error = "--levels counts the levels the bot plays; add --autoplay";
        return false;
    }
    // Either the bot or a replay gives levels to report. Like the other combination checks this
    // one is waived by --help, so "--help --report r.json" is accepted.
    if (!out.report.empty() && !out.autoplay && out.replay.empty() && !out.help) {
        error = "--report writes what the bot played; add --autoplay";
        return false;
    }
    if (!out.record.empty() && !out.headless && !out.help) {
        error = "--record keeps a headless run; add --headless";
        return false;
    }
    // A replay starts where the game does, at the boot scene.
    if (!out.record.empty() && !out.scene.empty() && !out.help) {
        error = "--record keeps a run from the boot scene; --scene cannot be recorded";
        return false;
    }
    if (!out.replay.empty() && !out.help) {
        // A recording brings its own settings: nothing on the command line may change the run.
        const char* clash = out.autoplay              ? "--autoplay"
                            : !out.record.empty()     ? "--record"
                            : out.levels >= 0         ? "--levels"
                            : out.frames >= 0         ? "--frames"
                            : !out.dataDir.empty()    ? "--data-dir"
                            : !out.scene.empty()      ? "--scene"
                            : !out.screenshot.empty() ? "--screenshot"
                                                      : nullptr;
        // The first clash in the order above is the one named: "--frames 10 --scene X" beside
        // --replay reports --frames.
        if (clash) {
            error = std::string("--replay plays the run as it was recorded; ") + clash + " cannot change it";
            return false;
        }
    }
    return true;
}

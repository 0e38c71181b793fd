/*
 * Writes a recorded run as lines of text and reads it back, refusing what it can't fully read.
 * Write puts the settings first, then the input events, then an "end" line that repeats the frame
 * count. Parse goes line by line through Line, whose Fail throws a Bad that Parse catches and
 * turns into the error text, so a caller gets either a complete replay or a message. Load reads
 * the file and hands its text to Parse. Both directions share one word order and matching
 * encoders, so a change to one side needs the same change on the other.
 */
#include "app/ReplayFile.h"

#include "platform/storage/AtomicFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace {

constexpr std::string_view Magic = "shellstack-replay";
constexpr int Version = 1;
constexpr int MaxFinger = 31;
constexpr int MaxFrames = 100'000'000;
constexpr char Base64Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four letters of 6 bits each, and "=" fills the places a short last group
// lacks. "Hi" is 0x48 0x69, so n is 0x486900, which splits into 18, 6 and 36 and gives "SGk=".
// Empty input gives an empty string.
std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The step through unsigned char matters where char is signed: a byte of 0x80 or more
        // would widen as a negative number and set bits that belong to its neighbours.
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += Base64Letters[(n >> 18) & 63];
        out += Base64Letters[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Base64Letters[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? Base64Letters[n & 63] : '=';
    }
    return out;
}

// The reverse of Base64, and strict: a length that isn't a multiple of 4, a foreign letter or a
// misplaced "=" gives nullopt. Empty text is valid and gives empty bytes, which is how an empty
// file comes back.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            uint32_t v = 0;
            // Padding counts only in the last two places of the last group. It adds 6 zero bits to
            // n, so the byte positions below stay the same with or without it.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
            } else {
                // After one "=" no letter may follow, so "SG=k" fails here. The search covers 64
                // characters, which leaves out the array's closing zero.
                const char* at = pad ? nullptr : std::char_traits<char>::find(Base64Letters, 64, c);
                if (!at) return std::nullopt;
                v = static_cast<uint32_t>(at - Base64Letters);
            }
            n = (n << 6) | v;
        }
        if (pad == 1 && text[i + 3] != '=') return std::nullopt;
        out += static_cast<char>((n >> 16) & 255);
        // One "=" leaves two bytes and two leave one: "SGk=" gives n = 0x486900, of which 0x48 and
        // 0x69 are kept.
        if (pad < 2) out += static_cast<char>((n >> 8) & 255);
        if (pad < 1) out += static_cast<char>(n & 255);
    }
    return out;
}

// File names may hold spaces: everything outside [A-Za-z0-9._-] is written %XX.
std::string PercentEncoded(std::string_view name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned because isalnum takes no negative values and the shift below
    // must give a digit from 0 to 15. "my save" becomes "my%20save", which keeps the name one word
    // on its line.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must be there: "%4" at the end of the text is refused before from_chars
        // could read past it.
        if (i + 2 >= text.size()) return std::nullopt;
        auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops at the first character that is no hex digit, so in "%4g" it succeeds
        // after one digit and only the end test refuses it.
        if (ec != std::errc() || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale, so a finger's position survives the file exactly.
std::string FloatText(float v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// to_chars writes hex floats without a "0x", so it is added here and Line::Number takes it off
// again. 0.5 becomes "0x1p-1".
std::string HexFloat(float v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex);
    return ec == std::errc() ? "0x" + std::string(buffer, end) : "0x0p+0";
}

// The phases table in Parse maps these letters back, so the two have to change together.
const char* PhaseLetter(Touch::Phase phase) {
    switch (phase) {
    case Touch::Phase::Began:
        return "b";
    case Touch::Phase::Moved:
        return "m";
    case Touch::Phase::Stationary:
        return "s";
    case Touch::Phase::Ended:
        return "e";
    case Touch::Phase::Canceled:
        return "c";
    }
    return "m";
}

// Splits a line at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    // With <= a space at the end still yields a last, empty word. "file a " gives three words, so
    // a file of no bytes passes the count of 3. Two spaces in a row likewise give an empty word
    // between them, and the count then fails.
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos) space = line.size();
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// One line's reader: each failure names the line.
class Line {
public:
    // The prefix is a copy but the words are views into text, so the text has to outlive the Line.
    Line(std::string_view name, int number, std::string_view text)
        : _prefix(std::string(name) + ": line " + std::to_string(number) + ": "), _words(Words(text)) {}

    struct Bad {
        std::string message;
    };
    // Throwing lets the readers below return plain values: none of their callers has to test for
    // failure.
    [[noreturn]] void Fail(const std::string& what) const { throw Bad{_prefix + what}; }

    // A missing word reads as empty, which Whole and Number refuse, so a short line gives a
    // message even where a word is read before Expect has counted them.
    std::string_view Word(size_t i) const { return i < _words.size() ? _words[i] : std::string_view(); }
    void Expect(size_t count, const char* form) const {
        if (_words.size() != count) Fail("expected \"" + std::string(form) + "\"");
    }
    template <class T> T Whole(size_t i, T min, T max, const char* what) const {
        T v{};
        std::string_view w = Word(i);
        // A number too large for T is reported through ec rather than cut down, so it gets the
        // same range message as one outside min to max.
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (w.empty() || ec != std::errc() || end != w.data() + w.size() || v < min || v > max)
            Fail(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", found \"" + std::string(w) + "\"");
        return v;
    }
    float Number(size_t i, const char* what, bool hex = false) const {
        std::string_view w = Word(i);
        // from_chars refuses a "0x" of its own, even in hex form. The message below quotes Word(i)
        // again to show the word as it stands in the file.
        if (hex && w.substr(0, 2) == "0x") w.remove_prefix(2);
        float v = 0.0f;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v,
                                         hex ? std::chars_format::hex : std::chars_format::general);
        // from_chars does read "nan" and "inf", so the finite test is needed on top of the others.
        if (w.empty() || ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
            Fail(std::string(what) + " must be a finite number, found \"" + std::string(Word(i)) + "\"");
        return v;
    }
    bool Flag(size_t i, const char* what) const { return Whole<int>(i, 0, 1, what) == 1; }

private:
    std::string _prefix;
    std::vector<std::string_view> _words;
};

} // namespace

// Parse takes the settings in any order, but "frames" has to come before the first event, and
// after an event only events and "end" may follow. Nothing is checked here: events have to be in
// frame order already, or Parse will refuse the file.
std::string ReplayFile::Write() const {
    std::ostringstream out;
    out << Magic << " " << Version << "\n";
    out << "seed " << seed << "\n";
    out << "platform " << platform << "\n";
    out << "ads " << ads << "\n";
    out << "ad-skip " << (adSkip ? 1 : 0) << "\n";
    out << "editor " << (editor ? 1 : 0) << "\n";
    out << "bot " << bot << "\n";
    out << "levels " << levels << "\n";
    out << "step " << HexFloat(step) << "\n";
    for (const auto& [name, bytes] : files)
        out << "file " << PercentEncoded(name) << " " << Base64(bytes) << "\n";
    // The line is left out when there is no tuning file; an empty one still gets its line, so the
    // two cases stay apart.
    if (remoteConfig) out << "remote-config " << Base64(*remoteConfig) << "\n";
    out << "frames " << frames << "\n";
    for (const Event& e : events) {
        if (e.isKey)
            out << "k " << e.frame << (e.keyDown ? " d " : " u ") << static_cast<int>(e.key) << "\n";
        else
            out << "t " << e.frame << " " << e.touch.fingerId << " " << PhaseLetter(e.touch.phase) << " "
                << FloatText(e.touch.position.x) << " " << FloatText(e.touch.position.y) << "\n";
    }
    out << "end " << frames << "\n";
    return out.str();
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view name, std::string_view text,
                                            std::string& error) {
    ReplayFile replay;
    // The setting names met so far. It serves to refuse repeats, to make sure that "frames" came
    // before the input, and to find missing settings at the end.
    std::set<std::string, std::less<>> seen;
    bool inInput = false, ended = false;
    int number = 0;
    try {
        size_t start = 0;
        while (start < text.size()) {
            size_t newline = text.find('\n', start);
            const bool lastLine = newline == std::string_view::npos;
            std::string_view textLine =
                text.substr(start, lastLine ? std::string_view::npos : newline - start);
            // A text that ends in a line end leaves start at its size, so the loop stops without
            // making up an empty last line.
            start = lastLine ? text.size() : newline + 1;
            ++number;
            Line line(name, number, textLine);
            if (ended) line.Fail("nothing may follow the \"end\" line");
            // Without this a cut could go unnoticed: "end 1200" that lost its last digit and line
            // end would read as a plain "end 120".
            if (lastLine) line.Fail("the line is cut short (no line end): the file is truncated");
            const std::string_view key = line.Word(0);
            if (number == 1) {
                if (key != Magic) line.Fail("not a replay file (it must start with \"shellstack-replay 1\")");
                line.Expect(2, "shellstack-replay 1");
                // The wide range up to 1000 lets a version such as 2 reach the message about
                // versions instead of the one about ranges.
                if (line.Whole<int>(1, 0, 1000, "the version") != Version)
                    line.Fail("replay version " + std::string(line.Word(1)) +
                              " is not one this game reads (1)");
                continue;
            }
            if (key == "t" || key == "k") {
                if (!seen.count("frames")) line.Fail("input before the \"frames\" line");
                inInput = true;
                Event e;
                // The frame count has to be known by now, as it sets the limit: with "frames 60"
                // the last valid frame is 59, and with "frames 0" no event is valid.
                e.frame = line.Whole<int>(1, 0, replay.frames - 1, "the frame");
                // Equal frames are fine, since several fingers and keys can change in one frame;
                // only going back is refused.
                if (!replay.events.empty() && e.frame < replay.events.back().frame)
                    line.Fail("frame " + std::to_string(e.frame) + " comes after frame " +
                              std::to_string(replay.events.back().frame));
                if (key == "t") {
                    line.Expect(6, "t FRAME FINGER PHASE X Y");
                    e.touch.fingerId = line.Whole<int>(2, 0, MaxFinger, "the finger");
                    const std::string_view p = line.Word(3);
                    static const std::pair<std::string_view, Touch::Phase> phases[] = {
                        {"b", Touch::Phase::Began},
                        {"m", Touch::Phase::Moved},
                        {"s", Touch::Phase::Stationary},
                        {"e", Touch::Phase::Ended},
                        {"c", Touch::Phase::Canceled}};
                    bool known = false;
                    for (const auto& [letter, phase] : phases)
                        if (p == letter) {
                            e.touch.phase = phase;
                            known = true;
                        }
                    if (!known)
                        line.Fail("the phase must be b, m, s, e or c, found \"" + std::string(p) + "\"");
                    e.touch.position = Vector2(line.Number(4, "x"), line.Number(5, "y"));
                } else {
                    line.Expect(4, "k FRAME d|u KEY");
                    e.isKey = true;
                    if (line.Word(2) != "d" && line.Word(2) != "u")
                        line.Fail("a key goes d (down) or u (up), found \"" + std::string(line.Word(2)) +
                                  "\"");
                    e.keyDown = line.Word(2) == "d";
                    e.key = static_cast<KeyCode>(
                        line.Whole<int>(3, 1, static_cast<int>(KeyCode::RightControl), "the key code"));
                }
                replay.events.push_back(e);
                continue;
            }
            if (key == "end") {
                line.Expect(2, "end FRAMES");
                if (!seen.count("frames")) line.Fail("\"end\" before the \"frames\" line");
                // The count given before the input and the one after it have to agree, which ties
                // the two ends of the file together.
                if (line.Whole<int>(1, 0, MaxFrames, "the frame count") != replay.frames)
                    line.Fail("\"end " + std::string(line.Word(1)) + "\" does not match \"frames " +
                              std::to_string(replay.frames) + "\"");
                ended = true;
                continue;
            }
            // Events and "end" have left the loop body by now, so whatever gets here is a setting,
            // and those belong before the input.
            if (inInput) line.Fail("\"" + std::string(key) + "\" after the input began");
            // "file" may come many times and is left out of seen; its names are checked for
            // repeats when they are stored.
            if (key != "file" && !seen.insert(std::string(key)).second)
                line.Fail("\"" + std::string(key) + "\" is given twice");
            if (key == "seed") {
                line.Expect(2, "seed N");
                replay.seed = line.Whole<uint64_t>(1, 0, UINT64_MAX, "the seed");
            } else if (key == "platform") {
                line.Expect(2, "platform NAME");
                replay.platform = std::string(line.Word(1));
                if (replay.platform != "desktop" && replay.platform != "android" &&
                    replay.platform != "iphone")
                    line.Fail("the platform must be desktop, android or iphone, found \"" + replay.platform +
                              "\"");
            } else if (key == "ads") {
                line.Expect(2, "ads FILL");
                replay.ads = std::string(line.Word(1));
                if (replay.ads != "always" && replay.ads != "never" && replay.ads != "alternate")
                    line.Fail("the ad fill must be always, never or alternate, found \"" + replay.ads + "\"");
            } else if (key == "ad-skip") {
                line.Expect(2, "ad-skip 0|1");
                replay.adSkip = line.Flag(1, "ad-skip");
            } else if (key == "editor") {
                line.Expect(2, "editor 0|1");
                replay.editor = line.Flag(1, "editor");
            } else if (key == "bot") {
                line.Expect(2, "bot good|careless|none");
                replay.bot = std::string(line.Word(1));
                if (replay.bot != "good" && replay.bot != "careless" && replay.bot != "none")
                    line.Fail("the bot must be good, careless or none, found \"" + replay.bot + "\"");
            } else if (key == "levels") {
                line.Expect(2, "levels N");
                // -1 is allowed because Options uses it for no limit.
                replay.levels = line.Whole<int>(1, -1, 1'000'000, "the level count");
            } else if (key == "step") {
                line.Expect(2, "step SECONDS");
                // Read in the hex form that Write uses, so the step comes back bit for bit and
                // every frame of the replay advances by the same amount.
                replay.step = line.Number(1, "the step", true);
                if (replay.step <= 0.0f || replay.step > 1.0f)
                    line.Fail("the step must be more than 0 and at most 1 second");
            } else if (key == "file") {
                line.Expect(3, "file NAME BASE64");
                std::optional<std::string> file = PercentDecoded(line.Word(1));
                // The decoded name is tested, not the written one, so a "%2F" counts as the slash
                // it stands for.
                if (!file || file->empty() || file->find('/') != std::string::npos || *file == "." ||
                    *file == ".." || file->find('\0') != std::string::npos)
                    line.Fail("a file name must be a plain name inside the data directory");
                std::optional<std::string> bytes = FromBase64(line.Word(2));
                if (!bytes) line.Fail("the file's bytes are not valid base64");
                // emplace leaves the first entry alone when the name exists, and its second result
                // tells that apart from a new one.
                if (!replay.files.emplace(*file, std::move(*bytes)).second)
                    line.Fail("file \"" + *file + "\" is given twice");
            } else if (key == "remote-config") {
                line.Expect(2, "remote-config BASE64");
                replay.remoteConfig = FromBase64(line.Word(1));
                if (!replay.remoteConfig) line.Fail("the tuning file's bytes are not valid base64");
            } else if (key == "frames") {
                line.Expect(2, "frames N");
                replay.frames = line.Whole<int>(1, 0, MaxFrames, "the frame count");
            } else {
                line.Fail("unknown record \"" + std::string(key) + "\"");
            }
        }
        // Only an empty text leaves the count at 0. There is no line to name here or below, so Bad
        // is thrown directly with the file's name.
        if (number == 0) throw Line::Bad{std::string(name) + ": empty, not a replay file"};
        // A run can't be repeated without these three; other settings that are absent keep the
        // values a new ReplayFile starts with.
        for (const char* required : {"seed", "step", "frames"})
            if (!seen.count(required))
                throw Line::Bad{std::string(name) + ": the \"" + required + "\" line is missing"};
        // Catches a file cut exactly between two lines, where each line that is left reads well.
        if (!ended)
            throw Line::Bad{std::string(name) + ": the file ends before its \"end\" line: it is truncated"};
    } catch (const Line::Bad& bad) {
        error = bad.message;
        return std::nullopt;
    }
    return replay;
}

// The path doubles as the name in Parse's messages, so errors from reading and from parsing both
// begin with it.
std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error) {
    std::string why;
    std::optional<std::string> text = AtomicFile::Read(path, &why);
    if (!text) {
        error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return Parse(path, *text, error);
}

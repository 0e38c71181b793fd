/*
 * Turns each log message into one escaped line and hands it to the installed capture, to standard
 * error, or to both. The three level helpers go through Write, which is where the shared quiet
 * flag and the current capture pointer are read. Captures form a chain: a new one remembers the
 * one it replaces and puts it back when it dies, so they must be destroyed in the reverse order of
 * their creation.
 */
#include "platform/Debug.h"

#include <cstdint>
#include <cstdio>

namespace {
Debug::Capture* g_capture = nullptr;
bool g_quiet = false;

const char* Prefix(Debug::Level level) {
    switch (level) {
    case Debug::Level::Info:
        return "[info] ";
    case Debug::Level::Warning:
        return "[warning] ";
    case Debug::Level::Error:
        return "[error] ";
    }
    return "";
}
} // namespace

void Debug::Log(std::string_view text) {
    Write(Level::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(Level::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(Level::Error, text);
}
void Debug::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

namespace {
// Length of the valid UTF-8 sequence at the start of text that encodes a printable code point (not a C1
// control), or 0.
size_t PrintableUtf8(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    if (length == 0 || text.size() < length) return 0;
    // The shift leaves just the payload bits of the lead byte. For the bytes C3 A9 the length is
    // 2, the mask is 0x1f and code starts as 3; the loop then gives (3 << 6) | 0x29 = 0xe9.
    uint32_t code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // Indexed by sequence length, to refuse overlong forms: E0 80 80 decodes to 0, which is below
    // the 0x800 a three-byte sequence must reach.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return code < 0xa0 ? 0 : length; // U+0080..U+009F are the C1 controls
}
} // namespace

std::string Debug::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    static constexpr char hex[] = "0123456789abcdef";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // On failure just this one byte is escaped below, and decoding tries again at the next
            // byte.
            if (size_t n = PrintableUtf8(text.substr(i)); n > 0) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            // High digit first, so byte 0x1b becomes \x1b and a zero byte becomes \x00.
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
        ++i;
    }
    return out;
}

void Debug::Write(Level level, std::string_view raw) {
    const std::string text = Escape(raw);
    bool print = true;
    if (g_capture) {
        // The innermost capture alone gets the line, already escaped, and gets it even when quiet
        // is set.
        g_capture->_lines.push_back({level, text});
        print = g_capture->_echo;
    }
    // Quiet drops info lines here, after the capture has taken its copy.
    if (print && !(g_quiet && level == Level::Info))
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

Debug::Capture::Capture(bool echo) : _echo(echo), _previous(g_capture) {
    g_capture = this;
}
Debug::Capture::~Capture() {
    g_capture = _previous;
}

bool Debug::Capture::Contains(std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Debug::Capture::Contains(Level level, std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t Debug::Capture::Count(Level level) const {
    size_t n = 0;
    for (const auto& l : _lines)
        n += l.level == level;
    return n;
}

#include "platform/Debug.h"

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

void Debug::Log(std::string_view text) { Write(Level::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(Level::Warning, text); }
void Debug::LogError(std::string_view text) { Write(Level::Error, text); }
void Debug::SetQuiet(bool quiet) { g_quiet = quiet; }

void Debug::Write(Level level, std::string_view text) {
    bool print = true;
    if (g_capture) {
        g_capture->_lines.push_back({level, std::string(text)});
        print = g_capture->_echo;
    }
    if (print && !(g_quiet && level == Level::Info))
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

Debug::Capture::Capture(bool echo) : _echo(echo), _previous(g_capture) { g_capture = this; }
Debug::Capture::~Capture() { g_capture = _previous; }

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
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

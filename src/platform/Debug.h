#pragma once
// The game's log: plain text lines at three levels. Lines go to standard error unless a capture is
// installed (tests read them back).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Debug {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    // Writes one line. Control characters, C1 controls and bytes that are not UTF-8 in text are escaped
    // first (see Escape), so text from outside (remote values, file names, saves) can neither start a line
    // of its own nor send terminal escapes.
    static void Write(Level level, std::string_view text);
    // text with \n, \r and \t written as such, every other control character (C0, DEL, C1) and every
    // byte that is not part of valid UTF-8 as \xNN; printable text, UTF-8 included, is kept.
    static std::string Escape(std::string_view text);

    // Quiet hides info lines on standard error (warnings and errors still show).
    static void SetQuiet(bool quiet);

    // Collects every line written while it lives (and still prints them when echo is set).
    class Capture {
    public:
        explicit Capture(bool echo = false);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& lines() const { return _lines; }
        bool Contains(std::string_view fragment) const;
        bool Contains(Level level, std::string_view fragment) const;
        size_t Count(Level level) const;
        void Clear() { _lines.clear(); }

    private:
        friend class Debug;
        std::vector<Line> _lines;
        bool _echo;
        Capture* _previous;
    };
};

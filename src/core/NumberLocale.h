#pragma once
// The user's number format, as far as the game's labels need it: the decimal separator. It comes from
// the environment's locale (LC_ALL, else LC_NUMERIC, else LANG) through a private locale object; the
// program's global C++ locale stays the classic one that file writing relies on.
#include <string>

class NumberLocale {
public:
    NumberLocale() = delete;

    // The separator labels use: read from the environment on first use and kept (a process reset reads
    // it again), unless one was set.
    static const std::string& DecimalSeparator();
    // Replaces the separator (tests, tools); an empty text goes back to the environment's.
    static void SetDecimalSeparator(std::string separator);

    // The locale name the environment gives numbers: the first non-empty of LC_ALL, LC_NUMERIC and LANG;
    // "" when none is set.
    static std::string EnvironmentLocaleName();
    // The decimal separator of the named locale as UTF-8: "." for "", "C", "POSIX", a locale this system
    // does not have, or one whose separator cannot be shown as UTF-8.
    static std::string DecimalSeparatorOf(const std::string& localeName);
};

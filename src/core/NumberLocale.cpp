/*
 * Works out the decimal separator for labels and caches it. The first DecimalSeparator call fills
 * the cache from the environment's locale name; SetDecimalSeparator replaces or empties it, and a
 * process reset empties it.
 */
#include "core/NumberLocale.h"

#include "platform/ProcessReset.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace {
std::optional<std::string> g_separator; // empty until first use or after a reset

const bool g_resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "NumberLocale", [] { g_separator.reset(); });

bool IsAscii(const char* text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}
} // namespace

const std::string& NumberLocale::DecimalSeparator() {
    (void)g_resetHook;
    if (!g_separator) g_separator = DecimalSeparatorOf(EnvironmentLocaleName());
    // The reference points into the cache, so callers must not keep it across a set or a reset.
    return *g_separator;
}

void NumberLocale::SetDecimalSeparator(std::string separator) {
    if (separator.empty())
        g_separator.reset();
    else
        g_separator = std::move(separator);
}

std::string NumberLocale::EnvironmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

std::string NumberLocale::DecimalSeparatorOf(const std::string& localeName) {
    if (localeName.empty() || localeName == "C" || localeName == "POSIX") return ".";
    // The character set comes with the numbers so that a separator outside ASCII can be judged.
    locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, localeName.c_str(), locale_t{});
    if (!locale) return ".";
    std::string separator = ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char* codeset = nl_langinfo_l(CODESET, locale);
    // ASCII bytes are the same in UTF-8, so a separator such as "," is accepted from any character
    // set; other bytes count only when the locale's set is UTF-8.
    if (radix && *radix && (IsAscii(radix) || (codeset && std::strcmp(codeset, "UTF-8") == 0)))
        separator = radix;
    // radix points into the locale's data, so it was copied into separator before this release.
    freelocale(locale);
    return separator;
}

#include "core/NumberLocale.h"

#include "core/Brevlon.h"
#include "platform/ProcessReset.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <locale>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (const char* name : Names)
            if (const char* v = std::getenv(name)) _saved[Index(name)] = v;
    }
    ~EnvironmentGuard() {
        for (const char* name : Names) {
            const auto& v = _saved[Index(name)];
            if (v)
                setenv(name, v->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    static constexpr const char* Names[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};

private:
    static size_t Index(const char* name) {
        for (size_t i = 0; i < std::size(Names); ++i)
            if (std::string(Names[i]) == name) return i;
        return 0;
    }
    std::optional<std::string> _saved[std::size(Names)];
};

// A locale with a comma as its decimal separator: one the system has, else one compiled from the
// system's locale sources into a private folder (found through LOCPATH); nothing when neither works.
// Whether the C library reads the named locale with a decimal comma (some, like the wasm build's, accept
// any name, or cannot read the locales the system builds, and give the point).
bool ReadsWithAComma(const char* name) {
    locale_t l = newlocale(LC_NUMERIC_MASK, name, locale_t{});
    if (!l) return false;
    const char* radix = nl_langinfo_l(RADIXCHAR, l);
    bool comma = radix && std::string_view(radix) == ",";
    freelocale(l);
    return comma;
}

std::optional<std::string> CommaLocale(const std::filesystem::path& folder) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
        if (ReadsWithAComma(name)) return name;
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return std::nullopt;
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC"))
        return std::nullopt;
    setenv("LOCPATH", folder.c_str(), 1);
    if (!ReadsWithAComma("de_DE.UTF-8")) return std::nullopt;
    return "de_DE.UTF-8";
}

// glibc keeps the search list of a locale loaded through LOCPATH for good; the leak checker is told to
// look away while the test loads one (only the locale built by the test needs LOCPATH).
struct LocaleLoadingScope {
#if defined(__SANITIZE_ADDRESS__)
    LocaleLoadingScope() {
        __lsan_disable();
    }
    ~LocaleLoadingScope() {
        __lsan_enable();
    }
#endif
};

class NumberLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessReset::ResetAll(); }
    void TearDown() override {
        ProcessReset::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    EnvironmentGuard environment;
    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("shellstack-locale-" + std::to_string(::getpid()));
};
} // namespace

TEST_F(NumberLocaleTest, TheLocaleNameComesFromLcAllThenLcNumericThenLang) {
    struct Case {
        const char *all, *numeric, *lang;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"C", "fr_FR.UTF-8", "de_DE.UTF-8", "C"},
        {"", "", "de_DE.UTF-8", "de_DE.UTF-8"}, // empty variables count as unset
    };
    for (const Case& c : cases) {
        EnvironmentGuard::Set("LC_ALL", c.all);
        EnvironmentGuard::Set("LC_NUMERIC", c.numeric);
        EnvironmentGuard::Set("LANG", c.lang);
        EXPECT_EQ(NumberLocale::EnvironmentLocaleName(), c.name);
    }
}

TEST_F(NumberLocaleTest, LocalesWithoutTheirOwnNumberFormatKeepThePoint) {
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"})
        EXPECT_EQ(NumberLocale::DecimalSeparatorOf(name), ".") << name;
}

TEST_F(NumberLocaleTest, AUserLocaleWithACommaGivesLabelsACommaAndLeavesTheGlobalLocaleClassic) {
    [[maybe_unused]] LocaleLoadingScope loading;
    std::optional<std::string> comma = CommaLocale(_folder);
    if (!comma) GTEST_SKIP() << "this system has no locale with a decimal comma and cannot build one";
    EXPECT_EQ(NumberLocale::DecimalSeparatorOf(*comma), ",");

    EnvironmentGuard::Set("LC_ALL", nullptr);
    EnvironmentGuard::Set("LC_NUMERIC", comma->c_str());
    EnvironmentGuard::Set("LANG", "C");
    EXPECT_EQ(Brevlon::AbbrevationUtility::AbbreviateNumber(2500000.0f), "2,5M");
    EXPECT_EQ(std::locale().name(), "C") << "file writing relies on the classic global locale";

    EnvironmentGuard::Set("LC_NUMERIC", "C"); // read once: a later change of the environment is not seen
    EXPECT_EQ(Brevlon::AbbrevationUtility::AbbreviateNumber(1500.0f), "1,5K");
    ProcessReset::ResetAll(); // a fresh launch reads it again
    EXPECT_EQ(Brevlon::AbbrevationUtility::AbbreviateNumber(1500.0f), "1.5K");
}

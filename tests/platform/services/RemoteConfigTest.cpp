/*
 * Writes JSON into a per-test data directory and reads it back through the typed remote getters of
 * the analytics service, checking both the value returned and the warnings logged. The
 * configuration is loaded by the first query and then kept, so a case that rewrites the file calls
 * Reload before it queries again. A log capture has to exist before the query under test, because
 * load and type warnings are raised there and not in Reload or SetSourceFile.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/Debug.h"
#include "platform/services/Telemetry.h"
#include "platform/storage/AtomicFile.h"
#include "tests/platform/services/ServicesFixture.h"
#include "tests/platform/storage/IrregularFiles.h"
#include "tests/support/SecondProcess.h"

#include <limits>

namespace {
class RemoteConfigTest : public ServicesFixture {
protected:
    RemoteConfig& config() { return Services::RemoteConfiguration(); }
    // This is the path the configuration reads when no source file has been set. Writing it does
    // not affect values that are already loaded.
    void WriteConfig(std::string_view text) { WriteFile(dir() / "remote-config.json", text); }
};
} // namespace

TEST_F(RemoteConfigTest, ValuesOfTheRightTypeWinAndEverythingElseFallsBackToTheDefaultWithOneWarningPerKey) {
    // The keys up to "b" hold usable values and the rest hold one mismatch each. For example,
    // 3000000000 is a whole number but lies above the int maximum of 2147483647, and 1e300 is a
    // valid double that no float can hold.
    WriteConfig(R"({
        "s": "1-3-2", "i": 7, "i_float_whole": 9.0, "f": 10.5, "f_int": 10, "b": false,
        "s_number": 5, "i_text": "7", "i_fraction": 7.5, "i_huge": 3000000000, "f_text": "10",
        "f_huge": 1e300, "b_int": 1, "null": null, "nested": {"a": 1}
    })");
    AnalyticsService& a = Services::Analytics();
    Debug::Capture log;
    EXPECT_EQ(a.GetRemoteString("s", "d"), "1-3-2");
    EXPECT_EQ(a.GetRemoteInt("i", 1), 7);
    // A number counts as an int by its value, not its spelling: 9.0 has no fraction and gives 9,
    // while 7.5 below is refused, not rounded. In the other direction, the integer 10 is accepted
    // as a float.
    EXPECT_EQ(a.GetRemoteInt("i_float_whole", 1), 9);
    EXPECT_EQ(a.GetRemoteFloat("f", 1.0f), 10.5f);
    EXPECT_EQ(a.GetRemoteFloat("f_int", 1.0f), 10.0f);
    EXPECT_EQ(a.GetRemoteBool("b", true), false);
    // A key that is absent is not an error, so it gives the default and leaves the warning count
    // at zero.
    EXPECT_EQ(a.GetRemoteInt("absent", 4), 4);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);

    EXPECT_EQ(a.GetRemoteString("s_number", "d"), "d");
    EXPECT_EQ(a.GetRemoteInt("i_text", 1), 1);
    EXPECT_EQ(a.GetRemoteInt("i_fraction", 1), 1);
    EXPECT_EQ(a.GetRemoteInt("i_huge", 1), 1);
    EXPECT_EQ(a.GetRemoteFloat("f_text", 2.0f), 2.0f);
    EXPECT_EQ(a.GetRemoteFloat("f_huge", 2.0f), 2.0f);
    // The default here equals what a conversion of 1 to bool would give, so the value alone cannot
    // show a refusal. The count of nine warnings for nine mismatched keys does.
    EXPECT_EQ(a.GetRemoteBool("b_int", true), true);
    EXPECT_EQ(a.GetRemoteBool("null", true), true);
    EXPECT_EQ(a.GetRemoteString("nested", "d"), "d");
    EXPECT_EQ(log.Count(Debug::Level::Warning), 9u);
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "\"i_text\""));

    EXPECT_EQ(a.GetRemoteInt("i_text", 1), 1); // the same key again: no second warning
    EXPECT_EQ(log.Count(Debug::Level::Warning), 9u);
}

TEST_F(RemoteConfigTest, AnUnusableFileGivesEveryDefaultWithAWarning) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Where a case names Player_Speed, its value is 10, so getting the default 8.2 shows that
    // nothing is salvaged from a file that is refused. The last two texts are well-formed JSON and
    // are refused for depth and size alone. The padding by itself is MaxReadBytes long, so the
    // text around it takes the file over the cap.
    const Case cases[] = {
        {"truncated", R"({"Player_Speed": 10)"},
        {"not json", "Player_Speed = 10"},
        {"an array", "[10]"},
        {"empty", ""},
        // Every recursive walk of such a value (printing it, comparing it) would run off the stack.
        {"nested 20,000 deep",
         R"({"Player_Speed": 10, "deep": )" + std::string(20000, '[') + std::string(20000, ']') + "}"},
        {"over the size cap",
         R"({"Player_Speed": 10, "pad": ")" + std::string(AtomicFile::MaxReadBytes, ' ') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.text);
        // The service lives through the whole loop, so without this the second case would still be
        // answered from the first load. The capture starts afterwards and still sees one warning,
        // which therefore comes from the query.
        config().Reload();
        Debug::Capture log;
        EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 8.2f);
        EXPECT_EQ(log.Count(Debug::Level::Warning), 1u);
    }
}

TEST_F(RemoteConfigTest, AnExplicitFileReplacesTheDataDirectorysAndAMissingOneIsReported) {
    WriteConfig(R"({"Player_Speed": 9})");
    const std::filesystem::path other = dir() / "tuning.json";
    WriteFile(other, R"({"Player_Speed": 11})");

    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 9.0f);
    // Changing the source discards the loaded values by itself: the next query gives 11 instead of
    // 9 with no Reload in between.
    config().SetSourceFile(other);
    EXPECT_EQ(config().SourceFile(), other);
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 11.0f);

    config().SetSourceFile(dir() / "missing.json");
    Debug::Capture log;
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 8.2f);
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "missing.json"));

    // No file in the data directory is the normal case: no warning.
    std::filesystem::remove(dir() / "remote-config.json");
    // An empty path selects the data directory's file again. The log is cleared next so that the
    // warning about missing.json is not counted against this load.
    config().SetSourceFile({});
    log.Clear();
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 8.2f);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);
}

TEST_F(RemoteConfigTest, TheFileIsReadOnceUntilReloadAndSetValuesWinOverIt) {
    WriteConfig(R"({"Level_Order": "1-2", "Player_Speed": 9})");
    AnalyticsService& a = Services::Analytics();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "1-2");
    // The file changes on disk after it was loaded, so the next query must still give the old
    // "1-2". The new text shows up only after Reload.
    WriteConfig(R"({"Level_Order": "2-1", "Player_Speed": 9})");
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "1-2");
    config().Reload();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "2-1");

    // An override covers its own key only: Level_Order gives "3-3" while Player_Speed still comes
    // from the file as 9. Clearing the overrides uncovers the loaded "2-1" without another read,
    // which is why two load reports are expected at the end.
    config().SetValue("Level_Order", "3-3");
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "3-3");
    EXPECT_EQ(a.GetRemoteFloat("Player_Speed", 8.2f), 9.0f);
    config().ClearOverrides();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "2-1");
    EXPECT_EQ(Telemetry::ReadAll().size(), 2u); // one load report per read of the file
}

// Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never reaches
// an end. The loader therefore has to recognise both kinds of file instead of simply reading them.
TEST_F(RemoteConfigTest, AFileThatIsNotARegularFileGivesTheDefaultsAtOnce) {
    SKIP_WITHOUT_SECOND_PROCESS();
    const std::filesystem::path file = dir() / "remote-config.json";
    struct Case {
        const char* what;
        bool (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {{"a FIFO", irregular_files::MakeFifo},
                          {"a link to /dev/zero", irregular_files::LinkToDevZero}};
    for (const Case& c : cases) {
        // The previous case left its special file at this path, so it has to go before the next
        // one can be made there.
        std::filesystem::remove(file);
        ASSERT_TRUE(c.make(file)) << c.what;
        config().Reload();
        Debug::Capture log;
        // Starting from 0 rather than 8.2 means the later comparison also proves that the lambda
        // ran and stored its result.
        float speed = 0.0f;
        EXPECT_TRUE(irregular_files::FinishesWithoutAWriter(file, [&] {
            speed = Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f);
        })) << c.what;
        EXPECT_EQ(speed, 8.2f) << c.what;
        EXPECT_TRUE(log.Contains(Debug::Level::Warning, "not a regular file")) << c.what;
    }
}

TEST_F(RemoteConfigTest, AWrongTypeWarningNamesTheKeyAndTheKindNeverTheValue) {
    std::string huge = R"({"huge": [)";
    // Builds 300000 zeros joined by commas, 599999 characters in all, with no comma before the
    // first. A warning that printed the value would far exceed the 160 characters allowed below.
    for (int i = 0; i < 300000; ++i)
        huge += i ? ",0" : "0";
    huge += R"(], "deep": [[[[{"a": [1, 2, "three"]}]]]], "long": ")" + std::string(100000, 'y') + R"("})";
    WriteConfig(huge);
    Debug::Capture log;
    EXPECT_EQ(Services::Analytics().GetRemoteString("huge", "d"), "d");
    EXPECT_EQ(Services::Analytics().GetRemoteInt("deep", 3), 3);
    EXPECT_EQ(Services::Analytics().GetRemoteBool("long", true), true);
    ASSERT_EQ(log.lines().size(), 3u);
    // The failure message is cut to 300 characters, so a line that did contain a whole value would
    // not flood the test output.
    for (const Debug::Line& line : log.lines())
        EXPECT_LT(line.text.size(), 160u) << line.text.substr(0, 300);
    EXPECT_TRUE(log.Contains(Debug::Level::Warning,
                             "\"huge\" should be a string but is an array of 300000 elements"));
    EXPECT_TRUE(log.Contains(Debug::Level::Warning,
                             "\"deep\" should be a whole number in the int range but is an array"));
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "\"long\" should be true or false but is a string"));
}

TEST_F(RemoteConfigTest, RemoteTextReachesTheLogEscaped) {
    // A key (or a value a caller logs) with a line break and terminal escapes must not forge a log line.
    WriteConfig(R"({"x\n[error] forged line\u001b[2J": [1]})");
    Debug::Capture log;
    // The file spells the line break and the escape character as JSON escapes, which the parser
    // turns into real characters. The key asked for must contain those same characters, or it
    // would merely be absent and log nothing. Its value is an array, so asking for a string forces
    // a warning that names the key.
    EXPECT_EQ(Services::Analytics().GetRemoteString("x\n[error] forged line\x1b[2J", "d"), "d");
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& text = log.lines()[0].text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_NE(text.find("x\\n[error] forged line\\x1b[2J"), std::string::npos) << text;
}

TEST_F(RemoteConfigTest, FloatsAreJudgedAsFloats) {
    constexpr float largest = std::numeric_limits<float>::max();
    struct Case {
        const char* text;
        float expected; // 1.5 is the default: refused
    };
    // The border lies halfway between the largest float and the next power of two, at about
    // 3.40282357e38. So 3.40282356e38 rounds down to the largest float and is accepted, while
    // 3.4028236e38 rounds up to infinity and gives the default.
    const Case cases[] = {
        {"3.4028235e38", largest}, // the largest float's own shortest text
        {"-3.4028235e38", -largest},
        {"3.4028234663852886e38", largest}, // its exact value
        {"3.40282356e38", largest},         // still rounds to it
        {"3.4028236e38", 1.5f},             // rounds to infinity
        {"3.41e38", 1.5f},
        {"1e39", 1.5f},
        {"1.17549435e-38", std::numeric_limits<float>::min()},
        {"0.1", 0.1f},
    };
    for (const Case& c : cases) {
        // The digits are spliced in as text so that the parser sees exactly this spelling, not a
        // number that C++ has already rounded and printed.
        WriteConfig(std::string(R"({"v": )") + c.text + "}");
        config().Reload();
        EXPECT_EQ(Services::Analytics().GetRemoteFloat("v", 1.5f), c.expected) << c.text;
    }
}

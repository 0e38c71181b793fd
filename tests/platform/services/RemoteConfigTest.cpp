#include "platform/services/RemoteConfig.h"

#include "platform/Debug.h"
#include "platform/services/Telemetry.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {
class RemoteConfigTest : public ServicesFixture {
protected:
    RemoteConfig& config() { return Services::RemoteConfiguration(); }
    void WriteConfig(std::string_view text) { WriteFile(dir() / "remote-config.json", text); }
};
} // namespace

TEST_F(RemoteConfigTest, ValuesOfTheRightTypeWinAndEverythingElseFallsBackToTheDefaultWithOneWarningPerKey) {
    WriteConfig(R"({
        "s": "1-3-2", "i": 7, "i_float_whole": 9.0, "f": 10.5, "f_int": 10, "b": false,
        "s_number": 5, "i_text": "7", "i_fraction": 7.5, "i_huge": 3000000000, "f_text": "10",
        "f_huge": 1e300, "b_int": 1, "null": null, "nested": {"a": 1}
    })");
    AnalyticsService& a = Services::Analytics();
    Debug::Capture log;
    EXPECT_EQ(a.GetRemoteString("s", "d"), "1-3-2");
    EXPECT_EQ(a.GetRemoteInt("i", 1), 7);
    EXPECT_EQ(a.GetRemoteInt("i_float_whole", 1), 9);
    EXPECT_EQ(a.GetRemoteFloat("f", 1.0f), 10.5f);
    EXPECT_EQ(a.GetRemoteFloat("f_int", 1.0f), 10.0f);
    EXPECT_EQ(a.GetRemoteBool("b", true), false);
    EXPECT_EQ(a.GetRemoteInt("absent", 4), 4);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);

    EXPECT_EQ(a.GetRemoteString("s_number", "d"), "d");
    EXPECT_EQ(a.GetRemoteInt("i_text", 1), 1);
    EXPECT_EQ(a.GetRemoteInt("i_fraction", 1), 1);
    EXPECT_EQ(a.GetRemoteInt("i_huge", 1), 1);
    EXPECT_EQ(a.GetRemoteFloat("f_text", 2.0f), 2.0f);
    EXPECT_EQ(a.GetRemoteFloat("f_huge", 2.0f), 2.0f);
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
        const char* text;
    };
    const Case cases[] = {
        {"truncated", R"({"Player_Speed": 10)"},
        {"not json", "Player_Speed = 10"},
        {"an array", "[10]"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig(c.text);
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
    config().SetSourceFile(other);
    EXPECT_EQ(config().SourceFile(), other);
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 11.0f);

    config().SetSourceFile(dir() / "missing.json");
    Debug::Capture log;
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 8.2f);
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "missing.json"));

    // No file in the data directory is the normal case: no warning.
    std::filesystem::remove(dir() / "remote-config.json");
    config().SetSourceFile({});
    log.Clear();
    EXPECT_EQ(Services::Analytics().GetRemoteFloat("Player_Speed", 8.2f), 8.2f);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);
}

TEST_F(RemoteConfigTest, TheFileIsReadOnceUntilReloadAndSetValuesWinOverIt) {
    WriteConfig(R"({"Level_Order": "1-2", "Player_Speed": 9})");
    AnalyticsService& a = Services::Analytics();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "1-2");
    WriteConfig(R"({"Level_Order": "2-1", "Player_Speed": 9})");
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "1-2");
    config().Reload();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "2-1");

    config().SetValue("Level_Order", "3-3");
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "3-3");
    EXPECT_EQ(a.GetRemoteFloat("Player_Speed", 8.2f), 9.0f);
    config().ClearOverrides();
    EXPECT_EQ(a.GetRemoteString("Level_Order", "d"), "2-1");
    EXPECT_EQ(Telemetry::ReadAll().size(), 2u); // one load report per read of the file
}

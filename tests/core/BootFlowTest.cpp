/*
 * Checks the way from program start to a running level: the order of the build list, the level
 * chosen for a given save record, and what is in place once that level is up. The tests load the
 * boot scene and let a few frames pass, then read the result from the scene manager, the log, the
 * save file or the telemetry. Content is registered after each reset, before a scene is loaded.
 */
#include "content/Content.h"
#include "platform/Debug.h"
#include "platform/services/RemoteConfig.h"
#include "tests/core/CoreFixture.h"

namespace {
class BootFlowTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        RegisterContent();
    }
};
} // namespace

TEST_F(BootFlowTest, TheBuildListHoldsTheBootSceneTheSharedSceneAndTwentyOneLevels) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 23);
    SceneManager::LoadScene("Additive Scene", SceneManager::LoadSceneMode::Single);
    Engine::Step(1.0f / 60);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
}

TEST_F(BootFlowTest, TheBootSceneOpensTheLevelTheRecordStandsAt) {
    struct Case {
        const char* save; // nullptr: a fresh install
        int buildIndex;
        bool warns;
    };
    // Level n sits at build index n + 1, so level 5 opens 6 and level 21 opens 22, the last one.
    // Outside 1 to 21 the last level run is used if its index is a level's.
    const Case cases[] = {
        {nullptr, 2, false},
        {R"({"CurrentLevel":5})", 6, false},
        {R"({"CurrentLevel":21})", 22, false},
        {R"({"CurrentLevel":22,"LastLevelIndex":11})", 11,
         false}, // past the last scene: the level last running
        {R"({"CurrentLevel":0,"LastLevelIndex":9})", 9, true},
        {R"({"CurrentLevel":40,"LastLevelIndex":99})", 2, true},
        {R"({"CurrentLevel":-5,"LastLevelIndex":1})", 2, true}, // 1 is the shared scene, not a level
        // Level numbers no player reaches (an edited record) must not wrap around.
        {R"({"CurrentLevel":2147483647,"LastLevelIndex":9})", 9, true},
        {R"({"CurrentLevel":2147483647})", 6, true},
        {R"({"CurrentLevel":-2147483648,"LastLevelIndex":9})", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save ? c.save : "no file");
        Reset();
        RegisterContent();
        // A reset keeps the data directory's files, so the record of the case before has to be
        // removed by hand.
        std::filesystem::remove(SaveFile());
        if (c.save) WriteFile(SaveFile(), c.save);
        // A configured ad key: its absence is a warning of its own.
        Services::RemoteConfiguration().SetValue("Ad_Sdk_App_Key", "0a1b2c3d4");
        Debug::Capture log;
        SceneManager::LoadScene(0);
        Step(3);
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), c.buildIndex);
        EXPECT_EQ(log.Count(Debug::Level::Warning) > 0, c.warns);
        EXPECT_EQ(log.Count(Debug::Level::Error), 0u);
        // The opened level is written back, ready to serve as the next start's fallback.
        EXPECT_EQ(ReadSave()["LastLevelIndex"], c.buildIndex);
    }
}

TEST_F(BootFlowTest, ABootedLevelHasItsManagersAndReportsToTheTelemetryFile) {
    SceneManager::LoadScene(0);
    Step(3);
    ASSERT_EQ(SceneManager::ActiveBuildIndex(), 2);
    ASSERT_NE(SceneManager::GetSceneByName("Additive Scene"), nullptr);
    auto lines = TelemetryLines("initialize");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "game-analytics");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_TRUE(lines[0]["parameters"].is_object());
}

/*
 * Follows a player through the scenes: the tap that starts a level, completion along the level
 * order, a restart after a failure, and a relaunch that resumes from the save file. The tests call
 * the running scene's GameManager and then step the engine, because the next scene replaces the
 * current one only in a later frame. Results are read from the active build index, the PersistData
 * record with its saved JSON, and the telemetry lines. Files outlive a relaunch, so table tests
 * that depend on them delete or overwrite them for each row.
 */
#include "content/Content.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/services/LocalGameAnalytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/CoreFixture.h"

#include <string>
#include <vector>

namespace {
// Lives outside the fixture because CountStart is a free function, bound to the event without an
// instance.
int g_starts = 0;
void CountStart() {
    ++g_starts;
}

// Index 0 is the boot scene and index 1 the shared "Additive Scene", so levels 1 to 21 occupy the
// indices 2 to 22.
constexpr int LastBuildIndex = 22;

class GameFlowTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Fixes the pixel grid for the taps below: the middle of the screen, where PlaceButton
        // puts its image, is (540, 960).
        Screen::SetSize(1080, 1920);
        RegisterContent();
        g_starts = 0;
    }

    // A relaunch of the program: the files stay, everything in memory goes.
    void Relaunch() {
        Reset();
        RegisterContent();
    }
    // Opens a level scene directly and lets it finish loading (its shared scene comes a frame later).
    void Open(int buildIndex) {
        SceneManager::LoadScene(buildIndex);
        Step(2);
    }
    // Takes one step more than Open(), because the boot scene has to open the level scene first.
    void Boot() {
        SceneManager::LoadScene(0);
        Step(3);
    }
    // Returns a build index, which for a level is its number plus one.
    static int Running() { return SceneManager::ActiveBuildIndex(); }
    // Looked up on each call, because a new scene brings its own manager and a kept reference
    // would outlive the old one. It throws because a fatal GoogleTest assertion works only in
    // functions that return void.
    static GameManager& Manager() {
        GameManager* m = GameManager::Instance();
        if (!m) throw std::runtime_error("no GameManager in the running scene");
        return *m;
    }
    void Complete() {
        Manager().NextLevel();
        Step(2);
    }
    static int CountScenes(const std::string& name) {
        int n = 0;
        for (Scene* s : SceneManager::loadedScenes())
            n += s->name() == name;
        return n;
    }
    // A 300 × 200 button image in the middle of the screen (pixels 390..690 × 860..1060).
    static void PlaceButton() {
        auto* canvas = GameObject::New("HUD")->AddComponent<Canvas>();
        RectTransform* rt = RectTransform::Create("StartStackButton", canvas->transform());
        rt->SetSizeDelta({300.0f, 200.0f});
        rt->gameObject()->AddComponent<Image>();
    }
};
} // namespace

TEST_F(GameFlowTest, CreatingALevelSetsSixtyFramesSingleTouchAndSavesTheRunningIndex) {
    // Checked before the level opens, so the false further down is known to come from the level.
    ASSERT_TRUE(Input::multiTouchEnabled());
    Open(6);
    EXPECT_EQ(Running(), 6);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_EQ(ReadSave()["LastLevelIndex"], 6);
    EXPECT_EQ(CountScenes("Additive Scene"), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Additive Scene")->buildIndex(), 1);
}

// A tap on a widget belongs to that widget and does not start the level. The button covers y from
// 860 to 1060, so the tap at y = 400 misses it and raises the event.
TEST_F(GameFlowTest, TheFirstTapOffTheWidgetsStartsTheLevelOnceOnEveryPlatform) {
    for (Application::Platform platform :
         {Application::Platform::Desktop, Application::Platform::Android, Application::Platform::IPhone}) {
        SCOPED_TRACE(static_cast<int>(platform));
        Relaunch();
        Application::SetPlatform(platform);
        Open(2);
        PlaceButton();
        EventManager::OnGameStart += GameEvent<>::Handler::Bind<&CountStart>();
        g_starts = 0;

        input.Tap({540.0f, 960.0f}); // on the button
        Step(3);
        EXPECT_EQ(g_starts, 0);
        input.Tap({540.0f, 400.0f});
        Step(3);
        EXPECT_EQ(g_starts, 1);
        input.Tap({540.0f, 400.0f}); // later taps raise nothing
        Step(3);
        // Holding a finger down for several frames must not count as a new press in each frame.
        input.Press(0, {100.0f, 100.0f});
        Step(5); // held, not pressed again
        input.Release(0);
        Step(2);
        EXPECT_EQ(g_starts, 1);
        // CountStart belongs to no component that would unsubscribe it when its scene goes, so it
        // is removed here. Two copies would count one start twice.
        EventManager::ClearAll();
    }
}

// LevelCounter is the position in the order and loops, while CurrentLevel keeps rising. Completing
// level 21 sends the counter back to 10, which is build index 11. The loop spans the 12 levels 10
// to 21, so completion 33 lands on the same scene as completion 21, with CurrentLevel at 34
// instead of 22.
TEST_F(GameFlowTest, NextLevelWalksTheDefaultOrderAndLoopsFromTheLastScene) {
    Open(2);
    struct Expect {
        int completions, buildIndex, levelCounter, currentLevel;
    };
    const Expect checkpoints[] = {
        {1, 3, 2, 2},     {2, 4, 3, 3},     {20, 22, 21, 21}, {21, 11, 10, 22},
        {22, 12, 11, 23}, {32, 22, 21, 33}, {33, 11, 10, 34},
    };
    int done = 0;
    for (const Expect& e : checkpoints) {
        while (done < e.completions) {
            // Read before NextLevel(), which raises the value in the same call.
            const int level = PersistData::Instance().CurrentLevel;
            Manager().NextLevel();
            // Saved in the same call, before the next scene replaces this one.
            EXPECT_EQ(ReadSave()["CurrentLevel"], level + 1);
            Step(2);
            ++done;
        }
        SCOPED_TRACE(e.completions);
        EXPECT_EQ(Running(), e.buildIndex);
        EXPECT_EQ(PersistData::Instance().LevelCounter, e.levelCounter);
        EXPECT_EQ(PersistData::Instance().CurrentLevel, e.currentLevel);
    }
    auto completed = TelemetryLines("level_completed");
    ASSERT_EQ(completed.size(), 33u);
    EXPECT_EQ(completed.front()["parameters"]["level"], 1);
    // Telemetry reports the rising CurrentLevel and not the looping counter, so the last of the 33
    // events carries level 33.
    EXPECT_EQ(completed.back()["parameters"]["level"], 33);

    // Past the loop, CurrentLevel + 1 names no scene: a relaunch opens the level that was running.
    Relaunch();
    Boot();
    EXPECT_EQ(Running(), 11);
    EXPECT_EQ(PersistData::Instance().CurrentLevel, 34);
}

// After two completions the counter is 3, and the third entry of 1-3-2 is level 2, build index 3.
// A relaunch ignores the order and opens CurrentLevel + 1 = 4, so it does not return to the scene
// that was running.
TEST_F(GameFlowTest, AReorderedLevelOrderIsFollowedWhileARelaunchOpensCurrentLevelPlusOne) {
    std::string order = "1-3-2";
    for (int level = 4; level <= 21; ++level)
        order += "-" + std::to_string(level);
    Services::RemoteConfiguration().SetValue("Level_Order", order);
    Open(2);
    Complete();
    EXPECT_EQ(Running(), 4); // entry 3
    Complete();
    EXPECT_EQ(Running(), 3); // entry 2
    EXPECT_EQ(PersistData::Instance().LevelCounter, 3);
    EXPECT_EQ(PersistData::Instance().CurrentLevel, 3);

    Relaunch();
    // Remote values live in memory and are lost with the relaunch, so the order is set again.
    Services::RemoteConfiguration().SetValue("Level_Order", order);
    Boot();
    EXPECT_EQ(Running(), 4);
}

// One bad entry discards the whole list, not just that entry. After level 1 the default order
// gives level 2, build index 3, while the valid " 1 - +3 -2" gives level 3, build index 4.
TEST_F(GameFlowTest, AFaultyLevelOrderFallsBackToTheDefaultOrderWithAWarning) {
    struct Case {
        const char* order;
        bool warns;
        int buildIndex;
    };
    const Case cases[] = {
        {"1-x-3", true, 3},       {"", true, 3},      {"5", true, 3}, // position 1 is past its end
        {"1-99-3", true, 3},      {"1-0-3", true, 3}, {"1--3", true, 3},
        {" 1 - +3 -2", false, 4}, // white space and a leading sign are fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        Relaunch();
        std::filesystem::remove(SaveFile());
        // The record in memory is dropped along with the file, so progress from the previous row
        // cannot come back through either.
        PersistData::ResetInstance();
        Services::RemoteConfiguration().SetValue("Level_Order", c.order);
        Open(2);
        // Starts after the level has opened, so only warnings from completing it are counted.
        Debug::Capture log;
        Complete();
        EXPECT_EQ(Running(), c.buildIndex);
        EXPECT_EQ(log.Count(Debug::Level::Warning) > 0, c.warns);
        EXPECT_EQ(log.Count(Debug::Level::Error), 0u);
        EXPECT_EQ(PersistData::Instance().LevelCounter, 2);
    }
}

// A loop start outside the order, such as 0, 30 or the smallest int, is replaced by position 1, so
// the player lands on build index 2. A counter past the end, such as 40, resumes at the normal
// loop start 10, build index 11. The largest int takes the same path, although adding 1 to it
// would overflow.
TEST_F(GameFlowTest, ARecordPointingOutsideTheOrderResumesWhereTheOrderLoops) {
    struct Case {
        const char* save;
        int from, buildIndex, levelCounter;
    };
    const Case cases[] = {
        {R"({"CurrentLevel":21,"LevelCounter":21,"LevelLoopStartIndex":0})", LastBuildIndex, 2, 1},
        {R"({"CurrentLevel":21,"LevelCounter":21,"LevelLoopStartIndex":30})", LastBuildIndex, 2, 1},
        {R"({"CurrentLevel":4,"LevelCounter":40})", 5, 11, 10},
        {R"({"CurrentLevel":21,"LevelCounter":21,"LevelLoopStartIndex":-2147483648})", LastBuildIndex, 2, 1},
        {R"({"CurrentLevel":4,"LevelCounter":2147483647})", 5, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        Relaunch();
        // Written after the relaunch and before Open(), so the new level starts from this record.
        WriteFile(SaveFile(), c.save);
        Open(c.from);
        Debug::Capture log;
        Complete();
        EXPECT_EQ(Running(), c.buildIndex);
        EXPECT_EQ(PersistData::Instance().LevelCounter, c.levelCounter);
        EXPECT_GT(log.Count(Debug::Level::Warning), 0u);
        EXPECT_EQ(log.Count(Debug::Level::Error), 0u);
    }
}

// Money gained in a failed attempt is kept: 5 in the file plus 25 in memory gives 30 after the
// reload. The level number does not advance, and the telemetry holds a failure for level 3 but no
// completion.
TEST_F(GameFlowTest, RestartReloadsTheLevelReportsTheFailureAndKeepsTheMoneyCollected) {
    WriteFile(SaveFile(), R"({"CurrentLevel":3,"LevelCounter":3,"Money":5})");
    Open(4);
    PersistData::Instance().Money += 25.0f; // collected during the attempt, not saved yet
    EXPECT_EQ(ReadSave()["Money"], 5.0);

    Manager().RestartLevel();
    Step(2);
    EXPECT_EQ(Running(), 4);
    EXPECT_EQ(ReadSave()["Money"], 30.0); // the reloaded scene's GameManager saved it
    EXPECT_EQ(CountScenes("Additive Scene"), 1);
    auto failed = TelemetryLines("level_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["service"], "analytics");
    EXPECT_EQ(failed[0]["parameters"]["level"], 3);
    EXPECT_TRUE(TelemetryLines("level_completed").empty());
}

// Only the iPhone rows ask for permission, and initialization comes after the answer whatever it
// is, a denial included. On the other platforms the answer set in the table is not used.
TEST_F(GameFlowTest, GameAnalyticsStartsAtOnceOrAfterTheTrackingAnswerOnTheIPhone) {
    using Answer = GameAnalyticsService::TrackingAnswer;
    struct Case {
        Application::Platform platform;
        Answer answer;
        const char* answerName; // nullptr: no permission is asked for
    };
    const Case cases[] = {
        {Application::Platform::Desktop, Answer::Authorized, nullptr},
        {Application::Platform::Android, Answer::Authorized, nullptr},
        {Application::Platform::IPhone, Answer::NotDetermined, "not_determined"},
        {Application::Platform::IPhone, Answer::Restricted, "restricted"},
        {Application::Platform::IPhone, Answer::Denied, "denied"},
        {Application::Platform::IPhone, Answer::Authorized, "authorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerName ? c.answerName : "no request");
        Relaunch();
        // The telemetry file outlives the relaunch; without deleting it, the event list would
        // include earlier rows.
        std::filesystem::remove(Telemetry::Path());
        Application::SetPlatform(c.platform);
        Services::LocalGameAnalyticsService().SetTrackingAnswer(c.answer);
        Open(2);
        EXPECT_EQ(Services::LocalGameAnalyticsService().initializeCount(), 1);
        std::vector<std::string> events;
        for (auto& line : TelemetryLines())
            if (line["service"] == "game-analytics") events.push_back(line["event"]);
        if (c.answerName) {
            EXPECT_EQ(events, (std::vector<std::string>{"tracking_permission_request",
                                                        "tracking_permission_answer", "initialize"}));
            EXPECT_EQ(TelemetryLines("tracking_permission_answer").at(0)["parameters"]["answer"],
                      c.answerName);
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"initialize"}));
        }
    }
}

// CurrentLevel stops at MaxCurrentLevel. One below the maximum still moves up without a warning,
// the maximum stays where it is with one, and a larger saved value is brought down to it, also
// with a warning.
TEST_F(GameFlowTest, ALevelNumberAtTheEndOfItsRangeStaysThereInsteadOfWrappingAround) {
    struct Case {
        int current, saved;
        bool warns;
    };
    const Case cases[] = {
        {PersistData::MaxCurrentLevel - 1, PersistData::MaxCurrentLevel, false},
        {PersistData::MaxCurrentLevel, PersistData::MaxCurrentLevel, true},
        {2147483647, PersistData::MaxCurrentLevel, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Relaunch();
        WriteFile(SaveFile(), R"({"CurrentLevel":)" + std::to_string(c.current) + R"(,"LevelCounter":3})");
        Open(4);
        Debug::Capture log;
        Complete();
        // The next scene follows LevelCounter, which goes from 3 to 4 and gives build index 5, so
        // a capped CurrentLevel does not hold the player back.
        EXPECT_EQ(Running(), 5);
        EXPECT_EQ(ReadSave()["CurrentLevel"], c.saved);
        EXPECT_EQ(log.Contains(Debug::Level::Warning, "CurrentLevel"), c.warns);
        EXPECT_EQ(log.Count(Debug::Level::Error), 0u);
    }
}

// The test course as the build list loads it: a level scene with its managers, a runner on the road and
// pickups along it, that a run straight down the middle can win.
#include "content/Content.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "course/MoneyCollectable.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "skills/SkillManager.h"
#include "support/GameProcess.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using States = PlayerController::PlayerStates;

// Counts what the event bus delivers. Attach subscribes this very object by address, so a probe
// has to stay where it is, and alive, for as long as the two events can fire.
struct WinProbe {
    int wins = 0;
    std::vector<float> finishMoney;
    void Win() { ++wins; }
    void Money(float multiplier) { finishMoney.push_back(multiplier); }
    void Attach() {
        EventManager::OnGameWin.Subscribe<&WinProbe::Win>(this);
        EventManager::OnGetFinishMoney.Subscribe<&WinProbe::Money>(this);
    }
};

class TestCourseTest : public ::testing::Test {
protected:
    // The data path is set before the reset so that whatever the reset touches lies in the new,
    // empty directory. Seeding, input and content come after it, so it cannot undo them.
    void SetUp() override {
        static std::atomic<int> counter{0};
        // Process id and counter keep both parallel test processes and the tests of one process
        // apart: the second test of process 4321 gets shellstack-course-4321-1.
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-course-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetProcess();
        Random::InitState(3);
        input.Install();
        RegisterContent();
    }
    // The reset runs while the temporary directory is still the data path; only then is the path
    // given back and the directory deleted. The error_code overload keeps a failed deletion from
    // throwing.
    void TearDown() override {
        ResetProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    static void ResetProcess() { ResetGameProcess(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }

    // Searched afresh on each call, so no pointer is kept across a scene load.
    PlayerController* player() const { return FindObjectOfType<PlayerController>(); }

    ScriptedInput input;
    std::filesystem::path _dir;
};

TEST_F(TestCourseTest, TheFirstLevelHasOneRunnerStandingOnTheRoad) {
    UseBuiltInCourse(true);
    // Build index 2 is the first level: 0 is the boot scene and 1 the shared scene.
    SceneManager::LoadScene(2);
    Step(2);
    ASSERT_EQ(FindObjectsOfType<PlayerController>().size(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, States::Idle);
    EXPECT_NE(LevelManager::Instance(), nullptr);
    Vector3 at = player()->transform()->position();
    RaycastHit hit;
    // Starting one unit above the runner keeps the ray from beginning exactly on the surface it
    // should find. Only the layer named UI is searched, so the road has to be on it.
    EXPECT_TRUE(Physics::Raycast(at + Vec3::up, Vec3::down, 5.0f, LayerMask::GetMask("UI"), &hit));
    EXPECT_NEAR(hit.point.y, at.y, 1e-3f);

    // Every pickup lies on the road, within the runner's reach.
    float reach = player()->GetComponent<PlayerMovementController>()->maxSwerveAmount();
    for (auto* group : FindObjectsOfType<CollectableGroupController>())
        EXPECT_LE(std::fabs(group->transform()->position().x), reach);
    for (auto* coin : FindObjectsOfType<MoneyCollectable>())
        EXPECT_LE(std::fabs(coin->transform()->position().x), reach);
}

TEST_F(TestCourseTest, RunningStraightDownTheMiddleCollectsTheCentreLineAndWinsOnTheStrip) {
    UseBuiltInCourse(true);
    SceneManager::LoadScene(2);
    Step(30);
    // What lies on the centre line: whole groups and coins.
    int centrePieces = 0, centreCoins = 0;
    // Tallied before the run, so the expected values do not depend on what it leaves behind. A
    // group counts with all its pieces: two centre groups of 3 and 5 make 8.
    for (auto* group : FindObjectsOfType<CollectableGroupController>())
        if (std::fabs(group->transform()->position().x) < 0.5f) centrePieces += group->_collectableCount;
    for (auto* coin : FindObjectsOfType<MoneyCollectable>())
        if (std::fabs(coin->transform()->position().x) < 0.5f) ++centreCoins;
    // Without these two checks a course with an empty centre line would let the totals below match
    // at zero.
    ASSERT_GT(centrePieces, 0);
    ASSERT_GT(centreCoins, 0);
    float income = PersistData::Instance().Income;
    float levelMoney = LevelManager::Instance()->InGameMoney;

    WinProbe probe;
    probe.Attach();
    Debug::Capture log;
    input.Tap(
        Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.25f));
    Step(3);
    ASSERT_EQ(PlayerController::PlayerState, States::Run);

    int frames = 0;
    // The cap is 3600 frames, one minute of game time, about twice the 30.5 s the run should take.
    // It only ends the test when the runner never reaches the wall.
    while (PlayerController::PlayerState == States::Run && frames < 60 * 60) {
        Step();
        ++frames;
    }
    // At the finish wall: everything on the centre line collected.
    EXPECT_EQ(PlayerController::PlayerState, States::OnFinishWall);
    EXPECT_FLOAT_EQ(player()->transform()->position().x, 0.0f);
    EXPECT_EQ(player()->PlayerLevel, centrePieces);
    // No starting amount is added here, unlike for the level's own money below: the record begins
    // empty in the new directory. With an income of 2 and 7 coins, 14 is expected.
    EXPECT_FLOAT_EQ(PersistData::Instance().Money, income * static_cast<float>(centreCoins));
    EXPECT_FLOAT_EQ(LevelManager::Instance()->InGameMoney,
                    levelMoney + income * static_cast<float>(centreCoins));
    // The strip spends the stack and the level is won once.
    for (int more = 0; PlayerController::PlayerState == States::OnFinishWall && more < 60 * 60; ++more)
        Step();
    // Another 2.5 s after the strip, long enough for the win to arrive and for a second one to
    // show up in the count.
    Step(150);
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_FALSE(log.Contains(Debug::Level::Error, "runner state")) << "every change on the way was allowed";
    EXPECT_EQ(probe.wins, 1);
    // Has to stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(probe.finishMoney.size(), 1u);
    EXPECT_GT(probe.finishMoney[0], 0.9f) << "the floor tiles passed raised the multiplier";
    EXPECT_EQ(player()->PlayerLevel, 0);
    // To the wall: about the course's length at the start speed.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 250.0f / 8.2f, 1.0f);
}

} // namespace

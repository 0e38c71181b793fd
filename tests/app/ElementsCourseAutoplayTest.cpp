// The course that strings every element together, played headless by the bot to its finish line: it
// wins, its report shows where the pieces went (won from an enemy, lost to the bridge, none to the
// hazards, which the bot steers round)
// and the gate it paid its way through, every element on it has acted, and a second run in the same
// process (other object ids) is the same run.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/CourseElements.h"
#include "course/BridgeController.h"
#include "course/Bumber.h"
#include "course/EnemyController.h"
#include "course/ObstacleController.h"
#include "course/PlatformController.h"
#include "course/SwingController.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

class ElementsCourseAutoplayTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    struct Run {
        nlohmann::json summary;
        bool enemyBeaten = false, bumped = false, swingSpent = false, bridgeLeft = false,
             speedRoadDone = false;
        std::vector<float> hazardsHitAtZ; // where the hazards the runner ran into stand
        int frames = 0;
    };

    Run Play() {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-elements-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetGameProcess();
        Random::InitState(11);
        RegisterContent();
        SceneManager::LoadScene(CourseElements::ElementsCourseScene);

        Run run;
        testing::internal::CaptureStdout();
        {
            AutoplayBot bot(1);
            while (bot.levelsFinished() == 0 && run.frames < 60 * 90) {
                Engine::Step(1.0f / 60.0f);
                ++run.frames;
            }
            run.enemyBeaten = FindObjectOfType<EnemyController>()->isDead();
            for (auto* o : FindObjectsOfType<ObstacleController>())
                if (o->isHit()) run.hazardsHitAtZ.push_back(o->transform()->position().z);
            run.bumped = FindObjectOfType<Bumber>()->isHit();
            run.swingSpent = FindObjectOfType<SwingController>()->gameObject()->layer() == 0 &&
                             !FindObjectOfType<SwingController>()->isHit();
            run.bridgeLeft = !FindObjectOfType<BridgeController>()->isPlayerEnter();
            run.speedRoadDone = FindObjectOfType<PlatformController>()->isPlayerEnter();
            int extra = 0;
            while (!Application::quitRequested() && extra++ < 60 * 10)
                Engine::Step(1.0f / 60.0f);
        }
        std::string printed = testing::internal::GetCapturedStdout();
        run.summary = nlohmann::json::parse(printed, nullptr, false);
        return run;
    }

    std::filesystem::path _dir;
};

TEST_F(ElementsCourseAutoplayTest, TheBotCrossesEveryElementToTheFinish) {
    Run first = Play();
    ASSERT_TRUE(first.summary.is_object()) << first.summary.dump();
    EXPECT_EQ(first.summary["result"], "win");
    EXPECT_TRUE(first.enemyBeaten);
    // The bot steers round every hazard it can; the spike wall before the finish spans the road, and it
    // takes the wall's one-piece block.
    ASSERT_EQ(first.hazardsHitAtZ.size(), 1u);
    EXPECT_NEAR(first.hazardsHitAtZ[0], 316.0f, 0.5f) << "only the wall across the road";
    EXPECT_TRUE(first.bumped);
    EXPECT_TRUE(first.swingSpent);
    EXPECT_TRUE(first.bridgeLeft);
    EXPECT_TRUE(first.speedRoadDone);
    const auto& pieces = first.summary["pieces"];
    EXPECT_EQ(pieces["fromEnemies"], 8) << "the whole enemy";
    EXPECT_EQ(pieces["toHazards"], 1) << "the wall's cheapest block";
    EXPECT_GE(pieces["toBridges"].get<int>(), 3) << "a piece per 0.6 s over a 16-unit bridge";
    EXPECT_EQ(first.summary["gates"]["passed"], 1);
    EXPECT_EQ(first.summary["gates"]["crashed"], 0);
    EXPECT_EQ(first.summary["gates"]["costsMet"], 12.0);
    const int peak = first.summary["peakCount"];
    EXPECT_EQ(first.summary["finalCount"].get<int>(), peak - pieces["toHazards"].get<int>() -
                                                          pieces["toBridges"].get<int>() -
                                                          pieces["toEnemies"].get<int>());

    // The same seed in the same process, after all the first run's objects are gone: the same run.
    Run second = Play();
    EXPECT_EQ(second.summary, first.summary);
    EXPECT_EQ(second.frames, first.frames);
}

} // namespace

// The autoplay bot plays the test course in this process, headless, from the boot scene: it wins, and
// two runs with the same seed are the same run.
#include "app/Autoplay.h"

#include "content/Content.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerStackController.h"
#include "skills/SkillManager.h"
#include "support/GameProcess.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

// What a finished level leaves behind.
struct Outcome {
    bool finished = false;
    int frame = 0;
    States state = States::Idle;
    int count = 0;
    float money = 0.0f;
    float levelMoney = 0.0f;
    float multiplier = 0.0f;
    Vector3 position{0.0f};
    std::vector<std::string> shellColours; // innermost first
    bool finishEndReached = false;         // the finish end trigger has acted (moved to layer 0)
    nlohmann::json summary;                // the bot's printed line

    bool operator==(const Outcome& o) const {
        return finished == o.finished && frame == o.frame && state == o.state && count == o.count &&
               money == o.money && levelMoney == o.levelMoney && multiplier == o.multiplier &&
               position == o.position && shellColours == o.shellColours &&
               finishEndReached == o.finishEndReached && summary == o.summary;
    }
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "{frame " << o.frame << ", state " << static_cast<int>(o.state) << ", count " << o.count
         << ", money " << o.money << ", level money " << o.levelMoney << ", at (" << o.position.x << ", "
         << o.position.y << ", " << o.position.z << "), " << o.shellColours.size() << " shells, "
         << o.summary.dump() << "}";
}

class AutoplayTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        for (const auto& dir : _dirs)
            std::filesystem::remove_all(dir, ec);
    }

    static void ResetProcess() { ResetGameProcess(); }

    // A first launch in a fresh data directory: boots, lets the bot play one level, stops when the bot
    // has reported it (or after maxFrames).
    Outcome Play(uint64_t seed, int maxFrames = 60 * 90) {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   ("shellstack-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        _dirs.push_back(dir);
        Application::SetPersistentDataPath(dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetProcess();
        Random::InitState(seed);
        RegisterContent();
        SceneManager::LoadScene(0);

        Outcome outcome;
        testing::internal::CaptureStdout();
        {
            AutoplayBot bot(1);
            while (!Application::quitRequested() && outcome.frame < maxFrames) {
                Engine::Step(1.0f / 60.0f);
                ++outcome.frame;
            }
            outcome.finished = bot.levelsFinished() == 1;
        }
        std::string printed = testing::internal::GetCapturedStdout();
        if (!printed.empty()) outcome.summary = nlohmann::json::parse(printed, nullptr, false);

        outcome.state = PlayerController::PlayerState;
        if (PlayerController* player = FindObjectOfType<PlayerController>()) {
            outcome.count = player->PlayerLevel;
            outcome.multiplier = player->finishMultiplier();
            outcome.position = player->transform()->position();
            if (auto* stack = player->GetComponent<PlayerStackController>())
                for (Transform* shell : stack->StackHolder->children())
                    if (auto* skin = shell->GetComponentInChildren<SkinnedMeshRenderer>(true))
                        outcome.shellColours.push_back(skin->sharedMaterial()->name());
        }
        if (GameObject* end = GameObject::Find("FinishEnd")) outcome.finishEndReached = end->layer() == 0;
        if (LevelManager* level = LevelManager::Instance()) outcome.levelMoney = level->InGameMoney;
        outcome.money = PersistData::Instance().Money;
        return outcome;
    }

    std::vector<std::filesystem::path> _dirs;
};

TEST_F(AutoplayTest, TheBotPlaysTheTestCourseToTheFinishAndWins) {
    Outcome o = Play(7);
    ASSERT_TRUE(o.finished) << "no level finished in " << o.frame << " frames";
    EXPECT_EQ(o.state, States::Finish);
    EXPECT_TRUE(o.finishEndReached);
    EXPECT_GT(o.position.z, 245.0f); // at the finish end (z 250), less the runner's grown girth
    EXPECT_LE(std::fabs(o.position.x), 2.75f);
    EXPECT_GT(o.count, 0);
    EXPECT_EQ(static_cast<int>(o.shellColours.size()), std::min(o.count, 100));
    EXPECT_GT(o.money, 0.0f);
    EXPECT_GT(o.levelMoney, 1.0f);
    EXPECT_FLOAT_EQ(o.multiplier, 0.9f);

    ASSERT_TRUE(o.summary.is_object()) << o.summary.dump();
    EXPECT_EQ(o.summary["result"], "win");
    EXPECT_EQ(o.summary["level"], 1);
    EXPECT_EQ(o.summary["scene"], 2);
    EXPECT_EQ(o.summary["finalCount"], o.count);
    EXPECT_GE(o.summary["peakCount"].get<int>(), o.count);
    EXPECT_NEAR(o.summary["money"].get<double>(), o.money, 0.01);
    EXPECT_NEAR(o.summary["levelMoney"].get<double>(), o.levelMoney, 0.01);
    // The run takes the course's length at the start speed, give or take the start.
    EXPECT_NEAR(o.summary["seconds"].get<double>(), 250.0 / 8.2, 1.0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) {
    Outcome first = Play(42);
    ASSERT_TRUE(first.finished);
    Outcome second = Play(42);
    EXPECT_EQ(first, second);
}

} // namespace

// The autoplay bot plays the test course in this process, headless, from the boot scene: it wins, and
// two runs with the same seed are the same run.
#include "app/Autoplay.h"

#include "content/Content.h"
#include "content/CourseBuilder.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "finale/EndGameController.h"
#include "finale/EndGameObstacle.h"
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
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

// What a finished level leaves behind, and what the bot leaves after it.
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
    bool finishEndReached = false;         // the finish wall has fired and laid the whole strip
    std::set<int> stripSlotsHit;           // strip obstacles the runner ran into, by their z in tenths
    std::set<int> stripSlotsTorn;          // those whose rope was torn
    // Once the bot has left the level:
    bool left = false;
    nlohmann::json summary;    // the bot's printed line
    int sceneAfter = -1;       // build index running then
    int currentLevelAfter = 0; // the progress record's level then
    nlohmann::json saved;      // the save file then

    bool operator==(const Outcome& o) const {
        return finished == o.finished && frame == o.frame && state == o.state && count == o.count &&
               money == o.money && levelMoney == o.levelMoney && multiplier == o.multiplier &&
               position == o.position && shellColours == o.shellColours &&
               finishEndReached == o.finishEndReached && stripSlotsHit == o.stripSlotsHit &&
               stripSlotsTorn == o.stripSlotsTorn && left == o.left && summary == o.summary &&
               sceneAfter == o.sceneAfter && currentLevelAfter == o.currentLevelAfter && saved == o.saved;
    }
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "{frame " << o.frame << ", state " << static_cast<int>(o.state) << ", count " << o.count
         << ", money " << o.money << ", level money " << o.levelMoney << ", at (" << o.position.x << ", "
         << o.position.y << ", " << o.position.z << "), " << o.shellColours.size() << " shells, "
         << o.summary.dump() << ", then scene " << o.sceneAfter << " level " << o.currentLevelAfter << "}";
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // the save file starts with a byte-order mark
    return nlohmann::json::parse(text, nullptr, false);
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

    bool _builtInCourse = false; // play the built-in course instead of the level file

    // A first launch in a fresh data directory: boots and lets the bot play one level. The level's end
    // is recorded when the bot has seen it; the rest once the bot has left the level and stopped the
    // program (or after maxFrames). duringRun is called before every frame while the runner runs.
    Outcome Play(uint64_t seed,
                 const std::function<void(PlayerController&, const AutoplayBot&)>& duringRun = {},
                 int maxFrames = 60 * 90, int level = 1) {
        static std::atomic<int> counter{0};
        auto dir = std::filesystem::temp_directory_path() /
                   ("shellstack-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        _dirs.push_back(dir);
        Application::SetPersistentDataPath(dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetProcess();
        UseBuiltInCourse(_builtInCourse);
        Random::InitState(seed);
        PersistData::Instance().CurrentLevel = level; // the boot scene opens this level's scene
        PersistData::Instance().LevelCounter = level;
        RegisterContent();
        SceneManager::LoadScene(0);

        Outcome outcome;
        testing::internal::CaptureStdout();
        {
            AutoplayBot bot(1);
            while (bot.levelsFinished() == 0 && outcome.frame < maxFrames) {
                if (duringRun && PlayerController::PlayerState == States::Run)
                    if (PlayerController* player = FindObjectOfType<PlayerController>())
                        duringRun(*player, bot);
                Engine::Step(1.0f / 60.0f);
                ++outcome.frame;
                RecordStrip(outcome);
            }
            outcome.finished = bot.levelsFinished() == 1;
            RecordLevelEnd(outcome);
            int extra = 0;
            while (!Application::quitRequested() && extra++ < 60 * 10)
                Engine::Step(1.0f / 60.0f);
            outcome.left = bot.levelsLeft() == 1;
        }
        std::string printed = testing::internal::GetCapturedStdout();
        if (!printed.empty()) outcome.summary = nlohmann::json::parse(printed, nullptr, false);
        outcome.sceneAfter = SceneManager::ActiveBuildIndex();
        outcome.currentLevelAfter = PersistData::Instance().CurrentLevel;
        outcome.saved = ReadJson(dir / "Persist Brevlon");
        return outcome;
    }

    // Strip obstacles live for a second after they are hit, so they are looked at every frame.
    static void RecordStrip(Outcome& outcome) {
        for (EndGameObstacle* obstacle : FindObjectsOfType<EndGameObstacle>()) {
            if (!obstacle->isHit()) continue;
            const int slot = static_cast<int>(std::lround(obstacle->transform()->position().z * 10.0f));
            outcome.stripSlotsHit.insert(slot);
            if (Rope* rope = obstacle->rope(); rope && rope->linkCount() > rope->elementCount())
                outcome.stripSlotsTorn.insert(slot);
        }
    }

    static void RecordLevelEnd(Outcome& outcome) {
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
        if (auto* wall = FindObjectOfType<EndGameController>())
            outcome.finishEndReached = wall->slotsCreated() == 51;
        if (LevelManager* level = LevelManager::Instance()) outcome.levelMoney = level->InGameMoney;
        outcome.money = PersistData::Instance().Money;
    }

    std::vector<std::filesystem::path> _dirs;
};

TEST_F(AutoplayTest, TheBotPlaysTheTestCourseThroughTheFinishWallAndWinsOnTheStrip) {
    Outcome o = Play(7);
    ASSERT_TRUE(o.finished) << "no level finished in " << o.frame << " frames";
    EXPECT_EQ(o.state, States::Finish);
    EXPECT_TRUE(o.finishEndReached) << "the finish wall (z 250) fired and the whole strip was laid";
    EXPECT_GT(o.position.z, 260.0f) << "the stack carried the runner onto the strip";
    EXPECT_LE(std::fabs(o.position.x), 2.75f);
    EXPECT_EQ(o.count, 0) << "the strip spent the stack";
    EXPECT_GT(o.money, 0.0f);
    EXPECT_GT(o.levelMoney, 1.0f);
    EXPECT_GT(o.multiplier, 1.0f) << "every floor tile passed raises it";

    ASSERT_TRUE(o.summary.is_object()) << o.summary.dump();
    EXPECT_EQ(o.summary["result"], "win");
    EXPECT_EQ(o.summary["level"], 1);
    EXPECT_EQ(o.summary["scene"], 2);
    EXPECT_EQ(o.summary["finalCount"], o.count);
    EXPECT_GE(o.summary["peakCount"].get<int>(), o.count);
    // The bot claims the wheel's amount through a rewarded ad (the network fills): more than the plain
    // winnings are paid on top.
    EXPECT_GT(o.summary["money"].get<double>(), o.money + o.levelMoney * o.multiplier + 0.01);
    EXPECT_NEAR(o.summary["levelMoney"].get<double>(), o.levelMoney, 0.01);
    EXPECT_NEAR(o.summary["finishMultiplier"].get<double>(), o.multiplier, 1e-3);
    // Measured when the stack ran out, before the last 2-unit push.
    EXPECT_NEAR(o.summary["stripDistance"].get<double>(), o.position.z - 250.0f, 2.1);
    EXPECT_GE(o.summary["cashMoney"].get<double>(), 0.0);
    // The stack was spent on numbered obstacles, and every one the runner ran into had its rope torn.
    EXPECT_GE(o.stripSlotsHit.size(), 3u);
    EXPECT_EQ(o.stripSlotsTorn, o.stripSlotsHit);
    // The course's length at the start speed, then the strip.
    EXPECT_GT(o.summary["seconds"].get<double>(), 250.0 / 8.2);
}

// The bot leaves a finished level as the level-end screen does, and only then stops: after a win the
// next level is open and saved, after a loss the same level starts again; the summary's money is the
// money in the save.
TEST_F(AutoplayTest, TheBotLeavesAFinishedLevelAsAPlayerWouldBeforeStopping) {
    struct Case {
        const char* name;
        bool lose; // knock more pieces off than the stack holds halfway along
        const char* result;
        int sceneAfter;
        int levelAfter;
    };
    const Case cases[] = {
        {"win", false, "win", 3, 2},
        {"loss", true, "lose", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool knocked = false;
        Outcome o = Play(7, [&](PlayerController& player, const AutoplayBot&) {
            if (!c.lose || knocked || player.transform()->position().z < 120.0f) return;
            knocked = true;
            auto* stack = player.GetComponent<PlayerStackController>();
            stack->TakeDamageEnemy(player.PlayerLevel + 1, false);
        });
        ASSERT_TRUE(o.finished);
        EXPECT_TRUE(o.left);
        EXPECT_TRUE(Application::quitRequested());
        ASSERT_TRUE(o.summary.is_object()) << o.summary.dump();
        EXPECT_EQ(o.summary["result"], c.result);
        EXPECT_EQ(o.summary["level"], 1);
        EXPECT_EQ(o.summary["nextLevel"], c.levelAfter);
        EXPECT_EQ(o.sceneAfter, c.sceneAfter);
        EXPECT_EQ(o.currentLevelAfter, c.levelAfter);
        ASSERT_TRUE(o.saved.is_object());
        EXPECT_EQ(o.saved["CurrentLevel"], c.levelAfter);
        EXPECT_EQ(o.saved["LastLevelIndex"], c.sceneAfter);
        EXPECT_NEAR(o.saved["Money"].get<double>(), o.summary["money"].get<double>(), 0.01);
        EXPECT_GT(o.saved["Money"].get<double>(), 0.0); // the coins taken before the end are kept
    }
}

// On level 5 a continue is offered when the stack runs out on the strip, and the runner holds until it
// is answered; with no screen to answer it the bot declines it, and the level is won.
TEST_F(AutoplayTest, TheBotDeclinesAContinueOfferNoScreenAnswers) {
    Outcome o = Play(7, {}, 60 * 120, 5);
    ASSERT_TRUE(o.finished) << "the level never ended";
    EXPECT_TRUE(o.left);
    ASSERT_TRUE(o.summary.is_object());
    EXPECT_EQ(o.summary["level"], 5);
    EXPECT_EQ(o.summary["result"], "win");
    EXPECT_EQ(o.summary["finalCount"], 0) << "the stack was used up on the strip";
    EXPECT_EQ(o.currentLevelAfter, 6);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) {
    Outcome first = Play(42);
    ASSERT_TRUE(first.finished);
    Outcome second = Play(42);
    EXPECT_EQ(first, second);
}

// The bot reads the course when a level loads and again only when objects are created: a coin put on
// the road in the middle of the run is seen and taken, and frames that create nothing read nothing.
TEST_F(AutoplayTest, TheBotSeesTheCourseChangeAndReadsItOnlyThen) {
    Ref<GameObject> coin;
    bool placed = false;
    float coinZ = 0.0f;
    bool coinLeftBehind = false; // still there once the runner has passed it
    int runFrames = 0, quietFrames = 0, readsOnQuietFrames = 0;
    // Objects made before the frame about to run and before the one before it: the bot looks at the
    // count as a frame begins, so a frame's read answers what happened since the last frame began.
    uint64_t createdAtLastStart = 0, createdAtStartBefore = 0;
    int readsBefore = -1;
    auto created = [] { return Object::LiveCount() + Object::DestroyedCount(); };
    _builtInCourse = true; // its stretch from z 6 to 18 is empty
    Outcome o = Play(7, [&](PlayerController& player, const AutoplayBot& bot) {
        if (readsBefore >= 0) {
            ++runFrames;
            if (createdAtLastStart == createdAtStartBefore) {
                ++quietFrames;
                readsOnQuietFrames += bot.courseReads() - readsBefore;
            }
        }
        // Nothing lies between z 6 and the first group at z 18; the runner keeps to the centre there.
        float z = player.transform()->position().z;
        if (!placed && z >= 6.0f) {
            placed = true;
            coinZ = z + 7.0f;
            coin = CourseBuilder::AddCoin(Vector3(2.5f, 0.0f, coinZ));
        }
        if (placed && z > coinZ + 2.0f && coin) coinLeftBehind = true;
        createdAtStartBefore = readsBefore >= 0 ? createdAtLastStart : created();
        createdAtLastStart = created();
        readsBefore = bot.courseReads();
    });
    ASSERT_TRUE(o.finished);
    ASSERT_TRUE(placed);
    EXPECT_FALSE(coinLeftBehind) << "the coin put at x 2.5 was not taken";
    EXPECT_GT(quietFrames, runFrames / 2) << "the run creates objects on most frames; the test shows nothing";
    EXPECT_EQ(readsOnQuietFrames, 0) << quietFrames << " quiet frames of " << runFrames;
}

} // namespace

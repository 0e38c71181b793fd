// The bot's look-ahead lane choice, on tiny courses built here: it steers round hazards (still and
// moving), fights the enemy its stack beats and leaves the one that would beat it, passes the gate it
// can pay for and runs beside the one it cannot — with drag input only, played headless to the finish.
#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "core/AdditiveManager.h"
#include "core/EconomyManager.h"
#include "core/GameManager.h"
#include "core/InputManager.h"
#include "core/RemoteController.h"
#include "course/EnemyController.h"
#include "course/ObstacleController.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "support/GameProcess.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

using namespace CourseElements;
using Type = ObstacleController::ObstacleType;
using Gate = SplineGateController::GateTypes;

constexpr float FinishZ = 120.0f;

struct LaneCase {
    const char* name;
    std::function<void()> elements; // what stands on the course, between the runner and the finish
    std::function<void(const nlohmann::json& summary)> check;
};

void PrintTo(const LaneCase& c, std::ostream* out) {
    *out << c.name;
}

// Two groups of five on the centre line first, so the runner carries ten pieces into what follows.
void TenPieces() {
    CourseBuilder::AddCollectableGroup(Vector3(0.0f, 0.0f, 10.0f), 5);
    CourseBuilder::AddCollectableGroup(Vector3(0.0f, 0.0f, 20.0f), 5);
}

const LaneCase Cases[] = {
    {"StillHazardsAcrossMostOfTheRoad",
     [] {
         TenPieces();
         // Only the left edge is open; the group behind the hazards lies there too.
         for (float x : {-0.6f, 0.6f, 1.8f})
             AddObstacle(Vector3(x, 0.0f, 45.0f), {Type::Stay, 0.0f, false, 2});
         CourseBuilder::AddCollectableGroup(Vector3(-2.2f, 0.0f, 58.0f), 4);
     },
     [](const nlohmann::json& s) {
         EXPECT_EQ(s["pieces"]["toHazards"], 0);
         EXPECT_EQ(s["peakCount"], 14) << "the group beyond the hazards is taken";
     }},
    {"SideToSideHazardsAreTimed",
     [] {
         TenPieces();
         for (float z : {45.0f, 60.0f, 75.0f})
             AddObstacle(Vector3(2.5f, 0.0f, z), {Type::MoveHorizontal, 0.0f, false, 1});
     },
     [](const nlohmann::json& s) {
         EXPECT_EQ(s["pieces"]["toHazards"], 0);
         EXPECT_EQ(s["finalCount"], 10);
     }},
    {"TheBeatableEnemyIsFoughtTheStrongerOneLeft",
     [] {
         TenPieces();
         AddEnemy(Vector3(-1.6f, 0.0f, 60.0f), 30);
         AddEnemy(Vector3(1.6f, 0.0f, 60.0f), 6);
     },
     [](const nlohmann::json& s) {
         EXPECT_EQ(s["pieces"]["fromEnemies"], 6);
         EXPECT_EQ(s["pieces"]["toEnemies"], 0);
     }},
    {"PiecesAheadMakeAnEnemyBeatable",
     [] {
         TenPieces();
         // Twelve is more than the ten carried, but the group on the way there makes it sixteen.
         CourseBuilder::AddCollectableGroup(Vector3(1.5f, 0.0f, 40.0f), 6);
         AddEnemy(Vector3(1.5f, 0.0f, 58.0f), 12);
     },
     [](const nlohmann::json& s) {
         EXPECT_EQ(s["pieces"]["fromEnemies"], 12);
         EXPECT_EQ(s["pieces"]["toEnemies"], 0);
     }},
    {"TheGateItCanPayIsPassedTheOtherRunBeside",
     [] {
         TenPieces();
         AddGate(45.0f, 40.0f, Gate::Money, 12.0f, -1.4f);
         AddGate(80.0f, 8.0f, Gate::Money, 12.0f, 1.4f);
     },
     [](const nlohmann::json& s) {
         EXPECT_EQ(s["gates"]["crashed"], 0);
         EXPECT_EQ(s["gates"]["passed"], 1);
         EXPECT_EQ(s["gates"]["costsMet"], 8.0);
     }},
};

class AutoplayLaneChoiceTest : public ::testing::TestWithParam<LaneCase> {
protected:
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    nlohmann::json Play(const LaneCase& c) {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-lanes-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        ResetGameProcess();
        Random::InitState(5);
        RegisterContent();
        SceneManager::AddScene("Lane Choice", [&c](Scene& scene) {
            GameObject::New("GameManager", scene)->AddComponent<GameManager>();
            GameObject::New("RemoteController", scene)->AddComponent<RemoteController>();
            GameObject::New("EconomyManager", scene)->AddComponent<EconomyManager>();
            GameObject::New("InputManager", scene)->AddComponent<InputManager>();
            GameObject::New("AdditiveManager", scene)->AddComponent<AdditiveManager>();
            CourseBuilder::AddLevelManagers();
            GameObject* runner = CourseBuilder::AddRunner();
            CourseBuilder::AddRoad(-10.0f, FinishZ + 20.0f);
            c.elements();
            CourseBuilder::AddFinishEnd(FinishZ);
            CourseBuilder::AddCameraAndLight(runner);
        });
        SceneManager::LoadScene("Lane Choice");

        testing::internal::CaptureStdout();
        {
            AutoplayBot bot(1);
            int frames = 0;
            while (!Application::quitRequested() && frames++ < 60 * 60)
                Engine::Step(1.0f / 60.0f);
        }
        std::string printed = testing::internal::GetCapturedStdout();
        return nlohmann::json::parse(printed, nullptr, false);
    }

    std::filesystem::path _dir;
};

TEST_P(AutoplayLaneChoiceTest, ChoosesItsLane) {
    nlohmann::json summary = Play(GetParam());
    ASSERT_TRUE(summary.is_object()) << "the bot never left the level";
    SCOPED_TRACE(summary.dump());
    EXPECT_EQ(summary["result"], "win");
    GetParam().check(summary);
}

INSTANTIATE_TEST_SUITE_P(Courses, AutoplayLaneChoiceTest, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace

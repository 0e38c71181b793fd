// One frame of a busy course: 30 enemy runners (20 pieces each) walking ahead of the running runner and
// 30 moving obstacles in every pattern (side to side, up and down, ground to up, swinging axes, turning
// bars) with their repeating timers and tweens running — everything a frame does but drawing.
// Goal: under 1 ms per frame on one core.
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/GameAssets.h"
#include "core/EventManager.h"
#include "core/RemoteController.h"
#include "course/EnemyController.h"
#include "course/ObstacleController.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {
constexpr int Enemies = 30;
constexpr int Obstacles = 30;
constexpr int EnemyLevel = 20;
constexpr float Frame = 1.0f / 60.0f;
// The runner keeps pace with the enemies (2 units per second), so they stay within their 40 units.
constexpr float RunnerSpeed = 2.0f;

double g_bestUs = 0.0;
size_t g_tweens = 0;

void BuildBusyCourse(Scene&) {
    using Type = ObstacleController::ObstacleType;
    GameObject::New("RemoteController")->AddComponent<RemoteController>();
    CourseBuilder::AddLevelManagers();
    CourseBuilder::AddRunner(Vector3(-2.7f, 0.0f, 0.0f));
    CourseBuilder::AddRoad(-10.0f, 4000.0f);
    // Three files of ten within the 40 units, spaced like a course spaces them (apart, not touching).
    for (int i = 0; i < Enemies; ++i)
        CourseElements::AddEnemy(
            Vector3(-0.6f + 1.9f * static_cast<float>(i % 3), 0.0f, 4.0f + 3.5f * static_cast<float>(i / 3)),
            EnemyLevel);
    // Far ahead: moving, never met during the run.
    const Type patterns[] = {Type::MoveHorizontal, Type::Vertical, Type::GroundToUp, Type::AxObstacle,
                             Type::RotateLab};
    for (int i = 0; i < Obstacles; ++i) {
        const Type type = patterns[i % 5];
        CourseElements::AddObstacle(Vector3(2.3f, 0.0f, 3000.0f + 4.0f * static_cast<float>(i)),
                                    {type, 0.1f * static_cast<float>(i % 3), false, 1});
    }
}

void BM_BusyCourseFrame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("shellstack-bench-course-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir);
    Engine::Reset();
    EventManager::ClearAll();
    GameAssets::Register();
    Random::InitState(1);
    SceneManager::AddScene("Busy Course", BuildBusyCourse);
    SceneManager::LoadScene("Busy Course");
    SceneManager::ProcessPendingLoads();
    Engine::Step(Frame); // everything starts: stacks are built and shaped
    EventManager::OnGameStart.Invoke();
    FindObjectOfType<PlayerMovementController>()->_speed = RunnerSpeed;
    for (int i = 0; i < 120; ++i)
        Engine::Step(Frame); // every pattern under way

    long frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Engine::Step(Frame);
        ++frames;
    }
    const double us = 1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(frames);
    if (g_bestUs == 0.0 || us < g_bestUs) g_bestUs = us;
    g_tweens = Tweens::ActiveCount();

    int walking = 0, dead = 0;
    for (EnemyController* e : FindObjectsOfType<EnemyController>())
        dead += e->isDead() ? 1 : 0;
    walking = static_cast<int>(FindObjectsOfType<EnemyController>().size()) - dead;
    state.counters["enemies alive"] = walking;
    state.counters["tweens"] = static_cast<double>(g_tweens);
    if (PlayerController::PlayerState != PlayerController::PlayerStates::Run)
        state.SkipWithError("the runner stopped running");
    Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
} // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < 3; ++round)
        benchmark::RegisterBenchmark("BM_BusyCourseFrame", BM_BusyCourseFrame)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d enemies of %d pieces and %d moving obstacles, one frame without drawing (best run):\n",
                Enemies, EnemyLevel, Obstacles);
    std::printf("  %.1f us per frame, %zu tweens alive (goal: < 1000 us on one core)\n", g_bestUs, g_tweens);
    return 0;
}

// The heaviest stack moment: a beaten enemy with 100 (and 200) pieces merged into a runner carrying 100
// shells at a count of 100. Every enemy piece pushes an inner shell out; the stack is reshaped once for
// the whole merge, each shell's tweens replaying the steps one reshaping per piece would have taken, so
// the frame should cost about twice as much for twice the pieces. Measured: game-code time of the frame that
// does the merge, PlayerController::CheckMerge plus the Engine::Step that follows (no renderer). Each
// iteration builds a fresh level outside the timed region. Goal: at most 2 ms on one core, 200 pieces within
// 2x of 100.
#include "content/CourseBuilder.h"
#include "content/GameAssets.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "course/Collectable.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
constexpr float Frame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

struct MergeScene {
    PlayerController* player = nullptr;
    Transform* enemy = nullptr;
};

// A level with the managers and the runner, 100 shells at rest and an enemy holder of `enemyPieces`.
MergeScene BuildScene(int shells, int enemyPieces) {
    Engine::Reset();
    EventManager::ClearAll();
    PersistData::ResetInstance();
    ProcessReset::ResetAll();
    Random::InitState(7);
    GameObject* runner = nullptr;
    SceneManager::AddScene("Merge Bench", [&](Scene&) {
        CourseBuilder::AddLevelManagers();
        runner = CourseBuilder::AddRunner();
    });
    SceneManager::LoadScene("Merge Bench");
    SceneManager::ProcessPendingLoads();
    Engine::Step(Frame);
    LevelManager::Instance()->SpawnCollectable(shells);
    for (int i = 0; i < 60; ++i)
        Engine::Step(Frame); // every reshaping and the pen tip at rest

    GameObject* holder = GameObject::New("EnemyStackHolder");
    holder->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    for (int i = 0; i < enemyPieces; ++i) {
        GameObject* piece = Instantiate(GameAssets::StackPiece(), holder->transform());
        if (Component* c = piece->GetComponent<Collectable>()) Destroy(c);
    }
    Engine::Step(Frame); // the pieces' own start-up frame stays outside the measure
    return {runner->GetComponent<PlayerController>(), holder->transform()};
}

void RunMerge(benchmark::State& state, int shells, int enemyPieces) {
    double mergeSeconds = 0.0, stepSeconds = 0.0;
    for (auto _ : state) {
        MergeScene scene = BuildScene(shells, enemyPieces);
        auto t0 = Clock::now();
        scene.player->CheckMerge(scene.enemy, true);
        auto t1 = Clock::now();
        Engine::Step(Frame);
        auto t2 = Clock::now();
        benchmark::ClobberMemory();
        double merge = std::chrono::duration<double>(t1 - t0).count();
        double step = std::chrono::duration<double>(t2 - t1).count();
        mergeSeconds += merge;
        stepSeconds += step;
        state.SetIterationTime(merge + step);
        if (scene.player->PlayerLevel != shells + enemyPieces) state.SkipWithError("the merge did not count");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["CheckMerge_us"] = mergeSeconds / n * 1e6;
    state.counters["Step_us"] = stepSeconds / n * 1e6;
}

void BM_Merge100Into100(benchmark::State& state) {
    RunMerge(state, 100, 100);
}
// Twice the pieces: with one reshape per merge the frame should cost about twice as much, not more.
void BM_Merge200Into100(benchmark::State& state) {
    RunMerge(state, 100, 200);
}
// A typical fight for comparison: 20 pieces into 30 shells.
void BM_Merge20Into30(benchmark::State& state) {
    RunMerge(state, 30, 20);
}

struct Environment {
    Environment() {
        dir =
            std::filesystem::temp_directory_path() / ("shellstack-bench-merge-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir);
        GameAssets::Register();
    }
    ~Environment() {
        Engine::Reset();
        PlayerPrefs::Close();
        Services::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};
} // namespace

BENCHMARK(BM_Merge100Into100)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Merge200Into100)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Merge20Into30)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    Environment environment;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

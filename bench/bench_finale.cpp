// The heaviest strip frame: the runner hits a numbered obstacle (its rope goes live and is cut, its
// burst starts, the stack shrinks) while 50 ropes are live, and in the same frame a cash pile is blown
// apart. "Ours" is the whole game frame (one Engine::Step of 0.02 s, exactly one physics step, no
// renderer) in a real level: managers, runner, the finish wall and its 51-slot strip, the camera rig.
// "Raw" steps the same 50 ropes (14 elements, pinned at both ends, node mass 0.1, damping 0.1, 6
// iterations, every other one torn) in a bare Bullet soft-body world for one physics step.
// Goal: ours under 2 ms on one core; raw shows what the ropes alone cost.
#include "content/CameraRigBuilder.h"
#include "content/CourseBuilder.h"
#include "content/FinishWallBuilder.h"
#include "content/GameAssets.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "finale/EndGameObstacle.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr float Frame = 1.0f / 60.0f;
constexpr float PhysicsFrame = 0.02f; // one fixed step
constexpr int LiveRopes = 50;
constexpr float WallZ = 20.0f;
// Where the fresh obstacle and pile of each hit stand: beyond the strip's last slot, on a road of its own.
constexpr float HitZ = WallZ + 720.0f;

double g_oursUs = 0.0, g_rawUs = 0.0;

struct StripScene {
    PlayerController* player = nullptr;
    EndGameController* wall = nullptr;
};

StripScene BuildScene() {
    Engine::Reset();
    EventManager::ClearAll();
    PersistData::ResetInstance();
    ProcessReset::ResetAll();
    Random::InitState(7);
    StripScene scene;
    SceneManager::AddScene("Strip Bench", [&](Scene&) {
        CourseBuilder::AddLevelManagers();
        GameObject* runner = CourseBuilder::AddRunner();
        CourseBuilder::AddRoad(-10.0f, WallZ + 10.0f);
        CourseBuilder::AddRoad(HitZ - 20.0f, 100.0f);
        scene.wall = FinishWallBuilder::AddFinishWall(WallZ, runner)->GetComponent<EndGameController>();
        CameraRigBuilder::AddCameraRig(runner);
        scene.player = runner->GetComponent<PlayerController>();
    });
    SceneManager::LoadScene("Strip Bench");
    SceneManager::ProcessPendingLoads();
    Engine::Step(Frame);
    LevelManager::Instance()->SpawnCollectable(100);
    for (int i = 0; i < 30; ++i)
        Engine::Step(Frame);
    EventManager::OnGameStart.Invoke();
    while (PlayerController::PlayerState != PlayerController::PlayerStates::OnFinishWall)
        Engine::Step(Frame);
    for (int i = 0; i < 60; ++i)
        Engine::Step(Frame);                                                   // the whole strip is laid
    scene.player->GetComponent<PlayerMovementController>()->SetEnabled(false); // the bench moves the runner
    // Fifty live ropes: the strip's 46 and four more slots, every other one torn.
    for (int k = 0; k < LiveRopes - 46; ++k)
        Instantiate(FinishWallBuilder::ObstacleSlot(), Vector3(0.0f, 0.0f, WallZ + 690.0f - 13.0f * k),
                    QuaternionIdentity(), scene.wall->transform());
    for (int i = 0; i < 3; ++i)
        Engine::Step(Frame);
    int k = 0;
    for (EndGameObstacle* o : scene.wall->GetComponentsInChildren<EndGameObstacle>()) {
        o->ropeSolver()->SetEnabled(true);
        o->ropeUpdater()->SetEnabled(true);
        o->ropeSolver()->SetDamping(0.1f);
        o->ropeSolver()->ApplySettings();
        if (k++ % 2 == 0) o->ropeCutter()->CutAt(-3.0f + 0.12f * static_cast<float>(k));
    }
    for (int i = 0; i < 30; ++i)
        Engine::Step(Frame);
    return scene;
}

void BM_StripHitFrame(benchmark::State& state) {
    StripScene scene = BuildScene();
    Transform* runner = scene.player->transform();
    double total = 0.0;
    long hits = 0;
    for (auto _ : state) {
        // Untimed: a fresh obstacle (numbered 5) and pile in front of the runner, past their first frames.
        auto* obstacle = Instantiate(FinishWallBuilder::ObstacleSlot(), Vector3(0.0f, 0.0f, HitZ),
                                     QuaternionIdentity(), scene.wall->transform())
                             ->GetComponentInChildren<EndGameObstacle>();
        obstacle->ObstacleNumber = 5;
        auto* pile = Instantiate(FinishWallBuilder::CashPile(), Vector3(0.0f, 1.0f, HitZ + 0.3f),
                                 QuaternionIdentity(), scene.wall->transform())
                         ->GetComponent<EndGameCashController>();
        runner->SetPosition(Vector3(0.0f, 0.0f, HitZ - 1.0f));
        if (scene.player->PlayerLevel < 20) scene.player->PlayerLevel += 100;
        for (int i = 0; i < 3; ++i)
            Engine::Step(PhysicsFrame);
        runner->SetPosition(Vector3(0.0f, 0.0f, HitZ));

        auto t0 = Clock::now();
        Engine::Step(PhysicsFrame);
        auto t1 = Clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++hits;
        if (!obstacle->isHit() || !pile->isHit())
            state.SkipWithError("the runner missed the obstacle or the pile");
        // Untimed: clear the stage for the next hit.
        Destroy(obstacle->transform()->parent()->gameObject());
        Destroy(pile->gameObject());
        runner->SetPosition(Vector3(0.0f, 0.0f, HitZ - 30.0f));
        Engine::Step(PhysicsFrame);
    }
    if (hits > 0 && (g_oursUs == 0.0 || 1e6 * total / double(hits) < g_oursUs))
        g_oursUs = 1e6 * total / double(hits);
}

void BM_RawBulletRopes(benchmark::State& state) {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_gravity = btVector3(0, -9.81f, 0);
    info.m_sparsesdf.Initialize();
    std::vector<std::unique_ptr<btSoftBody>> ropes;
    for (int r = 0; r < LiveRopes; ++r) {
        const float z = 10.0f + 13.0f * static_cast<float>(r);
        btSoftBody* rope =
            btSoftBodyHelpers::CreateRope(info, btVector3(-3.7f, 3.6f, z), btVector3(3.7f, 3.6f, z), 13, 3);
        for (int i = 1; i < rope->m_nodes.size() - 1; ++i)
            rope->setMass(i, 0.1f);
        rope->m_materials[0]->m_kLST = 1.0f;
        rope->m_cfg.kDP = 0.1f;
        rope->m_cfg.piterations = 6;
        rope->updateLinkConstants();
        if (r % 2 == 0) {
            int link = (r / 2) % 13;
            rope->cutLink(link, link + 1, 0.5f);
            for (int i = 0; i < rope->m_nodes.size(); ++i)
                if (rope->m_nodes[i].m_im > 0.0f) rope->setMass(i, 0.1f);
        }
        world.addSoftBody(rope);
        ropes.emplace_back(rope);
    }
    for (int i = 0; i < 30; ++i)
        world.stepSimulation(PhysicsFrame, 0, PhysicsFrame);
    long steps = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        world.stepSimulation(PhysicsFrame, 0, PhysicsFrame);
        ++steps;
    }
    double us = 1e6 * std::chrono::duration<double>(Clock::now() - start).count() / double(steps);
    if (g_rawUs == 0.0 || us < g_rawUs) g_rawUs = us;
    for (auto& rope : ropes)
        world.removeSoftBody(rope.get());
}

struct Environment {
    Environment() {
        dir = std::filesystem::temp_directory_path() /
              ("shellstack-bench-finale-" + std::to_string(::getpid()));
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

int main(int argc, char** argv) {
    Environment environment;
    // Each side runs three times, alternating, and keeps its best run.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_RawBulletRopes", BM_RawBulletRopes)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3);
        benchmark::RegisterBenchmark("BM_StripHitFrame", BM_StripHitFrame)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(60);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_oursUs > 0.0 && g_rawUs > 0.0) {
        std::printf(
            "\nThe heaviest strip frame (obstacle hit + cash pile burst, %d live ropes), best run of each:\n",
            LiveRopes);
        std::printf("  ours, whole game frame %.0f us (goal: < 2000 us); raw Bullet, the same ropes, one "
                    "step %.0f us\n",
                    g_oursUs, g_rawUs);
    }
    return 0;
}

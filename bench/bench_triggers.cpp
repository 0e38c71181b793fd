// Trigger detection per physics step: one kinematic capsule runs along a row of 500 static box triggers.
// "Ours" is the runtime's Physics system driven by the engine's frame (push moved Transforms, one fixed
// step, overlaps from the contact manifolds diffed against the last step, OnTriggerEnter/Exit delivered).
// "Raw" drives Bullet directly with the same world set-up (sleeping statics, no forced box updates, an
// optimised tree, the same overlap filter) and reads the same overlaps from the contact manifolds.
// Goals: ours at most 1.5x raw, and under 50 us per step.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int TriggerCount = 500;
constexpr float Spacing = 2.0f;       // triggers 1 unit deep with 1-unit gaps
constexpr float StepDistance = 0.15f; // the runner's move per physics step (7.5 units/s)
constexpr float Step = 0.02f;
constexpr float RowLength = TriggerCount * Spacing;

struct Result {
    double usPerStep = 0;
    double entersPerThousandSteps = 0;
};
Result g_ours, g_raw;

void Keep(Result& best, double usPerStep, double enters, double steps) {
    if (best.usPerStep == 0 || usPerStep < best.usPerStep) best = {usPerStep, 1000.0 * enters / steps};
}

float RunnerZ(long step) {
    return -2.0f + std::fmod(step * StepDistance, RowLength + 2.0f);
}

// ---- ours ----

long g_enters = 0;
class EnterCounter : public Behaviour {
protected:
    void OnTriggerEnter(Collider&) override { g_enters++; }
};

void BM_Ours(benchmark::State& state) {
    Engine::Reset();
    SceneManager::CreateScene("Bench");
    for (int i = 0; i < TriggerCount; ++i) {
        GameObject* go = GameObject::New("Trigger");
        go->transform()->SetPosition({0, 0, i * Spacing});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({2, 1, 1});
        box->SetIsTrigger(true);
        go->AddComponent<EnterCounter>();
    }
    GameObject* runner = GameObject::New("Runner");
    runner->SetLayer(8);
    runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.2f);
    Engine::Step(Step); // first frame: starts, the static tree is optimised
    g_enters = 0;
    long step = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runner->transform()->SetPosition({0, 0, RunnerZ(step++)});
        Engine::Step(Step); // exactly one fixed step
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Keep(g_ours, 1e6 * seconds / double(step), double(g_enters), double(step));
    state.counters["enters/1000 steps"] = 1000.0 * double(g_enters) / double(step);
    Engine::Reset();
}

// ---- raw Bullet ----

// The same rule the runtime uses: static objects never pair with each other.
struct NoStaticPairs final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticObject() && b->isStaticObject());
    }
};

void BM_RawBullet(benchmark::State& state) {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    NoStaticPairs filter;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getWorldInfo().m_sparsesdf.Initialize();

    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    for (int i = 0; i < TriggerCount; ++i) {
        boxes.push_back(std::make_unique<btBoxShape>(btVector3(1.0f, 0.5f, 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(boxes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, i * Spacing)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get(), -1, -1);
        o->forceActivationState(ISLAND_SLEEPING);
        triggers.push_back(std::move(o));
    }
    broadphase.optimize();

    btCapsuleShapeZ capsule(0.3f, 0.6f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &capsule);
    btRigidBody runner(info);
    runner.setCollisionFlags((runner.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    runner.forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&runner, -1, -1);

    std::vector<std::pair<const void*, const void*>> now, before;
    long enters = 0, step = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        runner.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, RunnerZ(step++))));
        world.stepSimulation(Step, 0, Step);
        now.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject *a = m->getBody0(), *b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            bool touching = false;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k)
                touching = m->getContactPoint(k).getDistance() <= 0;
            if (touching) now.emplace_back(std::min<const void*>(a, b), std::max<const void*>(a, b));
        }
        std::sort(now.begin(), now.end());
        for (const auto& p : now)
            enters += !std::binary_search(before.begin(), before.end(), p);
        now.swap(before);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Keep(g_raw, 1e6 * seconds / double(step), double(enters), double(step));
    state.counters["enters/1000 steps"] = 1000.0 * double(enters) / double(step);
    world.removeRigidBody(&runner);
    for (auto& o : triggers)
        world.removeCollisionObject(o.get());
}
} // namespace

int main(int argc, char** argv) {
    // Pairs run one after the other, three times over, and each side keeps its best run: a busy machine
    // then slows both sides alike instead of whichever happened to run during the busy spell.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_RawBullet", BM_RawBullet)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.5);
        benchmark::RegisterBenchmark("BM_Ours", BM_Ours)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours.usPerStep > 0 && g_raw.usPerStep > 0) {
        double ratio = g_ours.usPerStep / g_raw.usPerStep;
        std::printf("\n%d static triggers, one kinematic capsule, per physics step (best run of each):\n",
                    TriggerCount);
        std::printf("  raw Bullet %.2f us, ours %.2f us, ours/raw %.2fx (goal: <= 1.5x and < 50 us)\n",
                    g_raw.usPerStep, g_ours.usPerStep, ratio);
        std::printf("  enters per 1000 steps: raw %.1f, ours %.1f (should agree)\n",
                    g_raw.entersPerThousandSteps, g_ours.entersPerThousandSteps);
    }
    return 0;
}

/*
 * Runs a particle system through the engine loop and checks how many particles live, where they
 * are and when the effect ends. Make builds a system that is set up but idle; a test then starts
 * it with Play, or places particles directly with Emit, and Steps moves the engine on by sixtieths
 * of a second. Settings go in before Play or Emit, since particles take their start values as they
 * are born. Random start values trace back to the game's stream, which SetUp seeds, or to a seed
 * fixed on the system itself.
 */
#include "platform/graphics/ParticleSystem.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/ParticleSystemRenderer.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {
// Sixty steps make one second, so the expected counts below are rate * frames / 60.
constexpr float Frame = 1.0f / 60;

// Engine, scene and random stream are global, so they are reset around each test; a system left
// over would go on emitting during the next test's steps.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Random::InitState(42);
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // A system on a new object, not playing yet: long-lived particles, only what each test enables.
    ParticleSystem* Make(float rate, bool looping = true, float duration = 5.0f) {
        GameObject* go = GameObject::New("Effect");
        // The object stays inactive while it is set up: play on awake is on by default, so a
        // component added to an active object could start before its settings are in place.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main().playOnAwake = false;
        ps->main().looping = looping;
        ps->main().duration = duration;
        // Far longer than any test runs, so with this default no particle dies and the live count
        // equals the number emitted.
        ps->main().startLifetime = 100.0f;
        ps->emission().rateOverTime = rate;
        go->SetActive(true);
        return ps;
    }

    // Each step advances unscaled time by one frame; what the particles see of it still depends on
    // the time scale.
    static void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(Frame);
    }
};
} // namespace

TEST_F(ParticleSystemTest, RateOverTimeEmitsRateTimesElapsedTime) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Fractions carry over from frame to frame, so low rates emit exactly on time too.
    const Case cases[] = {{60, 60, 60}, {10, 60, 10},   {10, 120, 20}, {1, 59, 0},
                          {1, 61, 1},   {600, 30, 300}, {0, 60, 0}};
    // A rate of 1 shows the carried fraction: 59 frames make 0.98 of a particle, so none is out
    // yet, and 61 frames make 1.02, so exactly one is.
    for (const Case& c : cases) {
        auto* ps = Make(c.rate);
        ps->Play();
        Steps(c.frames);
        // At 600 a second ten particles fall due per frame, and rounding in the summed time can
        // shift one over the last frame's edge, so only counts above 100 get a tolerance of 1.
        EXPECT_NEAR(ps->particleCount(), c.expected, c.expected > 100 ? 1 : 0)
            << c.rate << " for " << c.frames;
        // Destroy only marks the object; without the flush the old system would still be there
        // when the next case starts.
        Destroy(ps->gameObject());
        Engine::FlushDestroyed();
    }
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAtTheirTime) {
    auto* ps = Make(0, true, 1.0f);
    // The fields are time, count, cycles and interval. The last burst gives 2 particles at 0.80,
    // 0.85 and 0.90 s, 6 in all, which takes the count from 8 to 14.
    ps->emission().bursts = {{0.0f, 5}, {0.5f, 3}, {0.8f, 2, 3, 0.05f}};
    ps->Play();
    Steps(1);
    EXPECT_EQ(ps->particleCount(), 5); // the burst at time 0 fires in the first frame
    Steps(27);                         // to 0.47 s
    EXPECT_EQ(ps->particleCount(), 5);
    Steps(4); // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 8);
    Steps(27); // to 0.98 s: through the three cycles of the last burst
    EXPECT_EQ(ps->particleCount(), 14);
    // 61 frames make 1.017 s, just past the 1 s duration. Nothing has died, so the count is 14 +
    // 5.
    Steps(2); // the loop starts over and the burst at 0 fires again
    EXPECT_EQ(ps->particleCount(), 19);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDurationAndFinishesWhenItsParticlesDie) {
    auto* ps = Make(30, false, 1.0f);
    ps->main().startLifetime = 0.5f;
    ps->Play();
    Steps(60);
    EXPECT_FALSE(ps->isEmitting());
    // A system that reaches its own end still counts as playing while particles are alive, unlike
    // one halted by Stop, which reports false at once.
    EXPECT_TRUE(ps->isPlaying());
    int left = ps->particleCount();
    EXPECT_GT(left, 0);
    // 30 a second times 0.5 s of life leaves about 15 alive; the limit of 16 allows for one on the
    // edge.
    EXPECT_LE(left, 16);
    // 31 frames are 0.517 s, just over the 0.5 s lifetime of the youngest particle.
    Steps(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    Steps(60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopHaltsEmissionAndLetsParticlesLiveOutTheirLives) {
    auto* ps = Make(60);
    ps->main().startLifetime = 1.0f;
    ps->Play();
    Steps(30);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    int count = ps->particleCount();
    EXPECT_EQ(count, 30);
    Steps(10);
    EXPECT_EQ(ps->particleCount(), count);
    // 10 + 50 frames after the stop make the full second that the youngest particle has to live.
    Steps(50); // the last one emitted reaches its 1 s lifetime
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Steps(30);
    EXPECT_EQ(ps->particleCount(), 30); // a new play counts from zero again
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearEmptiesButKeepsPlaying) {
    auto* ps = Make(60);
    ps->Play();
    Steps(30);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // Emission was not interrupted, so half a second brings 30 new particles without another Play.
    Steps(30);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationClears) {
    GameObject* go = GameObject::New("Effect");
    go->SetActive(false);
    // Built by hand instead of with Make, because Make turns play on awake off and this test
    // relies on its default.
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission().rateOverTime = 60;
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Steps(10);
    EXPECT_EQ(ps->particleCount(), 10);
    go->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLiveCount) {
    auto* ps = Make(600);
    ps->main().maxParticles = 25;
    ps->Play();
    Steps(60);
    EXPECT_EQ(ps->particleCount(), 25);
    // The cap holds for particles emitted by hand as well as for those from the rate, so a full
    // system ignores the request.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, EmissionRunsOnScaledTime) {
    auto* ps = Make(60);
    ps->Play();
    Time::SetTimeScale(0.0f);
    Steps(60);
    EXPECT_EQ(ps->particleCount(), 0);
    Time::SetTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of scaled time, which gives 30 particles at 60 a second.
    Steps(60);
    EXPECT_EQ(ps->particleCount(), 30);
    // The time scale is set by a static call and does not belong to this system, so it is put back
    // by hand.
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, ParticlesStartWithTheMainSettingsAndMoveUnderGravity) {
    auto* ps = Make(0);
    ps->main().startColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    ps->main().startSize = 0.3f;
    ps->main().startSpeed = 2.0f;
    ps->main().gravityModifier = 1.0f;
    ps->shape().enabled = false; // straight along local +z from the origin
    // Emit needs no Play, and the particle is simulated by the steps below although the system was
    // never started.
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_EQ(p.startColor, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-5f);
    Steps(60);
    // Fetched again after the steps, so the check does not depend on the earlier reference still
    // pointing at live storage.
    const auto& later = ps->particles()[0];
    EXPECT_NEAR(later.position.z, 2.0f, 1e-3f);
    // Explicit Euler over 60 steps of 1/60 s: y = -g * dt² * (1 + 2 + ... + 60).
    EXPECT_NEAR(later.position.y, -ParticleSystem::Gravity * Frame * Frame * 1830.0f, 1e-3f);
    EXPECT_NEAR(later.age, 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    auto* ps = Make(0);
    ps->main().startSpeed = 1.0f;
    auto& shape = ps->shape();

    shape.type = ParticleSystem::ShapeModule::Type::Sphere;
    shape.radius = 2.0f;
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
        // Close to the centre the direction is too poorly defined to normalise, so those particles
        // are skipped.
        if (glm::length(p.position) > 1e-3f) {
            EXPECT_NEAR(glm::dot(glm::normalize(p.position), p.velocity), 1.0f, 1e-4f); // outwards
        }
    }
    // Particles of the previous shape would fail the next shape's limits, so each block starts
    // empty.
    ps->Clear();

    shape.type = ParticleSystem::ShapeModule::Type::Cone;
    shape.radius = 1.0f;
    shape.angle = 30.0f;
    ps->Emit(200);
    float cosLimit = std::cos(30.0f * Mathf::Deg2Rad);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
        EXPECT_LE(glm::length(Vector2(p.position)), 1.0f + 1e-5f);
        // With a speed of 1, velocity.z is the cosine of the angle to +z, so 30 degrees off the
        // axis gives 0.866 as the smallest value.
        EXPECT_GE(p.velocity.z, cosLimit - 1e-4f); // within the cone around +z
    }
    ps->Clear();

    shape.type = ParticleSystem::ShapeModule::Type::Box;
    // The sizes are full edge lengths centred on the origin, so the limits below are the halves 1,
    // 2 and 3.
    shape.boxSize = Vector3(2, 4, 6);
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(std::abs(p.position.x), 1.0f);
        EXPECT_LE(std::abs(p.position.y), 2.0f);
        EXPECT_LE(std::abs(p.position.z), 3.0f);
        EXPECT_EQ(p.velocity, Vec3::forward);
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    auto* local = Make(0);
    auto* world = Make(0);
    world->main().simulationSpace = ParticleSystem::SimulationSpace::World;
    for (auto* ps : {local, world}) {
        ps->main().startSpeed = 0.0f;
        ps->shape().enabled = false;
        // The object moves between emission and check with no step in between, so the two results
        // differ only in how WorldPosition treats the stored position.
        ps->gameObject()->transform()->SetPosition({5, 0, 0});
        ps->Emit(1);
        ps->gameObject()->transform()->SetPosition({-5, 0, 0});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vector3(-5, 0, 0));
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vector3(5, 0, 0));
}

TEST_F(ParticleSystemTest, SameGameSeedGivesTheSameParticles) {
    auto run = [this](uint64_t seed) {
        // Seeded before the system is made, so whatever the system draws from the game's stream is
        // the same in both runs.
        Random::InitState(seed);
        auto* ps = Make(30);
        ps->main().startSpeed = ParticleSystem::MinMax(1.0f, 4.0f);
        ps->shape().type = ParticleSystem::ShapeModule::Type::Sphere;
        ps->Play();
        Steps(20);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles())
            out.push_back(p.position);
        Destroy(ps->gameObject());
        Engine::FlushDestroyed();
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    // Guards the comparison below, which two empty lists would pass. 30 a second for 20 frames
    // gives 10.
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, StopActionRunsWhenAStoppedOrEndedEffectHasNoParticlesLeft) {
    auto* ended = Make(0, false, 0.1f);
    ended->main().startLifetime = 0.2f;
    ended->main().stopAction = ParticleSystem::StopAction::Destroy;
    ended->emission().bursts = {{0.0f, 4}};
    // A Ref turns false once its object is destroyed, so it can be tested when the plain pointer
    // may no longer be used.
    Ref<GameObject> endedObject(ended->gameObject());
    ended->Play();

    auto* stopped = Make(60);
    stopped->main().startLifetime = 0.2f;
    stopped->main().stopAction = ParticleSystem::StopAction::Disable;
    stopped->Play();

    auto* switchedOff = Make(60);
    switchedOff->main().stopAction = ParticleSystem::StopAction::Destroy;
    Ref<GameObject> switchedOffObject(switchedOff->gameObject());
    switchedOff->Play();

    Steps(1);
    EXPECT_EQ(ended->particleCount(), 4);
    Steps(5);
    stopped->Stop();
    switchedOff->gameObject()->SetActive(false);
    // Twelve frames have now passed. A particle emitted in frame 6 lives 0.2 s, or 12 frames, so
    // it lasts until about frame 18; the ten steps after this go beyond that.
    Steps(6);
    EXPECT_TRUE(stopped->gameObject()->activeSelf()); // its particles are still alive
    Steps(10);
    EXPECT_FALSE(endedObject);
    EXPECT_FALSE(stopped->gameObject()->activeSelf());
    EXPECT_TRUE(switchedOffObject); // deactivated from outside: no stop action
}

TEST_F(ParticleSystemTest, OverLifetimeModulesBlendColourAndSize) {
    auto* ps = Make(0);
    ps->main().startLifetime = 1.0f;
    ps->main().startSize = 2.0f;
    ps->colorOverLifetime() = {true, Color::White(), Color(1, 1, 1, 0)};
    // The factors run from 1 to 0 and multiply the start size: at half the lifetime 2 * 0.5 = 1.
    ps->sizeOverLifetime() = {true, 1.0f, 0.0f};
    ps->Emit(1);
    Steps(30);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->particles()[0].size, 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, RendererFindsItsSystemAndBoundsCoverTheParticles) {
    auto* ps = Make(0);
    auto* r = ps->gameObject()->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->particleSystem(), ps);
    ps->main().startSize = 1.0f;
    ps->main().startSpeed = 0.0f;
    ps->shape().type = ParticleSystem::ShapeModule::Type::Box;
    ps->shape().boxSize = Vector3(10, 10, 10);
    ps->Emit(50);
    Bounds b = r->bounds();
    for (const auto& p : ps->particles())
        EXPECT_TRUE(b.Contains(ps->WorldPosition(p)));
    // Particle centres span at most 10, and half a particle of size 1 can stick out at each end,
    // which makes 11.
    EXPECT_LE(b.size().x, 11.0f);
    EXPECT_GT(b.size().x, 5.0f);
}

TEST_F(ParticleSystemTest, ACopyStartsFreshWithItsOwnRandomNumbers) {
    auto* ps = Make(60);
    ps->main().playOnAwake = true;
    ps->main().startSpeed = ParticleSystem::MinMax(1.0f, 5.0f);
    ps->shape().type = ParticleSystem::ShapeModule::Type::Sphere;
    ps->Play();
    Steps(10);
    auto* copy = Instantiate(ps->gameObject())->GetComponent<ParticleSystem>();
    EXPECT_TRUE(copy->isPlaying()); // played on awake, from the start
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_EQ(copy->time(), 0.0f);
    Steps(10);
    ASSERT_EQ(copy->particleCount(), 10);
    // With particles in emission order, the original's eleventh and the copy's first were born in
    // the same frame and have the same age, so only their random numbers can set them apart.
    EXPECT_NE(copy->particles()[0].position, ps->particles()[10].position);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsEveryPlay) {
    auto* ps = Make(60);
    ps->SetUseAutoRandomSeed(false);
    ps->SetRandomSeed(1234);
    ps->shape().type = ParticleSystem::ShapeModule::Type::Sphere;
    auto play = [&] {
        // Clearing first makes each run begin from an empty system, so the lists hold only the 5
        // particles of that run.
        ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
        ps->Play();
        Steps(5);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    auto first = play();
    Random::Range(0, 100); // the game's stream moving on changes nothing here
    EXPECT_EQ(play(), first);
}

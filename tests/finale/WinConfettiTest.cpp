// Confetti on a win: one burst of coloured flakes per win that rises over the runner and comes down, and
// it draws nothing from the game's random numbers (a run's outcome stays the same with or without it).
#include "finale/WinConfetti.h"

#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/graphics/ParticleSystem.h"

#include <gtest/gtest.h>
#include <set>

namespace {
class WinConfettiTest : public ::testing::Test {
protected:
    // The runner is tagged and placed before WinConfetti is added, and two frames pass before a
    // test raises the win, so the component has been through its first frames by then.
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        GameObject* runner = GameObject::New("Player");
        runner->SetTag("Player");
        runner->transform()->SetPosition(RunnerAt);
        GameObject::New("WinConfetti")->AddComponent<WinConfetti>();
        Step(2);
    }
    void TearDown() override { Engine::Reset(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // Picks the systems whose direct parent is named Confetti; a system without a parent is
    // skipped before the name is read. Tests call it again after stepping, because the flakes come
    // and go.
    static std::vector<ParticleSystem*> Flakes() {
        std::vector<ParticleSystem*> out;
        for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
            if (p->transform()->parent() && p->transform()->parent()->gameObject()->name() == "Confetti")
                out.push_back(p);
        return out;
    }
    // Well away from the origin, so a burst left at z 0 would miss the z check by 300 where 10 is
    // allowed.
    static constexpr Vector3 RunnerAt{1.0f, 0.0f, 300.0f};
};
} // namespace

TEST_F(WinConfettiTest, AWinFiresOneBurstOfColouredFlakesThatRisesOverTheRunnerAndFalls) {
    EXPECT_TRUE(Flakes().empty()) << "nothing before the win";
    EventManager::OnGameWin.Invoke();
    EventManager::OnGameWin.Invoke(); // the strip's last pile and the end trigger may both report it
    Step(30);
    std::vector<ParticleSystem*> systems = Flakes();
    ASSERT_FALSE(systems.empty());
    std::set<std::tuple<float, float, float>> colours;
    int flakes = 0;
    float highest = 0.0f;
    for (ParticleSystem* p : systems) {
        colours.insert({p->main().startColor.r, p->main().startColor.g, p->main().startColor.b});
        flakes += p->particleCount();
        for (const auto& particle : p->particles()) {
            Vector3 at = p->WorldPosition(particle);
            highest = std::max(highest, at.y);
            EXPECT_NEAR(at.z, RunnerAt.z, 10.0f) << "around the runner";
        }
    }
    EXPECT_GE(colours.size(), 4u) << "confetti of several colours";
    // An exact count after 30 frames: a second burst would double it, and a flake gone too early
    // would lower it.
    EXPECT_EQ(flakes, 2 * 5 * WinConfetti::FlakesPerColour) << "one burst, fired once";
    EXPECT_GT(highest, 4.0f) << "thrown up over the runner";
    // With the 30 frames above this makes 210, or 3.5 s after the win.
    Step(60 * 3);
    EXPECT_TRUE(Flakes().empty()) << "gone once the flakes have landed";
}

TEST_F(WinConfettiTest, TheConfettiDrawsNothingFromTheGamesRandomNumbers) {
    Random::InitState(99);
    const float expected = [] {
        Random::InitState(99);
        return Random::value();
    }();
    // Seeded again just before the win, so that one number drawn by the burst or by the 20 frames
    // after it would move the sequence on and change the value read below.
    Random::InitState(99);
    EventManager::OnGameWin.Invoke();
    Step(20);
    EXPECT_EQ(Random::value(), expected);
}

// The pool and the per-target index under many tweens and targets, against a plain model.
#include "TweenFixture.h"

#include <map>
#include <random>
#include <vector>

// Applies 24,000 random creates and kills, 60 rounds of 400 with one frame after each, and keeps
// the handles believed alive per target beside them. After each frame finished tweens are dropped
// from that model, then the per-target answers, the handles' targets and the total count must
// match it.
TEST_F(TweenTest, ManyTargetsCreateKillAndFinishInAnyOrderAgreeWithAModel) {
    // A fixed seed repeats the same operations, so a failure can be reproduced.
    std::mt19937 rng(1234);
    constexpr int TargetCount = 300;
    std::vector<Transform*> targets;
    for (int i = 0; i < TargetCount; ++i)
        targets.push_back(NewTransform("T" + std::to_string(i)));
    std::vector<std::vector<Tween>> live(TargetCount); // the model: tweens believed alive, per target
    int completions = 0;

    for (int round = 0; round < 60; ++round) {
        for (int op = 0; op < 400; ++op) {
            int i = std::uniform_int_distribution<int>(0, TargetCount - 1)(rng);
            switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0: // kill the whole target
                Tweens::Kill(targets[i]);
                live[i].clear();
                break;
            case 1: // kill one tween of it
                // The check also keeps size() - 1 from wrapping around on an empty list.
                if (!live[i].empty()) {
                    size_t k = std::uniform_int_distribution<size_t>(0, live[i].size() - 1)(rng);
                    live[i][k].Kill();
                    live[i].erase(live[i].begin() + static_cast<long>(k));
                }
                break;
            default: { // a new tween that lasts 1 to 8 frames
                float duration = 0.25f * std::uniform_int_distribution<int>(1, 8)(rng);
                live[i].push_back(
                    Tweens::MoveX(targets[i], float(op), duration).OnComplete([&] { completions++; }));
                break;
            }
            }
        }
        Engine::Step(Frame);
        size_t expected = 0;
        for (int i = 0; i < TargetCount; ++i) {
            // Only finishing can have ended these, since kills already left the model.
            std::erase_if(live[i], [](const Tween& t) { return !t.IsActive(); });
            expected += live[i].size();
            ASSERT_EQ(Tweens::IsTweening(targets[i]), !live[i].empty())
                << "target " << i << " round " << round;
            for (const Tween& t : live[i])
                ASSERT_EQ(t.target(), targets[i]->id());
        }
        ASSERT_EQ(Tweens::ActiveCount(), expected);
    }
    // The longest tweens last 2 s, eight frames of 0.25 s, so none can remain.
    Frames(8);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    for (Transform* t : targets)
        EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_GT(completions, 1000);
}

TEST_F(TweenTest, DestroyingManyTargetsInOneFrameClearsTheirEntries) {
    std::vector<GameObject*> shells;
    for (int i = 0; i < 500; ++i) {
        shells.push_back(GameObject::New("Shell"));
        Tweens::ScaleY(shells.back()->transform(), 0, 0.5f);
        Tweens::MoveLocalY(shells.back()->transform(), 1, 5.0f);
    }
    Transform* keeper = NewTransform("Keeper");
    Tween kept = Tweens::MoveX(keeper, 1, 5.0f);
    // Taking every second shell leaves live entries between the removed ones, each shell with two
    // tweens.
    for (int i = 0; i < 500; i += 2)
        Destroy(shells[i]);
    // Two frames are 0.5 s, just enough to end the surviving shells' ScaleY tweens.
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 251u); // 250 surviving shells' long moves and the keeper
    // Even shells were destroyed, so only the odd pointers are still used.
    for (int i = 1; i < 500; i += 2)
        EXPECT_TRUE(Tweens::IsTweening(shells[i]->transform()));
    EXPECT_TRUE(kept.IsActive());
}

// Enemy runners: the stack they build and shape, their colours, when they walk, and the fight by count
// with its outcomes (the runner wins ties, takes every piece and knocks the pen tip off; a lost fight
// costs two pieces, a bounce from two pieces up, and can be fought again 0.2 s later).
#include "course/CourseWorld.h"
#include "course/EnemyController.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"

#include <cmath>

namespace {

const Color Green(0.13f, 0.9f, 0.0f, 1.0f);
const Color Red(1.0f, 0.0f, 0.0f, 1.0f);

class EnemyTest : public CourseWorld {
protected:
    EnemyController* Enemy() const { return Find<EnemyController>(); }
    Transform* EnemyStack() const { return Enemy()->transform()->Find("Body/MeshHolder/StackHolder"); }
    TextMesh* EnemyLabel() const { return Enemy()->GetComponentInChildren<TextMesh>(); }
    MeshRenderer* EnemyBody() const { return Enemy()->GetComponentInChildren<MeshRenderer>(); }

    // An enemy of level at z = 6 (x as given) and a runner of count at the same x.
    void Meet(int level, int runnerCount, float x = 0.0f) {
        BuildCourse([level, x] { CourseElements::AddEnemy(Vector3(x, 0.0f, 6.0f), level); },
                    Vector3(x, 0.0f, 0.0f));
        FillStack(runnerCount);
    }
};

// Ties go to the runner, which takes every piece; below the enemy's count it pays two and bounces.
TEST_F(EnemyTest, FightsAreDecidedByCount) {
    struct Case {
        int enemy, runner;
        bool win;
        int after;
        bool bounce;
        States state;
    };
    for (Case c : {Case{10, 10, true, 20, false, States::Run}, Case{10, 9, false, 7, true, States::Run},
                   Case{10, 2, false, 0, true, States::Run}, Case{10, 1, false, 0, false, States::Dead}}) {
        Meet(c.enemy, c.runner);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return Enemy()->isHit(); }, 3.0f)) << c.runner;
        EXPECT_EQ(count(), c.after) << c.runner;
        EXPECT_EQ(Enemy()->isDead(), c.win) << c.runner;
        EXPECT_EQ(Movement()->_speed < 0.0f, c.bounce) << c.runner;
        EXPECT_EQ(PlayerController::PlayerState, c.state) << c.runner;
        EXPECT_EQ(LevelStats::Get(LevelStats::Cause::FromEnemies), c.win ? c.enemy : 0) << c.runner;
        EXPECT_EQ(LevelStats::Get(LevelStats::Cause::ToEnemies), c.win ? 0 : c.runner - c.after) << c.runner;
        if (!c.win) {
            EXPECT_EQ(EnemyStack()->childCount(), c.enemy) << "the enemy keeps its stack";
        }
        TearDown();
        SetUp();
    }
}

// After a lost fight the enemy can be met again 0.2 s later, each time for two more pieces.
TEST_F(EnemyTest, LostFightCanBeFoughtAgain) {
    Meet(10, 9);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return count() == 7; }, 3.0f));
    StepSeconds(0.1f);
    EXPECT_TRUE(Enemy()->isHit()) << "latched for 0.2 s";
    StepSeconds(0.15f);
    EXPECT_FALSE(Enemy()->isHit());
    // The runner recovers, catches up with the enemy and loses again.
    ASSERT_TRUE(RunUntil([&] { return count() == 5; }, 6.0f));
    EXPECT_EQ(Enemy()->EnemyLevel, 10);
    EXPECT_FALSE(Enemy()->isDead());
}

TEST_F(EnemyTest, BeatenEnemyFallsApart) {
    Meet(6, 8);
    Transform* tip = Enemy()->_penTipSkin->transform();
    EXPECT_FALSE(tip->GetComponent<MeshCollider>()->enabled()) << "solid only once knocked off";
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Enemy()->isDead(); }, 3.0f));
    EXPECT_TRUE(tip->GetComponent<MeshCollider>()->enabled());
    EXPECT_EQ(count(), 14);
    EXPECT_EQ(EnemyLabel()->text(), "0");
    EXPECT_EQ(EnemyStack()->childCount(), 0);
    EXPECT_EQ(Enemy()->gameObject()->layer(), 0);
    EXPECT_EQ(tip->gameObject()->layer(), 1);
    EXPECT_EQ(tip->parent(), nullptr);
    EXPECT_FALSE(tip->GetComponent<Rigidbody>()->isKinematic());
    Step();
    EXPECT_EQ(EnemyBody(), nullptr) << "the body is gone";
    // The enemy's pieces are the runner's innermost shells now, its top piece's trigger gone.
    for (int i = 0; i < ShellCount(); ++i)
        EXPECT_EQ(Shell(i)->GetComponent<MeshCollider>(), nullptr);
    StepSeconds(1.1f);
    EXPECT_LT(Mathf::Angle(Enemy()->transform()->rotation(), Mathf::Euler(90.0f, 0.0f, 0.0f)), 0.5f);
    // Dead: no more walking; having walked, the remains sink away (20 units over 10 s).
    const Vector3 at = Enemy()->transform()->position();
    StepSeconds(0.5f);
    const Vector3 now = Enemy()->transform()->position();
    EXPECT_EQ(now.z, at.z);
    EXPECT_LT(now.y, at.y - 0.2f);
}

// The pen tip flies away from the lane's centre: to +x for an enemy at x >= 0, else to -x.
TEST_F(EnemyTest, PenTipIsKnockedAwayFromTheCentre) {
    for (float x : {1.5f, 0.0f, -1.5f}) {
        Meet(3, 5, x);
        Transform* tip = Enemy()->_penTipSkin->transform();
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return Enemy()->isDead(); }, 3.0f)) << x;
        const Vector3 velocity = tip->GetComponent<Rigidbody>()->velocity();
        EXPECT_EQ(velocity.x > 0.0f, x >= 0.0f) << x;
        EXPECT_NEAR(std::fabs(velocity.x), 4.0f, 0.5f) << x;
        EXPECT_GT(velocity.z, 15.0f) << x;
        StepSeconds(0.5f);
        EXPECT_EQ(tip->position().x > x, x >= 0.0f) << x;
        TearDown();
        SetUp();
    }
}

// Green (body and label) while the runner's count is at least the enemy's; its own colour and a red label
// otherwise; the switch happens in the frame the count crosses.
TEST_F(EnemyTest, ColourFollowsTheRunnersCount) {
    BuildCourse([] { CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 60.0f), 5); });
    const Color own = EnemyBody()->sharedMaterial()->color();
    FillStack(4);
    EXPECT_EQ(EnemyLabel()->color(), Red);
    EXPECT_EQ(EnemyBody()->sharedMaterial()->color(), own);
    level()->SpawnCollectable(1);
    Step();
    EXPECT_EQ(EnemyLabel()->color(), Green);
    EXPECT_EQ(EnemyBody()->sharedMaterial()->color(), Green);
    EXPECT_NE(own, Green);
}

// It walks along +z at 2 units per second only while the runner runs less than 40 units from it.
TEST_F(EnemyTest, WalksOnlyWhileTheRunnerRunsNear) {
    BuildCourse([] {
        CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 30.0f), 200);
        CourseElements::AddEnemy(Vector3(2.0f, 0.0f, 45.0f), 200);
    });
    auto enemies = FindObjectsOfType<EnemyController>();
    ASSERT_EQ(enemies.size(), 2u);
    Transform* near = enemies[0]->transform();
    Transform* far = enemies[1]->transform();
    StepSeconds(1.0f);
    EXPECT_EQ(near->position().z, 30.0f) << "in range but the runner does not run";
    StartRun();
    StepSeconds(0.5f);
    EXPECT_NEAR(near->position().z, 31.0f, 0.05f);
    EXPECT_EQ(far->position().z, 45.0f) << "40 or more ahead";
    ASSERT_TRUE(RunUntil([&] { return far->position().z > 45.0f; }, 3.0f));
    EXPECT_NEAR(45.0f - RunnerPosition().z, 40.0f, 0.2f);
    const float farAt = far->position().z;
    StepSeconds(1.0f);
    EXPECT_NEAR(far->position().z, farAt + 2.0f, 0.05f);
    // The runner stops running (here: the level is lost).
    stack()->TakeDamageEnemy(1, false);
    ASSERT_EQ(PlayerController::PlayerState, States::Dead);
    const float stopped = far->position().z;
    StepSeconds(0.5f);
    EXPECT_EQ(far->position().z, stopped);
}

// An enemy with a path starts along it the first time it walks, and leaves it when beaten.
TEST_F(EnemyTest, PathIsStartedOnTheFirstWalkAndLeftOnDefeat) {
    BuildCourse([] { CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 50.0f), 2, true); });
    FillStack(4);
    SplineFollower* follower = Enemy()->GetComponent<SplineFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_FALSE(follower->follow()) << "stopped when it is built";
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return follower->follow(); }, 3.0f));
    EXPECT_NEAR(50.0f - RunnerPosition().z, 40.0f, 0.2f);
    StepSeconds(1.0f);
    EXPECT_NE(Enemy()->transform()->position().x, 0.0f) << "weaving along its path";
    ASSERT_TRUE(RunUntil([&] { return Enemy()->isDead(); }, 8.0f));
    EXPECT_FALSE(follower->enabled());
    const float y = Enemy()->transform()->position().y;
    StepSeconds(1.0f);
    EXPECT_LT(Enemy()->transform()->position().y, y - 0.5f) << "it sinks away";
}

// An enemy of 150 shows 150 but builds the visible cap of 100 pieces, shaped at once by its own rule;
// beating it adds one per piece taken over.
TEST_F(EnemyTest, BigEnemyBuildsTheCapAndShowsItsCount) {
    BuildCourse([] { CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 8.0f), 150); });
    EXPECT_EQ(EnemyLabel()->text(), "150");
    EXPECT_EQ(Enemy()->fakeLevel(), 100);
    ASSERT_EQ(EnemyStack()->childCount(), 100);
    const float thickness = 25.0f + (9.0f - 25.0f) * 100.0f / 150.0f;
    EXPECT_NEAR(thickness, 14.33f, 0.01f);
    auto* first = EnemyStack()->GetChild(0)->GetComponent<SkinnedMeshRenderer>();
    auto* second = EnemyStack()->GetChild(1)->GetComponent<SkinnedMeshRenderer>();
    auto* last = EnemyStack()->GetChild(99)->GetComponent<SkinnedMeshRenderer>();
    EXPECT_NEAR(first->GetBlendShapeWeight(0), thickness, 1e-3f);
    EXPECT_EQ(first->GetBlendShapeWeight(1), 0.0f);
    // Child 0's step counts: the second shell is two steps out.
    EXPECT_NEAR(second->GetBlendShapeWeight(1), 2.0f * thickness / 10.0f, 1e-3f);
    EXPECT_EQ(last->GetBlendShapeWeight(1), 89.0f) << "clamped";
    SkinnedMeshRenderer* tip = Enemy()->_penTipSkin.Get();
    EXPECT_EQ(tip->GetBlendShapeWeight(1), 89.0f);
    EXPECT_NEAR(tip->transform()->localScale().y, 3.19f, 1e-4f);
    EXPECT_NEAR(Enemy()->_meshHolder->localPosition().y, 2.38f, 1e-4f);
    const CapsuleCollider* capsule = Enemy()->GetComponent<CapsuleCollider>();
    EXPECT_NEAR(capsule->radius(), 1.47f, 1e-4f);
    EXPECT_GE(capsule->center().y - capsule->height() * 0.5f, 0.0f) << "clear of the road";
    EXPECT_NE(EnemyStack()->GetChild(99)->GetComponent<MeshCollider>(), nullptr) << "the top piece's trigger";
    EXPECT_FALSE(tip->GetComponent<MeshCollider>()->points().empty()) << "the baked pen tip";

    FillStack(150, 1.0f);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Enemy()->isDead(); }, 3.0f));
    EXPECT_EQ(count(), 250);
}

// The top piece's trigger brings the runner's contact to the enemy too (here the enemy's own volume is
// switched off).
TEST_F(EnemyTest, TopPieceTriggerStartsTheFight) {
    Meet(4, 6);
    Enemy()->GetComponent<CapsuleCollider>()->SetEnabled(false);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Enemy()->isDead(); }, 3.0f));
    EXPECT_EQ(count(), 10);
}

// The runner's rig colliders fight like the runner; other layers do not.
TEST_F(EnemyTest, RigCollidersFightOtherLayersDoNot) {
    BuildCourse([] {
        CourseElements::AddEnemy(Vector3(0.0f, 0.0f, 20.0f), 3);
        CourseElements::AddEnemy(Vector3(-2.0f, 0.0f, 20.0f), 3);
        Mover(12, Vector3(0.0f, 1.0f, 20.0f));
        Mover(4, Vector3(-2.0f, 1.0f, 20.0f));
    });
    FillStack(5);
    Step(3);
    auto enemies = FindObjectsOfType<EnemyController>();
    EXPECT_FALSE(enemies[0]->isHit());
    EXPECT_TRUE(enemies[1]->isDead());
    EXPECT_EQ(count(), 8);
}

} // namespace

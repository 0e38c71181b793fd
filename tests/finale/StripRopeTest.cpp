// The obstacles' ropes: frozen until hit, then live and cut where the runner passes, once; gone with
// their obstacle; and many live ropes together stay sound.
#include "finale/FinaleWorld.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"

#include <cmath>

namespace {

class StripRopeTest : public FinaleWorld {
protected:
    static float Lowest(const Rope* rope) {
        float y = 1e9f;
        for (const Vector3& p : rope->positions())
            y = std::min(y, p.y);
        return y;
    }
    // Puts the runner just before obstacle o at sideways x, running.
    void RunInto(EndGameObstacle* o, float x) {
        runner()->transform()->SetPosition(Vector3(x, 0.0f, o->transform()->position().z - 1.0f));
    }
};

TEST_F(StripRopeTest, ARopeHangsFrozenUntilItsObstacleIsHit) {
    BuildFinale();
    Step(3);
    EndGameObstacle* o = Obstacles().front();
    ASSERT_TRUE(o->rope()->built());
    EXPECT_FALSE(o->ropeSolver()->enabled());
    EXPECT_FALSE(o->rope()->simulating());
    const float y = Lowest(o->rope());
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Lowest(o->rope()), y) << "a frozen rope does not sag";
    EXPECT_EQ(o->rope()->linkCount(), 14);
}

TEST_F(StripRopeTest, AHitCutsTheRopeAtTheRunnersXOnceAndBurstsInTheObstaclesColour) {
    BuildFinale();
    Step();
    EndGameObstacle* o = Obstacles().front();
    Ref<Rope> rope = o->rope();
    StartRunning(20);
    const float x = 1.3f;
    RunInto(o, x);
    ASSERT_TRUE(RunUntil([&] { return o->isHit(); }, 2.0f));
    EXPECT_TRUE(o->ropeSolver()->enabled());
    EXPECT_FLOAT_EQ(o->ropeSolver()->damping(), 0.1f);
    EXPECT_FALSE(o->numberText()->gameObject()->activeInHierarchy()) << "the numbered block is hidden";
    GameObject* burst = o->_explodeParticle.Get();
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_NEAR(burst->transform()->position().x, runner()->transform()->position().x, 1e-4f);
    Color panel = o->GetComponentInChildren<MeshRenderer>(true)->material()->color();
    Color spark = burst->GetComponent<ParticleSystem>()->main().startColor;
    EXPECT_NEAR(spark.r, panel.r, 1e-5f);
    EXPECT_NEAR(spark.g, panel.g, 1e-5f);

    StepSeconds(0.3f);
    ASSERT_EQ(rope->linkCount(), 15) << "one element torn";
    std::vector<std::vector<Vector3>> strands = rope->Strands();
    ASSERT_EQ(strands.size(), 2u);
    EXPECT_NEAR(strands[0].back().x, x, 0.6f) << "torn where the runner passed";
    EXPECT_EQ(o->ropeCutter()->CutSegment({x, 100.0f}, {x, -100.0f}), 0)
        << "never torn again at the same spot";

    // The runner comes back through it: nothing more happens.
    const int before = count();
    RunInto(o, -x);
    Step(20);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(rope->linkCount(), 15);
    EXPECT_LT(Lowest(rope.Get()), 3.0f) << "the halves fall";
}

TEST_F(StripRopeTest, AnObstacleAndItsRopeAreGoneASecondAfterTheHit) {
    BuildFinale();
    Step();
    std::vector<EndGameObstacle*> obstacles = Obstacles();
    Ref<EndGameObstacle> first = obstacles[0];
    Ref<Rope> rope = obstacles[0]->rope();
    Ref<RopeSolver> solver = obstacles[0]->ropeSolver();
    StartRunning(40);
    ASSERT_TRUE(RunUntil([&] { return first.Get()->isHit(); }, 5.0f));
    StepSeconds(0.9f);
    EXPECT_TRUE(rope);
    StepSeconds(0.2f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(rope);
    EXPECT_FALSE(solver);
    // The run goes on through the next ones with the first rope out of the world.
    ASSERT_TRUE(RunUntil([&] { return obstacles[3]->isHit(); }, 5.0f));
    StepSeconds(0.3f);
    EXPECT_GT(obstacles[3]->rope()->linkCount(), 14);
}

TEST_F(StripRopeTest, FiftyLiveRopesStaySoundForAWholeStrip) {
    BuildFinale();
    Step();
    StartRunning(5);
    ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
    ParkRunner();
    StepSeconds(1.0f);
    // Four more slots beyond the strip make it fifty.
    for (int k = 0; k < 4; ++k)
        Instantiate(FinishWallBuilder::ObstacleSlot(), Vector3(0.0f, 0.0f, FinishZ + 700.0f + 13.0f * k),
                    QuaternionIdentity(), wall()->transform());
    Step(3); // their own first frames freeze them; set them free after that
    std::vector<EndGameObstacle*> obstacles = Obstacles();
    ASSERT_EQ(obstacles.size(), 50u);
    int k = 0;
    for (EndGameObstacle* o : obstacles) {
        o->ropeSolver()->SetEnabled(true);
        o->ropeUpdater()->SetEnabled(true);
        o->ropeSolver()->SetDamping(0.1f);
        o->ropeSolver()->ApplySettings();
        // Every other rope torn, at spots across the whole width.
        if (k++ % 2 == 0) o->ropeCutter()->CutAt(-3.0f + 0.24f * static_cast<float>(k));
    }
    StepSeconds(40.0f);
    for (EndGameObstacle* o : obstacles) {
        ASSERT_TRUE(o->rope()->simulating());
        const Vector3 pin = o->transform()->position();
        for (const Vector3& p : o->rope()->positions()) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // Hanging from pins at height 3.6, 3.7 either side: no node beyond the rope's own length.
            EXPECT_LT(std::fabs(p.x), 4.0f);
            EXPECT_GT(p.y, 3.6f - 7.6f);
            EXPECT_LT(p.y, 3.7f);
            EXPECT_LT(std::fabs(p.z - pin.z), 1.0f);
        }
    }
}

} // namespace

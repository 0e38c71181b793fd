// Shaping the shells and the pen tip from the number of shells.
#include "player/RunnerWorld.h"

namespace {

class PlayerStackShapingTest : public RunnerWorld {};

// Pen-tip targets by number of shells, each shell one renderer.
TEST_F(PlayerStackShapingTest, PenTipFollowsTheNumberOfShells) {
    struct Case {
        int shells;
        float thickness, growth, tipScaleY, holderY, capsuleRadius, tipThickness, tipGrowth;
    };
    const Case cases[] = {
        {0, 16.0f, 0.0f, 0.81f, 0.6087f, 0.25f, 9.0f, 0.0f},
        {1, 15.93f, 0.0f, 0.81f, 0.6087f, 0.25f, 15.93f, 0.0f},
        {2, 15.86f, 1.586f, 0.852f, 0.640f, 0.272f, 15.86f, 1.586f},
        {10, 15.3f, 13.77f, 1.178f, 0.883f, 0.439f, 15.3f, 13.77f},
        {50, 12.5f, 61.25f, 2.448f, 1.828f, 1.090f, 12.5f, 61.25f},
        {100, 9.0f, 89.1f, 3.19f, 2.38f, 1.47f, 9.0f, 89.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shells " + std::to_string(c.shells));
        BuildWorld();
        Step();
        FillStack(c.shells);
        ASSERT_EQ(ShellCount(), c.shells);
        EXPECT_NEAR(level()->CurrentThicknessBlendShape, c.thickness, 1e-3f);
        EXPECT_NEAR(level()->CurrentRadiusIncreaseAmount, c.growth, 2e-3f);
        EXPECT_NEAR(PenTip()->transform()->localScale().y, c.tipScaleY, 2e-3f);
        EXPECT_NEAR(MeshHolder()->localPosition().y, c.holderY, 2e-3f);
        EXPECT_NEAR(Capsule()->radius(), c.capsuleRadius, 2e-3f);
        EXPECT_NEAR(PenTip()->GetBlendShapeWeight(0), c.tipThickness, 1e-3f);
        EXPECT_NEAR(PenTip()->GetBlendShapeWeight(1), c.tipGrowth, 2e-3f);
        Engine::Reset();
    }
}

} // namespace

namespace {

// A runner fresh from the scene already has the empty stack's pen tip.
TEST_F(PlayerStackShapingTest, FreshRunnerHasTheEmptyStackShape) {
    BuildWorld();
    Step();
    EXPECT_EQ(ShellCount(), 0);
    EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, 0.81f);
    EXPECT_FLOAT_EQ(MeshHolder()->localPosition().y, 0.6087f);
    EXPECT_FLOAT_EQ(Capsule()->radius(), 0.25f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(0), 9.0f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(Label(), "0");
    // Neither fake holder is inside the stack holder.
    EXPECT_FALSE(fakeStackHolder()->IsChildOf(stackHolder()));
    EXPECT_FALSE(generalFakeStackHolder()->IsChildOf(stackHolder()));
}

// Every shell gets the stack's thickness; child 0 has no growth and each further shell one tenth of the
// thickness more than the one inside it, never beyond 89.
TEST_F(PlayerStackShapingTest, ShellsNestOutwardsByATenthOfTheThickness) {
    for (int shells : {1, 5, 37, 100}) {
        SCOPED_TRACE("shells " + std::to_string(shells));
        BuildWorld();
        Step();
        FillStack(shells);
        ASSERT_EQ(ShellCount(), shells);
        const float thickness = 16.0f - 7.0f * static_cast<float>(shells) / 100.0f;
        for (int i = 0; i < shells; ++i) {
            SCOPED_TRACE("shell " + std::to_string(i));
            EXPECT_NEAR(Weight(Shell(i), 0), thickness, 1e-3f);
            EXPECT_NEAR(Weight(Shell(i), 1), std::min(static_cast<float>(i) * thickness / 10.0f, 89.0f),
                        2e-3f);
        }
        Engine::Reset();
    }
}

// The weight animations clamp every write: thickness to 9..25 and growth to 0..89, whatever the shell's
// weight was before (a course piece carries 30).
TEST_F(PlayerStackShapingTest, ReshapingClampsEveryWrite) {
    struct Case {
        int shape;
        float start;
        float low, high;
    };
    const Case cases[] = {
        {0, 60.0f, 9.0f, 25.0f}, {0, 2.0f, 9.0f, 25.0f}, {1, -30.0f, 0.0f, 89.0f}, {1, 150.0f, 0.0f, 89.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " from " + std::to_string(c.start));
        BuildWorld();
        Step();
        FillStack(3);
        Transform* shell = Shell(2);
        const float settled = Weight(shell, c.shape);
        Skin(shell)->SetBlendShapeWeight(c.shape, c.start);
        stack()->CheckScaleAmount();
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            EXPECT_GE(Weight(shell, c.shape), c.low);
            EXPECT_LE(Weight(shell, c.shape), c.high);
        }
        StepSeconds(0.1f);
        EXPECT_NEAR(Weight(shell, c.shape), settled, 1e-3f);
        Engine::Reset();
    }
}

// Only the direct children of StackHolder count: pieces waiting in the fake holders change nothing.
TEST_F(PlayerStackShapingTest, PiecesOutsideTheStackHolderAreNotShells) {
    BuildWorld();
    Step();
    FillStack(10);
    Instantiate(GameAssets::StackPiece(), fakeStackHolder());
    Instantiate(GameAssets::StackPiece(), generalFakeStackHolder());
    stack()->CheckScaleAmount();
    EXPECT_NEAR(level()->CurrentThicknessBlendShape, 15.3f, 1e-4f);
    EXPECT_NEAR(level()->CurrentRadiusIncreaseAmount, 13.77f, 1e-3f);
}

// The pen tip waits the given delay before it starts to change, then takes as long again to arrive;
// isEnd skips the delay.
TEST_F(PlayerStackShapingTest, PenTipShapingWaitsItsDelay) {
    BuildWorld();
    Step();
    FillStack(50);
    PenTip()->transform()->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
    stack()->CalculatePenTip(0.5f, false);
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(PenTip()->transform()->localScale().y, 0.5f);
    StepSeconds(0.6f);
    EXPECT_NEAR(PenTip()->transform()->localScale().y, 2.448f, 2e-3f);

    PenTip()->transform()->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
    stack()->CalculatePenTip(0.5f, true);
    StepSeconds(0.1f);
    EXPECT_GT(PenTip()->transform()->localScale().y, 0.6f);
}

// Both pen-tip weights go to 0 over 0.2 s.
TEST_F(PlayerStackShapingTest, FinishPenTipEmptiesBothWeights) {
    BuildWorld();
    Step();
    FillStack(30);
    ASSERT_GT(PenTip()->GetBlendShapeWeight(1), 30.0f);
    stack()->FinishPenTip();
    Step(6);
    EXPECT_GT(PenTip()->GetBlendShapeWeight(0), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(PenTip()->GetBlendShapeWeight(1), 0.0f);
}

// A swapped pen tip is the one later shaping drives; the old one keeps its shape.
TEST_F(PlayerStackShapingTest, ShapingDrivesTheNewPenTip) {
    BuildWorld();
    Step();
    SkinnedMeshRenderer* oldTip = PenTip();
    GameObject* gift = GameObject::New("Gift", runner()->transform());
    auto* giftSkin = gift->AddComponent<SkinnedMeshRenderer>();
    giftSkin->SetSharedMesh(GameAssets::PenTipMesh());
    stack()->SetNewPenTip(giftSkin);
    FillStack(10);
    EXPECT_NEAR(giftSkin->GetBlendShapeWeight(1), 13.77f, 2e-3f);
    EXPECT_NEAR(gift->transform()->localScale().y, 1.178f, 2e-3f);
    EXPECT_FLOAT_EQ(oldTip->GetBlendShapeWeight(1), 0.0f);
}

} // namespace

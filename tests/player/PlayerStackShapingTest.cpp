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

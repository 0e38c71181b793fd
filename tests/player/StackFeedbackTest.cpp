// The runner's body answers pieces joining and leaving: a join squashes the body once and it settles at
// exactly its own shape; shells knocked off tumble away to the sides, somersaulting, and come to rest
// lying flat beside the runner's line.
#include "platform/Mathf.h"
#include "player/RunnerWorld.h"
#include "player/ShellTumble.h"
#include "player/StackSquash.h"

namespace {
class StackFeedbackTest : public RunnerWorld {
protected:
    // Looks the body up by its path below the runner and returns null when nothing is there, which
    // is why the first test asserts on it before reading its scale.
    Transform* Body() const { return runner()->transform()->Find("Holder/Body"); }
    StackSquash* Squash() const { return runner()->GetComponent<StackSquash>(); }
};
} // namespace

TEST_F(StackFeedbackTest, PiecesJoiningSquashTheBodyOnceAndItSettlesAtItsOwnShape) {
    BuildWorld();
    Step();
    ASSERT_NE(Body(), nullptr);
    level()->SpawnCollectable(6); // six joins, one a frame: one squash, not a stutter
    float lowest = 1.0f, widest = 1.0f;
    int frames = 0;
    // The first two frames run whatever squashing() says, as the squash may not have begun yet;
    // after that the loop ends with it, or at 120 frames if it doesn't end.
    while (frames < 120 && (frames < 2 || Squash()->squashing())) {
        Step();
        ++frames;
        lowest = std::min(lowest, Body()->localScale().y);
        widest = std::max(widest, Body()->localScale().x);
    }
    EXPECT_EQ(count(), 6);
    EXPECT_LT(lowest, 1.0f - StackSquash::Depth * 0.6f) << "it flattens";
    EXPECT_GT(widest, 1.0f + StackSquash::Widen * 0.6f) << "and widens";
    // Six joins at one a frame put the last one five frames after the first, so a squash restarted
    // by it would overrun the three frames of slack.
    EXPECT_LE(frames, static_cast<int>(StackSquash::Seconds * 60.0f) + 3)
        << "the later joins of the series did not start it over";
    EXPECT_EQ(Body()->localScale(), Vec3::one);
}

TEST_F(StackFeedbackTest, LosingPiecesDoesNotSquash) {
    BuildWorld();
    Step();
    FillStack(6, 1.0f);
    ASSERT_EQ(Body()->localScale(), Vec3::one);
    stack()->TakeDamageEnemy(2, false);
    // The scale is checked after every step, since a squash that came and went would leave no
    // trace at the end.
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_EQ(Body()->localScale(), Vec3::one);
    }
}

TEST_F(StackFeedbackTest, KnockedOffShellsTumbleAwayToBothSidesAndLieFlat) {
    BuildWorld();
    Step();
    FillStack(8, 1.0f);
    const float x = runner()->transform()->position().x;
    const float restY = runner()->transform()->position().y + 0.5f;
    // The references are taken before the damage, while Shell(7) and Shell(6) still find these two
    // in the stack.
    std::vector<Ref<Transform>> knocked = {Shell(7), Shell(6)};
    std::vector<float> startY = {Shell(7)->position().y, Shell(6)->position().y};
    stack()->TakeDamageEnemy(2, false);

    std::vector<float> lowestUp(2, 1.0f), highest(2, -100.0f);
    for (int frame = 0; frame < static_cast<int>(ShellTumble::Seconds * 60.0f) + 2; ++frame) {
        Step();
        for (size_t i = 0; i < knocked.size(); ++i) {
            ASSERT_TRUE(knocked[i]);
            // up().y is 1 for an upright shell and -1 for one upside down. Keeping the lowest
            // value records the somersault, which the final pose can't show; -0.8 means tipped
            // about 143 degrees.
            lowestUp[i] = std::min(lowestUp[i], knocked[i]->up().y);
            highest[i] = std::max(highest[i], knocked[i]->position().y);
        }
    }
    std::vector<float> sides;
    for (size_t i = 0; i < knocked.size(); ++i) {
        SCOPED_TRACE(i);
        Transform* shell = knocked[i].Get();
        EXPECT_EQ(shell->parent(), nullptr);
        EXPECT_LT(lowestUp[i], -0.8f) << "it went over on the way down";
        EXPECT_GT(highest[i], startY[i]) << "it hopped off the stack";
        EXPECT_LT(Mathf::Angle(shell->rotation(), Mathf::Euler(-90.0f, 0.0f, 0.0f)), 0.1f) << "lying flat";
        EXPECT_NEAR(shell->position().y, restY, 1e-3f);
        sides.push_back(shell->position().x - x);
    }
    EXPECT_GT(std::abs(sides[0]), 1.0f) << "clear of the runner's line";
    EXPECT_GT(std::abs(sides[1]), 1.0f);
    // The product is negative only when the two offsets have opposite signs.
    EXPECT_LT(sides[0] * sides[1], 0.0f) << "one to each side";
}

// The runner's movement: state gating, swerving within the road and its dividers, the body's tilt,
// the end-game acceleration, bounces, jumps, the stack's trailing motion, ground following, speed roads
// and spline paths.
#include "core/GameLayers.h"
#include "platform/Mathf.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerVfxController.h"
#include "player/RunnerWorld.h"
#include "player/SwerveInputSystem.h"

#include <algorithm>
#include <cmath>

namespace {

using States = PlayerController::PlayerStates;
using Sides = PlayerMovementController::ParavaneSides;

// Presses and moves share this one height, so a drag changes x alone.
constexpr float FingerY = 480.0f;

// Each test builds a world, steps once, usually enters a state and then drives the runner through
// the finger helpers, one Step per frame. The looping tests call Engine::Reset between cases, so
// every case starts with a runner of its own.
class PlayerMovementTest : public RunnerWorld {
protected:
    // ParavaneSide is static and outlives the world, so it is put back here. Otherwise a test that
    // sets a side would narrow the road for whatever runs next.
    void TearDown() override {
        PlayerMovementController::ParavaneSide = Sides::None;
        RunnerWorld::TearDown();
    }


    // Looked up on each call rather than cached, because the looping tests destroy the world and
    // build another, which would leave a stored pointer dangling.
    PlayerMovementController* movement() const { return runner()->GetComponent<PlayerMovementController>(); }
    SwerveInputSystem* swerve() const { return FindObjectOfType<SwerveInputSystem>(); }
    Transform* holder() const { return movement()->_holderTransform.Get(); }
    Vector3 position() const { return runner()->transform()->position(); }

    // Puts a finger down at x; the next frame sees the press.
    void FingerDown(float x) {
        // Remembered so that DragFrames continues from the point of the press. A drag without a
        // FingerDown first would start from wherever the last one ended.
        _fingerX = x;
        input.Press(0, Vector2(x, FingerY));
        Step();
    }
    // Moves the finger by dx pixels in each of frames frames.
    void DragFrames(float dx, int frames) {
        // One move per frame: the finger's speed is dx pixels a frame, and the whole drag covers
        // dx · frames pixels.
        for (int i = 0; i < frames; ++i) {
            _fingerX += dx;
            input.Move(0, Vector2(_fingerX, FingerY));
            Step();
        }
    }

    // Degrees between the holder's local rotation and the upright pose (−5, 0, 0).
    float HolderLeanFromRest() const {
        // The angle between two rotations has no sign, so this gives only the size of the lean. A
        // test that cares about the direction has to compare with a signed pose instead.
        return Mathf::Angle(holder()->localRotation(), Mathf::Euler(-5.0f, 0.0f, 0.0f));
    }

    // Absolute x of the finger in screen pixels. It carries over between DragFrames calls, so
    // successive drags join up into one movement.
    float _fingerX = 0.0f;
};

// ---- state gating ----

TEST_F(PlayerMovementTest, TheRunnerMovesOnlyWhileRunningOrOnTheEndGameStrip) {
    struct Case {
        States state;
        bool moves;
    };
    const Case cases[] = {{States::Idle, false},        {States::Run, true},     {States::Dead, false},
                          {States::OnFinishWall, true}, {States::Finish, false}, {States::OnSwing, false},
                          {States::Hold, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(c.state)));
        BuildWorld(WithRoad());
        Step();
        EnterState(c.state);
        FingerDown(300.0f);
        // Half a second. At the usual 8.2 units a second that is about 4.1 units forwards, which
        // leaves a margin over the 3.0 asked for below.
        DragFrames(20.0f, 30);
        if (c.moves) {
            EXPECT_GT(position().z, 3.0f);
            EXPECT_GT(position().x, 0.1f);
        } else {
            // Exact zeros: a state that does not move must not let even a small drift through,
            // although the finger is dragging all the while.
            EXPECT_FLOAT_EQ(position().z, 0.0f);
            EXPECT_FLOAT_EQ(position().x, 0.0f);
        }
        // The finger is still down at this point, so the input is cleared along with the world, or
        // the next case would begin in the middle of a drag.
        input.Clear();
        Engine::Reset();
    }
}

// ---- swerving ----

TEST_F(PlayerMovementTest, WithNoDragTheRunnerKeepsItsLine) {
    // Off the centre line on purpose, so that any pull towards the middle of the road would show
    // in x.
    BuildWorld(WithRoad(Vector3(1.3f, 0.0f, 0.0f)));
    Step();
    EnterState(States::Run);
    Step(60);
    EXPECT_FLOAT_EQ(swerve()->MoveFactorX(), 0.0f);
    EXPECT_FLOAT_EQ(position().x, 1.3f);
    EXPECT_GT(position().z, 7.0f);
}

// Checks the formula frame by frame, well inside the road so that no limit cuts a step short. The
// drag reverses halfway, which covers both signs of the factor.
TEST_F(PlayerMovementTest, TheSidewaysStepIsFrameTimeTimesSwerveSpeedTimesTheFactor) {
    BuildWorld(WithRoad());
    Step();
    EnterState(States::Run);
    FingerDown(400.0f);
    float swerveSpeed = movement()->_playerSettings.SwerveSpeed();
    for (int i = 0; i < 20; ++i) {
        float x = position().x;
        DragFrames(i < 10 ? 6.0f : -4.0f, 1);
        // The factor is read after the frame, so it is the value that frame's step was made with.
        EXPECT_NEAR(position().x - x, swerve()->MoveFactorX() * swerveSpeed / 60.0f, 1e-5f) << "frame " << i;
    }
}

TEST_F(PlayerMovementTest, TheRunnerStaysWithinTheRoadAndOffTheDivider) {
    struct Case {
        Sides side;
        float startX;
        float drag;
        float endX;
    };
    // The outer limit is 2.75 on both sides and a divider keeps the runner 0.5 from the centre.
    // Left therefore allows −2.75 to −0.5, Right 0.5 to 2.75, and None the whole width.
    const Case cases[] = {
        {Sides::None, 0.0f, 30.0f, 2.75f},  {Sides::None, 0.0f, -30.0f, -2.75f},
        {Sides::Left, -1.5f, 30.0f, -0.5f}, {Sides::Left, -1.5f, -30.0f, -2.75f},
        {Sides::Right, 1.5f, -30.0f, 0.5f}, {Sides::Right, 1.5f, 30.0f, 2.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(static_cast<int>(c.side)) + " drag " + std::to_string(c.drag));
        BuildWorld(WithRoad(Vector3(c.startX, 0.0f, 0.0f)));
        Step();
        EnterState(States::Run);
        // Set only after the world is built and stepped, because a new runner puts the side back
        // to None.
        PlayerMovementController::ParavaneSide = c.side;
        FingerDown(540.0f);
        float furthest = c.startX;
        for (int i = 0; i < 30; ++i) {
            DragFrames(c.drag, 1);
            // Keeps the extreme in the direction of the drag. The final position alone would not
            // reveal a frame that overshot and was pulled back.
            furthest = c.drag > 0 ? std::max(furthest, position().x) : std::min(furthest, position().x);
        }
        EXPECT_FLOAT_EQ(position().x, c.endX);
        EXPECT_FLOAT_EQ(furthest, c.endX); // never beyond it, not even for a frame
        input.Clear();
        Engine::Reset();
        PlayerMovementController::ParavaneSide = Sides::None;
    }
}

TEST_F(PlayerMovementTest, ANewRunnerStartsAwayFromAnyDivider) {
    // The last level ended beside a divider; the next runner must not inherit its side.
    PlayerMovementController::ParavaneSide = Sides::Left;
    BuildWorld(WithRoad(Vector3(1.5f, 0.0f, 0.0f)));
    Step();
    EXPECT_EQ(PlayerMovementController::ParavaneSide, Sides::None);
    EnterState(States::Run);
    Step();
    // Had Left survived, the runner would have been moved to −0.5 or further left. Staying at
    // exactly 1.5 shows that the side has no hold on it.
    EXPECT_FLOAT_EQ(position().x, 1.5f);
}

// The same fraction of the screen dragged in the same time gives the same swerve on every window size,
// and at the tuning's scale: a third of the screen in half a second takes the runner from one edge of its
// range most of the way to the other.
TEST_F(PlayerMovementTest, ADragAcrossAThirdOfAnyScreenSwervesFromEdgeToEdge) {
    struct Case {
        int width;
        int height;
    };
    std::vector<float> travelled;
    for (const Case c : {Case{1080, 1920}, Case{540, 960}, Case{720, 1280}}) {
        SCOPED_TRACE("screen width " + std::to_string(c.width));
        Screen::SetSize(c.width, c.height);
        BuildWorld(WithRoad(Vector3(-2.75f, 0.0f, 0.0f)));
        Step();
        EnterState(States::Run);
        // The drag is a fraction of the width: 12 pixels a frame on 1080, 8 on 720 and 6 on 540,
        // in the same 30 frames.
        const float third = static_cast<float>(c.width) / 3.0f;
        FingerDown(static_cast<float>(c.width) * 0.3f);
        DragFrames(third / 30.0f, 30); // half a second
        input.Release(0);
        // Extra time after the release, so that any swerve still dying away is counted in the
        // distance.
        StepSeconds(0.5f);
        // Distance from the left limit, where each run starts. The check for x above 2.0 thus asks
        // for more than 4.75 of the 5.5 units.
        travelled.push_back(position().x + 2.75f);
        EXPECT_GT(position().x, 2.0f) << "most of the way across the 5.5-unit range";
        input.Clear();
        Engine::Reset();
    }
    // The screen size is global rather than part of the world, so the usual size is restored for
    // later tests.
    Screen::SetSize(1080, 1920);
    for (float t : travelled)
        EXPECT_NEAR(t, travelled[0], 1e-3f);
}

// The reference width is 1080 and the factor is 1080 / width: 90 pixels on a 540 screen count as
// 180, on a 2160 screen as 45. Both directions are checked, so each conversion must undo the
// other.
TEST(SwerveReferencePixels, ScreenPixelsScaleToTheReferenceWidth) {
    struct Case {
        int width;
        float screenPixels;
        float referencePixels;
    };
    for (const Case c : {Case{1080, 90.0f, 90.0f}, Case{540, 90.0f, 180.0f}, Case{2160, 90.0f, 45.0f}}) {
        Screen::SetSize(c.width, c.width * 16 / 9);
        EXPECT_FLOAT_EQ(SwerveInputSystem::ToReferencePixels(c.screenPixels), c.referencePixels) << c.width;
        EXPECT_FLOAT_EQ(SwerveInputSystem::ToScreenPixels(c.referencePixels), c.screenPixels) << c.width;
    }
    Screen::SetSize(1080, 1920);
}

// ---- tilt ----

TEST_F(PlayerMovementTest, AFirmDragLeansTheBodyIntoTheSwerve) {
    for (float drag : {6.0f, -6.0f}) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        // Start on the far side so the runner stays inside the road while it leans.
        BuildWorld(WithRoad(Vector3(-2.5f * Mathf::Sign(drag), 0.0f, 0.0f)));
        Step();
        EnterState(States::Run);
        FingerDown(540.0f);
        DragFrames(drag, 50);
        // A precondition for the checks below: at the side limit of 2.75 the body straightens up
        // even under a firm drag, so the runner must still be short of it.
        ASSERT_LT(std::fabs(position().x), 2.7f);
        // Leaning to the right (z negative) when dragging right, keeping the pitch of −5°.
        float lean = -Mathf::Sign(drag) * movement()->_rotationAngle;
        EXPECT_LT(Mathf::Angle(holder()->localRotation(), Mathf::Euler(-5.0f, 0.0f, lean)), 2.5f);
        // Guards the amount of lean separately from its direction: the body must be nearly the
        // full angle away from upright.
        EXPECT_GT(HolderLeanFromRest(), movement()->_rotationAngle - 2.5f);
        input.Clear();
        Engine::Reset();
    }
}

// Two different reasons to stand up again: a drag too slow to count as a swerve, and a fast one
// that can no longer move the runner sideways. The firm drag of 6 pixels a frame in the test above
// does tilt the body, so the threshold lies between 3 and 6.
TEST_F(PlayerMovementTest, AGentleDragOrTheSideLimitLetsTheBodyReturnUpright) {
    struct Case {
        float startX;
        float drag;
    };
    // 3 px a frame stays under the tilt threshold; at ±2.75 the runner is pressed against the side limit.
    const Case cases[] = {{0.0f, 3.0f}, {0.0f, -3.0f}, {2.75f, 20.0f}, {-2.75f, -20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.startX) + " drag " + std::to_string(c.drag));
        BuildWorld(WithRoad(Vector3(c.startX, 0.0f, 0.0f)));
        Step();
        EnterState(States::Run);
        // Begins with a 15° lean so that there is something to recover from. A body already
        // upright would pass without having moved.
        holder()->SetLocalRotation(Mathf::Euler(-5.0f, 0.0f, 15.0f));
        FingerDown(540.0f);
        float previous = HolderLeanFromRest();
        for (int i = 0; i < 60; ++i) {
            DragFrames(c.drag, 1);
            float now = HolderLeanFromRest();
            // The lean may not grow in any frame, with a little slack for rounding. This catches a
            // body that swings back into the lean and still ends upright.
            EXPECT_LT(now, previous + 1e-4f) << "frame " << i;
            previous = now;
        }
        EXPECT_LT(previous, 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(position().x),
                        std::fabs(c.startX) > 0.0f ? 2.75f : std::fabs(position().x));
        input.Clear();
        Engine::Reset();
    }
}

// No finger touches the screen in this test, so the return must come from the lack of input alone.
TEST_F(PlayerMovementTest, WithTheFingerUpTheBodyReturnsUpright) {
    BuildWorld(WithRoad());
    Step();
    EnterState(States::Run);
    holder()->SetLocalRotation(Mathf::Euler(-5.0f, 0.0f, -15.0f));
    Step(30);
    EXPECT_LT(HolderLeanFromRest(), 0.1f);
}

// ---- end-game strip ----

TEST_F(PlayerMovementTest, OnTheEndGameStripTheSpeedGrowsByTwoPerSecondUpToTwenty) {
    struct Case {
        float start;
        float seconds;
        float expected;
    };
    // The expected speed is min(20, start + 2 · seconds): 8.2 + 6 gives 14.2, while 19.5 + 2 and
    // 8.2 + 20 both stop at 20.
    const Case cases[] = {
        {8.2f, 1.0f, 10.2f}, {8.2f, 3.0f, 14.2f}, {19.5f, 1.0f, 20.0f}, {8.2f, 10.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + " for " + std::to_string(c.seconds));
        BuildWorld(WithRoad());
        Step();
        EnterState(States::OnFinishWall);
        // Written after the state is entered, so each case grows from exactly this speed.
        movement()->_speed = c.start;
        float highest = c.start;
        for (int i = 0; i < static_cast<int>(c.seconds * 60.0f); ++i) {
            Step();
            // Watched in every frame, because a speed that passed 20 and was then brought back
            // would look right at the end.
            highest = std::max(highest, movement()->_speed);
        }
        EXPECT_NEAR(movement()->_speed, c.expected, 1e-3f);
        EXPECT_LE(highest, 20.0f);
        Engine::Reset();
    }
}

// ---- bounce ----

TEST_F(PlayerMovementTest, ABounceThrowsTheRunnerBackThenRecoversInTwoLinearSeconds) {
    // Starts well along the road to leave room behind. The speed is negative for about 12.3 / 13.3
    // s at a mean of 6.15, so the runner goes back roughly 5.7 units.
    BuildWorld(WithRoad(Vector3(0.0f, 0.0f, 20.0f)));
    Step();
    EnterState(States::Run);
    ASSERT_FLOAT_EQ(movement()->_speed, 8.2f);
    movement()->BounceBackGate(1.5f);
    // The new speed applies at once: the current one, negated and multiplied by the damage, here
    // −8.2 · 1.5.
    EXPECT_NEAR(movement()->_speed, -12.3f, 1e-4f);

    struct Sample {
        int frame;
        float speed;
    };
    // −12.3 to 1 over the first second, 1 to 8.2 over the next (which, chained on the first, starts one
    // frame later: 7.2 / 60 behind).
    const Sample samples[] = {
        {15, -12.3f + 13.3f * 0.25f}, {30, -5.65f}, {60, 1.0f}, {91, 4.6f}, {121, 8.2f}, {180, 8.2f}};
    int frame = 0;
    float z = position().z;
    for (const Sample& s : samples) {
        // Sample frames count from the bounce, so only the difference to the previous sample is
        // stepped.
        Step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(movement()->_speed, s.speed, 1e-3f) << "frame " << s.frame;
        if (s.frame == 15) {
            EXPECT_LT(position().z, z); // going backwards
        }
    }
}

TEST_F(PlayerMovementTest, ASecondBounceReplacesTheFirstRecovery) {
    BuildWorld();
    Step();
    movement()->BounceBackGate(1.5f);
    Step(30);
    ASSERT_NEAR(movement()->_speed, -5.65f, 1e-3f);
    // An enemy's bounce (damage 1) while the first still runs: −(−5.65) forwards, then the same profile.
    movement()->BounceBackGate(1.0f);
    EXPECT_NEAR(movement()->_speed, 5.65f, 1e-3f);
    Step(30);
    // Halfway from 5.65 to 1 is 3.325. If the first recovery were still writing the speed as well,
    // the value would not lie on this line.
    EXPECT_NEAR(movement()->_speed, (5.65f + 1.0f) / 2.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(movement()->_speed, 1.0f, 1e-3f);
    // Sixty frames for the ramp to 8.2 and one for the late start of the chained part.
    Step(61);
    EXPECT_NEAR(movement()->_speed, 8.2f, 1e-3f);
    Step(60);
    EXPECT_NEAR(movement()->_speed, 8.2f, 1e-3f);
}

// ---- jumps ----

TEST_F(PlayerMovementTest, AJumpDownArcsHigherThanAJumpUp) {
    struct Case {
        float offsetY;
        float power;
    };
    // The power follows from the vertical offset: 8 for a landing below the start, 4 for one level
    // with it or above.
    const Case cases[] = {{-2.0f, 8.0f}, {-0.5f, 8.0f}, {0.0f, 4.0f}, {2.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset y " + std::to_string(c.offsetY));
        BuildWorld(At(Vector3(0.7f, 1.0f, 5.0f)));
        Step();
        // The offset is relative to the start, so z ends at 5 + 6 = 11. Its x of 3 is there to
        // show that it is ignored.
        movement()->Jump(Vector3(3.0f, c.offsetY, 6.0f));
        EXPECT_TRUE(movement()->IsJumping);
        // Highest point of line + 4·power·t(1 − t) over t in [0, 1].
        float t = std::clamp((c.offsetY + 4.0f * c.power) / (8.0f * c.power), 0.0f, 1.0f);
        // The slope of the arc is zero at t = (offset + 4·power) / (8·power). For offset −2 and
        // power 8 that is 30 / 64 = 0.469, giving a peak of about 8.03; for offset 2 and power 4
        // it is 0.5625, giving about 6.06.
        float peak = 1.0f + c.offsetY * t + 4.0f * c.power * t * (1.0f - t);
        float highest = -100.0f;
        for (int i = 0; i < 65; ++i) {
            Step();
            highest = std::max(highest, position().y);
            EXPECT_FLOAT_EQ(position().x, 0.7f); // sideways stays the runner's own
        }
        // The height is sampled once a frame, so the true top may fall between two samples; the
        // tolerance covers that.
        EXPECT_NEAR(highest, peak, 0.02f);
        EXPECT_FALSE(movement()->IsJumping);
        EXPECT_NEAR(position().y, 1.0f + c.offsetY, 1e-4f);
        EXPECT_NEAR(position().z, 11.0f, 1e-4f);
        // The helper object of the jump must be gone after landing, or each jump would leave one
        // behind in the scene.
        EXPECT_EQ(GameObject::Find("JumpCarrier"), nullptr);
        Engine::Reset();
    }
}

TEST_F(PlayerMovementTest, TheEndGameLongJumpIsHighLongAndPassesThroughTriggers) {
    BuildWorld(At(Vector3(0.0f, 0.5f, 0.0f)));
    Step();
    // The skill must be set before Jump is called, since it is what turns an ordinary jump into
    // the long one. The 3.0 of height asked for below is then dropped.
    SkillManager::ActiveSkill = SkillManager::ActiveSkills::OnEndGameJumpSkill;
    movement()->Jump(Vector3(0.0f, 3.0f, 12.0f));
    EXPECT_FALSE(Capsule()->enabled());
    float highest = 0.0f;
    // Stops just short of two seconds. The four frames stepped later cross the end, which pins the
    // duration to between 118 and 122 frames.
    for (int i = 0; i < 118; ++i) {
        Step();
        highest = std::max(highest, position().y);
    }
    EXPECT_TRUE(movement()->IsJumping);
    EXPECT_FALSE(Capsule()->enabled());
    // A level arc peaks at its power, since 4 · 15 · 0.5 · 0.5 = 15, so the top is 15 above the
    // starting height.
    EXPECT_NEAR(highest, 0.5f + 15.0f, 0.02f);
    Step(4);
    EXPECT_FALSE(movement()->IsJumping);
    EXPECT_TRUE(Capsule()->enabled());
    EXPECT_NEAR(position().y, 0.5f, 1e-4f); // lands at the height it left
    EXPECT_NEAR(position().z, 12.0f, 1e-4f);
}

TEST_F(PlayerMovementTest, ABumperHopsTheBodyAndPutsItBack) {
    BuildWorld();
    Step();
    // The hop moves this child of the holder in local space, so the height is compared with the
    // child's own resting place and not with the runner's position.
    Transform* body = holder()->GetChild(0);
    Vector3 rest = body->localPosition();
    player()->JumpOnBumber();
    Step(5);
    EXPECT_GT(body->localPosition().y, rest.y + 0.05f);
    Step(10);
    EXPECT_NEAR(body->localPosition().y, rest.y, 1e-5f);
}

// ---- stack motion ----

TEST_F(PlayerMovementTest, ASinglePieceIsNotMovedByTheStackMotion) {
    BuildWorld();
    Step();
    FillStack(1);
    // Displaced sideways so that a follow motion would be visible: in a larger stack the same
    // offset is pulled to zero.
    Shell(0)->SetLocalPosition(Vector3(0.4f, 0.0f, 0.0f));
    Step(30);
    EXPECT_FLOAT_EQ(Shell(0)->localPosition().x, 0.4f);
}

TEST_F(PlayerMovementTest, OuterPiecesFollowTheBodyLaterThanInnerOnes) {
    BuildWorld();
    Step();
    FillStack(20);
    for (int i = 0; i < ShellCount(); ++i)
        Shell(i)->SetLocalPosition(Vector3(0.5f, 0.0f, 0.0f));
    Step();
    // All pieces start 0.5 off, so after one frame the remaining x shows each piece's lag
    // directly: zero for the innermost, never less further out, and still above 0.3 for the
    // outermost.
    EXPECT_FLOAT_EQ(Shell(0)->localPosition().x, 0.0f); // the innermost one follows at once
    for (int i = 1; i < ShellCount(); ++i)
        EXPECT_GE(Shell(i)->localPosition().x, Shell(i - 1)->localPosition().x) << "shell " << i;
    EXPECT_GT(TopShell()->localPosition().x, 0.3f);
    // Given time, all catch up.
    Step(60);
    for (int i = 0; i < ShellCount(); ++i)
        EXPECT_NEAR(Shell(i)->localPosition().x, 0.0f, 1e-3f) << "shell " << i;
}

TEST_F(PlayerMovementTest, APieceStillGrowingInKeepsItsPlaceAndRestartsTheLag) {
    BuildWorld();
    Step();
    FillStack(20);
    for (int i = 0; i < ShellCount(); ++i)
        Shell(i)->SetLocalPosition(Vector3(0.5f, 0.0f, 0.0f));
    // A height scale below 1 is what makes the piece count as still growing in.
    Shell(10)->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));
    Step();
    EXPECT_FLOAT_EQ(Shell(10)->localPosition().x, 0.5f);
    // The lag starts again from the piece after it, so it follows as closely as the second innermost.
    EXPECT_LT(Shell(11)->localPosition().x, Shell(9)->localPosition().x);
    // Both pieces started from the same offset, so an equal lag has to leave them at exactly the
    // same x.
    EXPECT_FLOAT_EQ(Shell(11)->localPosition().x, Shell(1)->localPosition().x);
}

TEST_F(PlayerMovementTest, TheBodyBobsAgainstHeightChanges) {
    struct Case {
        float dyPerFrame;
        float bob;
    };
    // Ten pieces: going down by 0.05 a frame bobs up by 0.05·10/5; going up, down by 0.05·10/3.5.
    const Case cases[] = {{-0.05f, 0.1f}, {0.05f, -0.05f * 10.0f / 3.5f}, {0.0f, 0.0f}, {-0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dy " + std::to_string(c.dyPerFrame));
        BuildWorld(At(Vector3(0.0f, 20.0f, 0.0f)));
        Step();
        FillStack(10);
        Transform* mainMesh = movement()->_mainMesh.Get();
        // The height changes by the same amount in every frame for a second and a half, which
        // gives the bob time to settle at its final value before it is measured.
        for (int i = 0; i < 90; ++i) {
            Vector3 p = position();
            runner()->transform()->SetPosition(Vector3(p.x, p.y + c.dyPerFrame, p.z));
            Step();
        }
        EXPECT_NEAR(mainMesh->localPosition().y, c.bob, 1e-3f);
        Engine::Reset();
    }
}

// ---- ground ----

TEST_F(PlayerMovementTest, TheRunnerFollowsOnlyTheRoadLayerDown) {
    struct Case {
        int blockLayer;
        float groundY;
    };
    // A block on the road: on the road layer the runner rides on it, on any other it is looked through.
    const Case cases[] = {{0, 0.0f}, {8, 0.0f}, {12, 0.0f}, {5, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("block layer " + std::to_string(c.blockLayer));
        Options options = WithRoad(Vector3(0.0f, 1.5f, 0.0f));
        // The lambda holds c by reference, so it has to run while this iteration's case is still
        // alive.
        options.extra = [&c] {
            GameObject* block = GameObject::New("Block");
            block->SetLayer(c.blockLayer);
            auto* box = block->AddComponent<BoxCollider>();
            box->SetSize(Vector3(6.0f, 0.5f, 40.0f));
            // Half the height of 0.5 puts the bottom at 0 and the top at 0.5, the ground height
            // expected for layer 5. In z the block spans −5 to 35, so the runner stays over it for
            // the whole test.
            box->SetCenter(Vector3(0.0f, 0.25f, 15.0f));
        };
        BuildWorld(options);
        Step();
        EnterState(States::Run);
        float y = position().y;
        Step();
        // A quarter of the way each frame at 60 frames a second.
        EXPECT_NEAR(position().y, y + (c.groundY - y) * 0.25f, 1e-4f);
        Step(60);
        EXPECT_NEAR(position().y, c.groundY, 1e-4f);
        Engine::Reset();
    }
}

TEST_F(PlayerMovementTest, OnASlopeTheRunnerTurnsUpToTheSurfaceAFewTenthsOfADegreeAFrame) {
    Options options = At(Vector3(0.0f, 0.0f, 0.0f));
    options.extra = [] {
        GameObject* slope = GameObject::New("Slope");
        slope->SetLayer(GameLayers::Road);
        slope->transform()->SetEulerAngles(Vector3(-10.0f, 0.0f, 0.0f));
        auto* box = slope->AddComponent<BoxCollider>();
        box->SetSize(Vector3(6.0f, 0.3f, 80.0f));
        // Lowered by half its thickness, so the top surface passes through the origin, right where
        // the runner starts.
        box->SetCenter(Vector3(0.0f, -0.15f, 0.0f));
    };
    BuildWorld(options);
    Step();
    EnterState(States::Run);
    Vector3 normal = Mathf::Euler(-10.0f, 0.0f, 0.0f) * Vec3::up;
    for (int frames : {1, 10}) {
        // Measured afresh for each round, because the runner may have turned already. The check is
        // on the change: 0.35° for one frame, 3.5° for ten.
        float before = Mathf::Angle(runner()->transform()->up(), Vec3::up);
        Step(frames);
        EXPECT_NEAR(Mathf::Angle(runner()->transform()->up(), Vec3::up) - before, 0.35f * frames, 0.01f);
    }
    // The eleven frames above turned the runner by 3.85°. The remaining 6.15° need at most 18
    // frames at that rate, so it has settled on the surface normal by now.
    Step(40);
    EXPECT_LT(Mathf::Angle(runner()->transform()->up(), normal), 0.05f);
    EXPECT_GT(position().y, 0.5f); // climbing with the slope
}

// ---- speed roads ----

TEST_F(PlayerMovementTest, ASpeedRoadMultipliesTheSpeedAndItsEndRestoresTheStartSpeed) {
    BuildWorld();
    Step();
    // The first argument multiplies the current speed, 8.2 · 1.5 = 12.3, and the change is spread
    // over a second. The flag tells whether the road begins (false) or ends (true).
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 0.0f);
    EXPECT_TRUE(movement()->isOnRamp());
    EXPECT_TRUE(movement()->fakeIsOnRamp());
    Step(30);
    float half = movement()->_speed;
    EXPECT_GT(half, 8.2f);
    EXPECT_LT(half, 12.3f);
    Step(30);
    EXPECT_NEAR(movement()->_speed, 12.3f, 1e-3f);

    // A second speed road on top multiplies what the runner has now.
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 0.0f);
    Step(60);
    EXPECT_NEAR(movement()->_speed, 12.3f * 1.5f, 1e-3f);

    // Ending goes back to the start speed and does not divide by the factor; after two stacked
    // roads a division would leave 12.3. The ramp flags drop at once, while the speed still takes
    // its second.
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, true, 0.0f);
    EXPECT_FALSE(movement()->isOnRamp());
    EXPECT_FALSE(movement()->fakeIsOnRamp());
    Step(60);
    EXPECT_NEAR(movement()->_speed, 8.2f, 1e-3f);
}

TEST_F(PlayerMovementTest, TheFirstSecondsOnASpeedRoadAreMarkedForTheStackMotion) {
    BuildWorld();
    Step();
    EventManager::ChangeSpeedOnRoads.Invoke(2.0f, false, 0.0f);
    // The two steps bracket the moment the mark expires, between 2.65 and 2.75 seconds after
    // entry. The real ramp flag has to outlast it.
    StepSeconds(2.65f);
    EXPECT_TRUE(movement()->fakeIsOnRamp());
    StepSeconds(0.1f);
    EXPECT_FALSE(movement()->fakeIsOnRamp());
    EXPECT_TRUE(movement()->isOnRamp());
}

// ---- spline paths ----

class SplineFollowTest : public PlayerMovementTest {
protected:
    // A gate's path with a road mesh of one channel 3 wide (edge at x = 1.5), rising at its end.
    static SplineComputer* MakePath() {
        GameObject* go = GameObject::New("GatePath");
        auto* path = go->AddComponent<SplineComputer>();
        // The last point is 2 units up, so leaving the path high and coming back down to the old
        // height are two separate, visible steps.
        path->SetPoints({Vector3(1.0f, 0.0f, 4.0f), Vector3(2.0f, 0.0f, 9.0f), Vector3(2.0f, 2.0f, 16.0f)});
        go->AddComponent<SplineMesh>()->AddChannel(3.0f);
        return path;
    }
    SplineFollower* follower() const { return runner()->GetComponent<SplineFollower>(); }
    PlayerVfxController* vfx() const { return runner()->GetComponent<PlayerVfxController>(); }
};

TEST_F(SplineFollowTest, TheRunnerIsCarriedToThePathFollowsItAndGetsControlBackAtItsEnd) {
    BuildWorld();
    Step();
    EnterState(States::Run);
    SplineComputer* path = MakePath();
    follower()->SetFollowSpeed(20.0f);
    EXPECT_FALSE(follower()->follow());

    player()->StartFollowSpline(path);
    // Control is taken away at the call itself, before the runner has reached the path, so neither
    // swerving nor forward running can disturb the approach.
    EXPECT_FALSE(movement()->canSwerve());
    EXPECT_FALSE(movement()->canFollow());

    // Linearly to p0 over 0.25 s, turning towards p1 about y only.
    Step(6);
    Vector3 p0 = path->GetPoint(0);
    // The approach lasts 15 frames, so after 6 of them the runner is 0.4 of the way from the
    // origin to p0, at x 0.4 and z 1.6.
    EXPECT_NEAR(position().x, p0.x * 6.0f / 15.0f, 1e-3f);
    EXPECT_NEAR(position().z, p0.z * 6.0f / 15.0f, 1e-3f);
    float yaw = Mathf::DeltaAngle(0.0f, runner()->transform()->eulerAngles().y);
    // The turn aims at p1 as seen from the starting place, the origin: atan2(2, 9) is about 12.5°,
    // not the 11.3° of the line from p0 to p1. After 6 of 15 frames that makes about 5°.
    float finalYaw = std::atan2(2.0f, 9.0f) * Mathf::Rad2Deg;
    EXPECT_NEAR(yaw, finalYaw * 6.0f / 15.0f, 0.05f);
    EXPECT_NEAR(runner()->transform()->eulerAngles().x, 0.0f, 1e-3f);

    int frames = 6;
    // The bound turns a follower that never starts into a failed assertion instead of an endless
    // loop. The count already includes the 6 frames above.
    while (!follower()->follow() && frames < 30) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(follower()->follow());
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(follower()->spline(), path);
    EXPECT_NEAR(Mathf::Distance(position(), p0), 0.0f, 1e-3f);

    // Side particles at the road's edges, the main trail off.
    ParticleSystem* left = vfx()->_leftRoofParticle.Get();
    ParticleSystem* right = vfx()->_rightRoofParticle.Get();
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_TRUE(right->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(left->transform()->localPosition().x, -1.5f);
    EXPECT_FLOAT_EQ(right->transform()->localPosition().x, 1.5f);
    EXPECT_FALSE(vfx()->_trailRenderer->emitting());

    // Following: carried along the path, not by the forward speed.
    Step(15);
    EXPECT_TRUE(follower()->follow());
    EXPECT_NEAR(Mathf::Distance(position(), path->EvaluatePosition(follower()->percent())), 0.0f, 1e-3f);

    while (follower()->follow() && frames < 200) {
        Step();
        ++frames;
    }
    ASSERT_FALSE(follower()->follow());
    EXPECT_TRUE(movement()->canSwerve());
    EXPECT_TRUE(movement()->canFollow());
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_TRUE(vfx()->_trailRenderer->emitting());
    EXPECT_NEAR(position().y, 2.0f, 1e-3f);

    // Straightened out in 0.25 s; back down to the height it had before the path 0.15 s + 0.2 s later.
    Step(6);
    EXPECT_NEAR(position().y, 2.0f, 1e-3f);
    // Now 0.4 s after the end, past both the 0.25 s of straightening and the 0.35 s at which the
    // descent is complete.
    Step(18);
    EXPECT_LT(Mathf::Angle(runner()->transform()->rotation(), QuaternionIdentity()), 0.01f);
    EXPECT_FLOAT_EQ(position().y, 0.0f);
    float z = position().z;
    Step(10);
    EXPECT_GT(position().z, z + 1.0f); // running on by itself again
}

TEST_F(SplineFollowTest, SwervingOnAPathShiftsTheFollowerWithinItsLimits) {
    BuildWorld();
    Step();
    // Switched on by hand without a path, so the drag acts on the follower's sideways offset while
    // nothing carries the runner along.
    movement()->IsOnSplineSwerve = true;
    FingerDown(300.0f);
    DragFrames(5.0f, 1);
    float factor = swerve()->MoveFactorX();
    // The same product as on the open road, applied to the offset instead of the position.
    EXPECT_NEAR(follower()->motionOffset().x, factor * movement()->_playerSettings.SwerveSpeed() / 60.0f,
                1e-5f);
    DragFrames(30.0f, 25);
    EXPECT_FLOAT_EQ(follower()->motionOffset().x, 2.75f);
    // Sixty frames, because the offset has to cross the full 5.5 units from one limit to the
    // other.
    DragFrames(-30.0f, 60);
    EXPECT_FLOAT_EQ(follower()->motionOffset().x, -2.75f);
    EXPECT_FLOAT_EQ(follower()->motionOffset().y, 0.0f);
}

} // namespace

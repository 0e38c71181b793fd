// Moves, rotations, scales, jumps and punches of a Transform, checked against hand-worked values.
#include "TweenFixture.h"
#include "platform/Mathf.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {
// Moves its transform along z every frame, as the runner does while a tween changes its height.
class Walker : public Behaviour {
public:
    // At a quarter second per frame this moves the walker one unit a frame.
    float speed = 4.0f;

protected:
    // Reads the whole local position and writes it back with only z changed, so a height written
    // by a tween passes through untouched. The reverse must hold too: a one-axis tween that wrote
    // back a remembered z would undo these steps.
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.z += speed * Time::DeltaTime();
        transform()->SetLocalPosition(p);
    }
};

// One row of the table: start creates the tween, read picks the space in which the result is
// measured, and from and to are whole vectors, so the axes a one-axis tween must leave alone are
// checked as well.
struct VectorCase {
    const char* name;
    // Leaves the ease unset, because the half-time check relies on the default one.
    std::function<Tween(Transform*)> start;
    std::function<Vector3(Transform*)> read;
    Vector3 from, to;
    bool exact; // local values are written as they are; world values pass through the parent
};
} // namespace

TEST_F(TweenTest, VectorTweensReachThreeQuartersAtHalfTimeWithTheDefaultEaseAndEndExactly) {
    // The child sits under a moved, scaled parent so that world and local values differ.
    auto local = [](Transform* t) { return t->localPosition(); };
    auto world = [](Transform* t) { return t->position(); };
    auto scale = [](Transform* t) { return t->localScale(); };
    const Vector3 p0(1, 2, 3); // local start; world start = (11, 4, 3) with the parent below
    const std::vector<VectorCase> cases = {
        {"Move",
         [](Transform* t) {
             return Tweens::Move(t, {15, 8, -2}, 1.0f);
         },
         world,
         {11, 4, 3},
         {15, 8, -2},
         false},
        {"MoveX",
         [](Transform* t) { return Tweens::MoveX(t, 15, 1.0f); },
         world,
         {11, 4, 3},
         {15, 4, 3},
         false},
        {"MoveY",
         [](Transform* t) { return Tweens::MoveY(t, 8, 1.0f); },
         world,
         {11, 4, 3},
         {11, 8, 3},
         false},
        {"MoveZ",
         [](Transform* t) { return Tweens::MoveZ(t, -2, 1.0f); },
         world,
         {11, 4, 3},
         {11, 4, -2},
         false},
        {"MoveLocal",
         [](Transform* t) {
             return Tweens::MoveLocal(t, {5, 6, 7}, 1.0f);
         },
         local,
         p0,
         {5, 6, 7},
         true},
        {"MoveLocalX",
         [](Transform* t) { return Tweens::MoveLocalX(t, 5, 1.0f); },
         local,
         p0,
         {5, 2, 3},
         true},
        {"MoveLocalY",
         [](Transform* t) { return Tweens::MoveLocalY(t, 6, 1.0f); },
         local,
         p0,
         {1, 6, 3},
         true},
        {"MoveLocalZ",
         [](Transform* t) { return Tweens::MoveLocalZ(t, 7, 1.0f); },
         local,
         p0,
         {1, 2, 7},
         true},
        {"Scale",
         [](Transform* t) { return Tweens::Scale(t, Vector3(3, 5, 9), 1.0f); },
         scale,
         {1, 1, 1},
         {3, 5, 9},
         true},
        {"ScaleUniform",
         [](Transform* t) { return Tweens::Scale(t, 0.0f, 1.0f); },
         scale,
         {1, 1, 1},
         {0, 0, 0},
         true},
        {"ScaleX",
         [](Transform* t) { return Tweens::ScaleX(t, 3, 1.0f); },
         scale,
         {1, 1, 1},
         {3, 1, 1},
         true},
        {"ScaleY",
         [](Transform* t) { return Tweens::ScaleY(t, 3, 1.0f); },
         scale,
         {1, 1, 1},
         {1, 3, 1},
         true},
        {"ScaleZ",
         [](Transform* t) { return Tweens::ScaleZ(t, 3, 1.0f); },
         scale,
         {1, 1, 1},
         {1, 1, 3},
         true},
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's objects and tweens before the new scene is made, so rows
        // cannot influence one another.
        Engine::Reset();
        SceneManager::CreateScene("Test");
        Transform* parent = NewTransform("Parent");
        // The parent scales the child's local (1, 2, 3) to (1, 4, 3) and shifts it by 10 along x,
        // which gives the world start (11, 4, 3) used in the rows.
        parent->SetPosition({10, 0, 0});
        parent->SetLocalScale({1, 2, 1});
        Transform* t = NewTransform("Child", parent);
        t->SetLocalPosition(p0);
        Tween tween = c.start(t);
        Frames(2);
        // Two quarter-second frames are half of the duration, where OutQuad gives 1 - 0.5 * 0.5 =
        // 0.75. MoveX from 11 to 15 therefore reads 14, while its y and z, equal in from and to,
        // must still be 4 and 3.
        ExpectNear(c.read(t), c.from + (c.to - c.from) * 0.75f);
        Frames(2);
        // A world target is converted into the parent's space and back when it is read, which may
        // round; a local value has no such detour and must match to the last bit.
        if (c.exact)
            EXPECT_EQ(c.read(t), c.to);
        else
            ExpectNear(c.read(t), c.to);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherCode) {
    Transform* runner = NewTransform("Runner");
    runner->gameObject()->AddComponent<Walker>();
    Engine::Step(Frame); // the walker starts
    // Read after the walker's first step, so that whatever it moved while starting does not count
    // towards the distances below.
    float z0 = runner->position().z;
    Tweens::MoveY(runner, 2.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(runner->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(runner->position().z, z0 + 2.0f, 1e-5f); // 4 units/s for half a second
    Frames(2);
    // The last step must write the end value itself, hence the exact comparison; z is a sum of
    // frame steps and gets a tolerance.
    EXPECT_EQ(runner->position().y, 2.0f);
    EXPECT_NEAR(runner->position().z, z0 + 4.0f, 1e-5f);
}

TEST_F(TweenTest, RotationsTakeTheShortestArc) {
    struct Case {
        const char* name;
        Quaternion start, end;
        float halfwayYaw; // Euler y read back at half time, Linear
    };
    // From 350 to 30 degrees the short way is 40 degrees forwards, so halfway is 370, read as 10.
    // From 0 to 270 it is 90 degrees back, so halfway is -45, read as 315. A quaternion and its
    // negation are the same rotation, but blending towards the negated one without flipping its
    // sign would take the long way round.
    const Case cases[] = {
        {"quarter turn", QuaternionIdentity(), Mathf::Euler(0, 90, 0), 45},
        {"270 degrees is a quarter turn back", QuaternionIdentity(), Mathf::Euler(0, 270, 0), 315},
        {"negated end quaternion", QuaternionIdentity(), -Mathf::Euler(0, 90, 0), 45},
        {"across zero", Mathf::Euler(0, 350, 0), Mathf::Euler(0, 30, 0), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        t->SetRotation(c.start);
        Tweens::Rotate(t, c.end, 1.0f).SetEase(Ease::Linear);
        Frames(2);
        // Compares modulo 360, so a yaw read as 359.999 still counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(t->eulerAngles().y, c.halfwayYaw), 0.0f, 1e-3f);
        Frames(2);
        // Measures the angle between the two rotations rather than their components, since the
        // result may carry the opposite sign of the end quaternion and still be correct.
        EXPECT_NEAR(Mathf::Angle(t->rotation(), c.end), 0.0f, 1e-2f);
    }
}

TEST_F(TweenTest, RotateByEulerAnglesWorldAndLocalUnderARotatedParent) {
    Transform* parent = NewTransform("Parent");
    parent->SetRotation(Mathf::Euler(0, 90, 0));
    Transform* worldChild = NewTransform("World", parent);
    Transform* localChild = NewTransform("Local", parent);
    // The child has no rotation of its own, so it starts at the parent's world yaw of 90. Reaching
    // world zero means turning its local rotation to -90.
    Tweens::Rotate(worldChild, Vector3(0, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::RotateLocal(localChild, Vector3(0, 0, 45), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(Mathf::DeltaAngle(worldChild->eulerAngles().y, 45), 0.0f, 1e-3f); // 90 -> 0 in the world
    // The local tween runs from 0 to 45 in the parent's space, so the parent's 90 degrees must not
    // appear in any of the three angles.
    ExpectNear(localChild->localEulerAngles(), {0, 0, 22.5f}, 1e-3f);
    Frames(2);
    EXPECT_NEAR(Mathf::Angle(worldChild->rotation(), QuaternionIdentity()), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::Angle(localChild->localRotation(), Mathf::Euler(0, 0, 45)), 0.0f, 1e-2f);
}

TEST_F(TweenTest, LookAtYTurnsOnlyTheYawTowardsThePoint) {
    Transform* t = NewTransform();
    t->SetPosition({1, 0, 1});
    t->SetRotation(Mathf::Euler(10, 0, 5)); // pitched and rolled; those must stay
    // The point is high above and to the right: only its direction seen from above counts.
    Tween tween = Tweens::LookAtY(t, {11, 50, 1}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // Seen from (1, 0, 1), the point lies at (10, 50, 0). Without the height that is straight
    // along +x, a yaw of 90, and half of the turn from 0 is 45.
    EXPECT_NEAR(t->eulerAngles().y, 45.0f, 1e-2f);
    Frames(2);
    EXPECT_FALSE(tween.IsActive());
    Vector3 e = t->eulerAngles();
    // Pitch and roll are compared with their starting values: aiming at the point itself would
    // have tilted the pitch steeply upwards.
    EXPECT_NEAR(e.x, 10.0f, 1e-2f);
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
    EXPECT_NEAR(e.z, 5.0f, 1e-2f);
}

TEST_F(TweenTest, LookAtYGoesTheShortWayAndIgnoresAPointStraightAbove) {
    Transform* t = NewTransform();
    t->SetRotation(Mathf::Euler(0, 170, 0));
    Tweens::LookAtY(t, {-10, 0, -10}, 1.0f).SetEase(Ease::Linear); // yaw 225: 55 degrees on, not 305 back
    Frames(2);
    // Half of the 55 degrees is 27.5, and 170 + 27.5 = 197.5.
    EXPECT_NEAR(t->eulerAngles().y, 197.5f, 1e-2f);
    Transform* u = NewTransform();
    u->SetRotation(Mathf::Euler(0, 30, 0));
    // The point has no horizontal offset from the transform, so it defines no yaw and the old
    // heading has to stay. The five frames run past the full duration, which covers the final
    // write too.
    Tweens::LookAtY(u, {0, 5, 0}, 1.0f);
    Frames(5);
    EXPECT_NEAR(u->eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(TweenTest, JumpRisesJumpPowerAboveTheLineAtMidHopAndLandsExactly) {
    Transform* t = NewTransform();
    t->SetPosition({0, 0, 0});
    Tween tween = Tweens::Jump(t, {4, 2, 8}, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // The straight line is at (2, 1, 4) at half time, and the top of the single hop adds the full
    // jump power of 3 to y alone.
    ExpectNear(t->position(), {2, 1 + 3, 4});
    Frames(2);
    EXPECT_EQ(t->position(), Vector3(4, 2, 8));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, JumpWithTwoHopsTouchesTheLineBetweenThem) {
    Transform* t = NewTransform();
    // Two hops share the one second, so a hop lasts two frames: frames 1 and 3 fall on the tops
    // and frame 2 on the landing between them. The line itself climbs 0.5 per frame.
    Tweens::Jump(t, {0, 2, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Engine::Step(Frame);
    EXPECT_NEAR(t->position().y, 0.5f + 1.0f, 1e-5f); // top of the first hop
    Engine::Step(Frame);
    EXPECT_NEAR(t->position().y, 1.0f, 1e-5f); // between the hops, on the line
    Engine::Step(Frame);
    EXPECT_NEAR(t->position().y, 1.5f + 1.0f, 1e-5f);
}

TEST_F(TweenTest, JumpLocalWorksInTheParentsSpaceAndUsesTheEaseForTheLine) {
    Transform* swing = NewTransform("Swing");
    swing->SetPosition({0, 10, 100});
    Transform* rider = NewTransform("Rider", swing);
    rider->SetLocalPosition({0, 0, 0});
    Tweens::JumpLocal(rider, {0, -4, 2}, 1.0f, 1, 1.0f); // default ease OutQuad for the line
    Frames(2);
    // The line has covered three quarters of its way, but the hop still adds its full height of 1,
    // so y is -3 + 1 = -2. The hop thus follows plain time; if it were eased as well, it would
    // already be past its top here.
    ExpectNear(rider->localPosition(), {0, -4 * 0.75f + 1.0f, 2 * 0.75f});
    Frames(2);
    EXPECT_EQ(rider->localPosition(), Vector3(0, -4, 2));
    ExpectNear(rider->position(), {0, 6, 102});
}

TEST_F(TweenTest, PunchScaleStaysWithinItsDecayingAmplitudeAndEndsAtTheStart) {
    struct Case {
        // Scales the swings below the start value: 1 lets them go as deep as the envelope allows,
        // 0.5 half as deep, and 0 not at all.
        float elasticity;
        bool goesBelowStart;
    };
    for (Case c : {Case{1.0f, true}, Case{0.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.elasticity);
        Transform* t = NewTransform();
        t->SetLocalScale({2, 2, 2});
        const int vibrato = 4;
        Tween tween = Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.0f, vibrato, c.elasticity);
        float lowest = 0, highest = 0;
        int crossings = 0;
        float previous = 0;
        const float step = 1.0f / 64; // exact, 16 samples per oscillation
        // Stops one step short of the full second, so the tween is still running in all 63 samples
        // and its end can be checked separately.
        for (int i = 1; i < 64; ++i) {
            Engine::Step(step);
            float f = i * step;
            float offset = t->localScale().x - 2.0f;
            // The envelope shrinks in a straight line to zero. At f = 0.5 the offset may be at
            // most 0.25 above the start and, with elasticity 0.5, at most 0.125 below it.
            EXPECT_LE(std::fabs(offset), 0.5f * (1 - f) + 1e-5f) << "at " << f;
            EXPECT_GE(offset, -0.5f * (1 - f) * c.elasticity - 1e-5f) << "at " << f;
            EXPECT_EQ(t->localScale().x, t->localScale().z);
            lowest = std::min(lowest, offset);
            highest = std::max(highest, offset);
            // The first sample is skipped because previous still holds its initial value, not a
            // sample. The small threshold counts an offset of almost zero as not above the start,
            // so rounding there adds no false crossing.
            if (i > 1 && (offset > 1e-6f) != (previous > 1e-6f)) crossings++;
            previous = offset;
        }
        // The first peak is due a quarter of an oscillation in, at f = 1/16, where the envelope is
        // 0.5 * 15/16, about 0.469.
        EXPECT_GT(highest, 0.45f); // the first swing nearly reaches the punch
        EXPECT_EQ(lowest < -0.1f, c.goesBelowStart);
        if (c.elasticity > 0) {
            // Four oscillations make eight half swings, with seven changes of side between them.
            EXPECT_EQ(crossings, 2 * vibrato - 1);
        }
        Engine::Step(step);
        EXPECT_FALSE(tween.IsActive());
        // Compared exactly, because any leftover offset would add up when an object is punched
        // again and again.
        EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    }
}

TEST_F(TweenTest, PunchPositionAndRotationComeBackToTheStart) {
    Transform* t = NewTransform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalRotation(Mathf::Euler(0, 30, 0));
    // Both punches run on one transform at the same time, so neither may disturb the property the
    // other writes.
    Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 10, 1.0f);
    Tweens::PunchRotation(t, {0, 0, 20}, 0.5f, 10, 1.0f);
    float maxLift = 0, maxRoll = 0;
    // Half a second is 32 of these steps; stopping after 31 keeps both punches running while the
    // maxima are taken.
    for (int i = 0; i < 31; ++i) {
        Engine::Step(1.0f / 64);
        maxLift = std::max(maxLift, std::fabs(t->localPosition().y - 2.0f));
        // Turns an angle such as 340 into -20, so rolls to either side are measured alike.
        maxRoll = std::max(maxRoll, std::fabs(Mathf::DeltaAngle(0, t->localEulerAngles().z)));
    }
    // Ten oscillations in 32 steps leave about three samples for each, which can miss the peaks,
    // so only half of the punch is demanded.
    EXPECT_GT(maxLift, 0.5f);
    EXPECT_LE(maxLift, 1.0f);
    EXPECT_GT(maxRoll, 10.0f);
    EXPECT_LE(maxRoll, 20.0f + 1e-3f);
    Frames(1);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(Mathf::Angle(t->localRotation(), Mathf::Euler(0, 30, 0)), 0.0f, 1e-2f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

/*
 * Runs rigid bodies through fixed steps and compares their positions and velocities with values
 * worked out from simple mechanics. A test places its bodies, sets them up or pushes them, steps
 * the engine and only then reads the result, because forces and gravity act during a step. Bounds
 * are tight where a formula gives the answer and loose where contacts decide it. Kinematic bodies
 * are compared exactly, since nothing but the test may move them.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {
// Length of one step in seconds. The expected values below are computed from it, so bodies must be
// stepped with this same length.
constexpr float Step = 0.02f;

class RigidbodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // The radius of 0.25 is also the height of the centre when a ball rests on the ground at y 0.
    // The kinematic flag is set before any step runs, so a ball made kinematic does not fall even
    // a little first.
    static Rigidbody* Ball(const std::string& name, const Vector3& at, bool kinematic = false) {
        GameObject* go = GameObject::New(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // A collider with no Rigidbody, which makes it static: it carries the balls but does not fall
    // itself.
    static GameObject* Ground() {
        GameObject* go = GameObject::New("Road");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({20, 1, 20}); // top at y 0
        return go;
    }
    static void Run(float seconds) {
        // Rounding matters: a quotient such as 0.3 / 0.02 may come out just under 15 in floating
        // point, and cutting it off would lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / Step)); i < n; ++i)
            Engine::Step(Step);
    }
};
} // namespace

TEST_F(RigidbodyTest, ADynamicBodyFallsAndComesToRestOnAStaticBox) {
    Ground();
    Rigidbody* ball = Ball("Ball", {1, 3, 2});
    Run(0.5f);
    float y = ball->transform()->position().y;
    // The bound asks for 0.9 of the expected 1.2, which leaves room for the error of stepping.
    EXPECT_LT(y, 3.0f - 0.9f) << "about g t^2 / 2 = 1.2 down after half a second";
    Run(3.0f);
    Vector3 p = ball->transform()->position();
    // The margin of 0.03 allows for the small gap or overlap a contact solver leaves. Sideways the
    // ball was never pushed, hence the much tighter bounds on x and z.
    EXPECT_NEAR(p.y, 0.25f, 0.03f) << "resting on the road's top";
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
    EXPECT_LT(glm::length(ball->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesStayWhereTheyArePutUntilReleased) {
    Rigidbody* ball = Ball("Ball", {0, 3, 0}, true);
    // A push on a kinematic body must have no effect now, and must not be saved up either: after
    // the release below the ball has to fall, while 100 upwards would send it flying.
    ball->AddForce({0, 100, 0}, Rigidbody::ForceMode::VelocityChange);
    Run(1.0f);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 3, 0));
    ball->transform()->SetPosition({0, 5, 0});
    Run(0.1f);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 5, 0));
    ball->SetIsKinematic(false);
    Run(0.5f);
    EXPECT_LT(ball->transform()->position().y, 5.0f - 0.9f) << "falls from where it was put";
    // Half a second of gravity gives about 9.8 * 0.5 = 4.9 downwards; 4 leaves a margin.
    EXPECT_LT(ball->velocity().y, -4.0f);
    // Turning kinematic in mid-fall must stop the ball where it is and clear its velocity as well,
    // not just pause the motion.
    ball->SetIsKinematic(true);
    Vector3 held = ball->transform()->position();
    Run(0.5f);
    EXPECT_EQ(ball->transform()->position(), held);
    EXPECT_EQ(ball->velocity(), Vec3::zero);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    // A 2 kg ball without gravity, pushed with 10 along x; velocity after one fixed step.
    struct Case {
        Rigidbody::ForceMode mode;
        // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
        // step length. With 10 on 2 kg that gives 0.1, 0.2, 5 and 10 in the order listed.
        float expected;
    } cases[] = {
        {Rigidbody::ForceMode::Force, 10.0f / 2.0f * Step},
        {Rigidbody::ForceMode::Acceleration, 10.0f * Step},
        {Rigidbody::ForceMode::Impulse, 10.0f / 2.0f},
        {Rigidbody::ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Called by hand so that each case gets a fresh scene; otherwise the balls of earlier
        // cases would sit at the same spot and collide with this one.
        SetUp();
        Rigidbody* ball = Ball("Ball", Vec3::zero);
        ball->SetMass(2.0f);
        ball->SetUseGravity(false);
        ball->AddForce({10, 0, 0}, c.mode);
        Engine::Step(Step);
        EXPECT_NEAR(ball->velocity().x, c.expected, 1e-4f);
        Engine::Step(Step);
        EXPECT_NEAR(ball->velocity().x, c.expected, 1e-4f) << "a force lasts one step";
        // Two full steps of travel at the final speed: the velocity is updated before the
        // position, so the first step already moves the ball. An impulse of 10 gives 5 * 0.04 =
        // 0.2.
        EXPECT_NEAR(ball->transform()->position().x, c.expected * 2 * Step, 1e-4f);
    }
}

TEST_F(RigidbodyTest, VelocityChangeTorqueSpinsAtThatRateAndFrozenAxesStayPut) {
    Rigidbody* ball = Ball("Ball", Vec3::zero);
    ball->SetUseGravity(false);
    // Angular drag would wear the spin down during the 25 steps, and the rate could not be
    // compared with a plain 4.
    ball->SetAngularDrag(0.0f);
    ball->SetConstraints(Rigidbody::FreezePositionY);
    ball->AddTorque({0, 0, 4}, Rigidbody::ForceMode::VelocityChange);
    // The y part must be swallowed by the frozen axis while the others pass through: after half a
    // second x is 4 * 0.5 = 2 and z is 16 * 0.5 = 8.
    ball->AddForce({4, 1, 16}, Rigidbody::ForceMode::VelocityChange);
    Run(0.5f);
    EXPECT_NEAR(ball->angularVelocity().z, 4.0f, 1e-3f);
    Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 8.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsByItsPerStepFactor) {
    Rigidbody* ball = Ball("Ball", Vec3::zero);
    ball->SetUseGravity(false);
    ball->SetDrag(2.0f);
    ball->SetVelocity({10, 0, 0});
    Run(0.2f);
    // Drag divides the speed by 1 + 2 * 0.02 = 1.04 in each step. The exponent is the number of
    // steps in 0.2 seconds, so 10 drops to about 6.76.
    EXPECT_NEAR(ball->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * Step), 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, AnExplosionThrowsReleasedBodiesOutwardAndUpButNotBeyondItsRadius) {
    // A cash pile: bodies held kinematic around a centre, released and blown apart at once.
    Vector3 centre{0, 1, 10};
    struct Placed {
        const char* name;
        Vector3 offset;
        Rigidbody* body = nullptr;
    } placed[] = {{"East", {1, 0, 0}},
                  {"West", {-1, 0, 0}},
                  {"North", {0, 0, 1}},
                  {"Far", {0, 0, -2}},
                  {"Outside", {3.5f, 0, 0}}};
    for (Placed& p : placed)
        p.body = Ball(p.name, centre + p.offset, true);
    // Gets the same blast as the others but is not released, which shows that the kinematic flag
    // is what shields it.
    Rigidbody* held = Ball("Held", centre + Vector3(0, 0, -1), true);
    Run(0.1f);
    for (Placed& p : placed) {
        p.body->SetIsKinematic(false);
        // The blast point lies one unit above the bodies, so a push straight away from it would
        // drive them down. The last argument, the upward shift, is what has to turn that into a
        // throw upwards.
        p.body->AddExplosionForce(500.0f, centre + Vec3::up, 3.0f, 3.0f);
    }
    held->AddExplosionForce(500.0f, centre + Vec3::up, 3.0f, 3.0f);
    Engine::Step(Step);
    for (Placed& p : placed) {
        SCOPED_TRACE(p.name);
        Vector3 v = p.body->velocity();
        Vector3 outward = glm::normalize(Vector3(p.offset.x, 0, p.offset.z));
        if (std::string(p.name) == "Outside") {
            // This body is sqrt(3.5^2 + 1) = 3.64 from the blast point and so beyond the radius of
            // 3; the blast must not touch it at all.
            EXPECT_NEAR(glm::length(Vector3(v.x, 0, v.z)), 0.0f, 1e-5f);
            EXPECT_LT(v.y, 0.0f) << "only gravity";
            continue;
        }
        EXPECT_GT(glm::dot(Vector3(v.x, 0, v.z), outward), 0.5f);
        EXPECT_GT(v.y, 0.5f) << "thrown up by the shifted explosion point";
    }
    // Falloff: the body twice as far away is pushed less.
    EXPECT_LT(glm::length(placed[3].body->velocity()), glm::length(placed[2].body->velocity()));
    // 500 over a 0.02 s step on 1 kg: at distance sqrt(2) from the point, (1 - sqrt(2)/3) of 10 units/s.
    float expected = 10.0f * (1.0f - std::sqrt(2.0f) / 3.0f);
    // One step of gravity is already in the velocity and is taken out first, leaving the blast's
    // share: 10 * (1 - 0.471), about 5.29.
    Vector3 east = placed[0].body->velocity() - Physics::gravity() * Step;
    EXPECT_NEAR(glm::length(east), expected, 0.05f);
    EXPECT_EQ(held->velocity(), Vec3::zero) << "kinematic bodies ignore forces";
    Run(0.3f);
    EXPECT_GT(placed[0].body->transform()->position().x, centre.x + 1.5f);
    EXPECT_GT(placed[0].body->transform()->position().y, centre.y);
    EXPECT_EQ(held->transform()->position(), centre + Vector3(0, 0, -1));
}

TEST_F(RigidbodyTest, MovingADynamicBodyByHandTeleportsIt) {
    Rigidbody* ball = Ball("Ball", {0, 10, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({1, 0, 0});
    Run(0.2f);
    // The new position must become the body's own starting point, or the next step would put the
    // ball back on its old path. Its velocity survives: one step at 1 unit a second takes x from 5
    // to 5.02.
    ball->transform()->SetPosition({5, 5, 5});
    Engine::Step(Step);
    Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 5.0f + Step, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ACopyIsABodyOfItsOwn) {
    Ground();
    Rigidbody* original = Ball("Ball", {0, 2, 0});
    original->SetMass(3.0f);
    // Copying a component copies its whole object and returns the matching component of the copy.
    // It is placed 4 units aside so the two balls cannot touch while they fall.
    Rigidbody* copy = Instantiate(original, Vector3(4, 6, 0), QuaternionIdentity());
    EXPECT_EQ(copy->mass(), 3.0f);
    Run(0.4f);
    EXPECT_LT(copy->transform()->position().y, 6.0f - 0.5f);
    EXPECT_NEAR(copy->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(original->transform()->position().x, 0.0f, 1e-3f);
    Run(2.0f);
    EXPECT_NEAR(copy->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(RigidbodyTest, AddingABodyToAStaticColliderAndTakingItAway) {
    GameObject* go = GameObject::New("Box");
    go->transform()->SetPosition({0, 5, 0});
    go->AddComponent<BoxCollider>();
    Run(0.2f);
    EXPECT_EQ(go->transform()->position().y, 5.0f);
    auto* rb = go->AddComponent<Rigidbody>();
    // The collider was there first, so it has to be handed over from the static world to the new
    // body.
    EXPECT_EQ(go->GetComponent<Collider>()->attachedRigidbody(), rb);
    Run(0.3f);
    float fallen = go->transform()->position().y;
    EXPECT_LT(fallen, 5.0f - 0.3f);
    Destroy(rb);
    // The step gives the removal time to take effect. The resting height is read only after it, so
    // that any movement within this step does not count as falling.
    Engine::Step(Step);
    EXPECT_EQ(go->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    float now = go->transform()->position().y;
    Run(0.3f);
    EXPECT_EQ(go->transform()->position().y, now) << "static again";
}

TEST_F(RigidbodyTest, AKinematicBodyThatStartsMovingAfterStandingStillPushesWithItsSpeed) {
    // A kinematic paddle stands still for a second beside a resting ball, then sweeps into it at 5 units
    // a second: the ball leaves at about that speed, as it would from a paddle that had never stood still.
    Ground();
    GameObject* paddle = GameObject::New("Paddle");
    paddle->transform()->SetPosition({-1.0f, 0.5f, 0});
    paddle->AddComponent<BoxCollider>()->SetSize({0.2f, 1.0f, 2.0f});
    paddle->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", {0, 0.25f, 0});
    // The pause is the point of the test: the paddle has been at rest when it starts to move, and
    // the ball has settled on the ground.
    Run(1.0f);
    ASSERT_LT(glm::length(ball->velocity()), 0.05f);
    constexpr float Speed = 5.0f;
    for (int i = 0; i < 30; ++i) {
        // Only the transform is moved and no velocity is set, so physics must work out the speed
        // from the movement: 0.1 per 0.02 seconds is 5. The gap is 0.65, from the paddle's face at
        // -0.9 to the ball's edge at -0.25, so they meet during the seventh step.
        paddle->transform()->Translate({Speed * Step, 0, 0});
        Engine::Step(Step);
    }
    EXPECT_GT(ball->transform()->position().x, 1.5f);
    EXPECT_NEAR(ball->velocity().x, Speed, 1.0f);
    // The paddle stops: a paddle that has just stopped pushes nothing any more.
    const float leftAt = ball->transform()->position().x;
    Run(0.5f);
    // At about 5 units a second the ball would cover some 2.5 in this time; 0.5 is enough to show
    // it was not stopped along with the paddle.
    EXPECT_GT(ball->transform()->position().x, leftAt + 0.5f) << "the ball rolls on by itself";
}

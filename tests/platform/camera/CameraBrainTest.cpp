/*
 * Sets up small scenes with one real camera carrying a CameraBrain and one or more virtual
 * cameras, runs the engine frame by frame and checks the resulting pose. Each virtual camera has a
 * pose and a priority; the brain picks the live one, cuts or blends to it and moves its own
 * transform, which shown() reads. A CameraFraming places its virtual camera relative to a follow
 * target, with optional damping. Changes made between frames reach the screen with the next
 * Engine::Step, so poses are checked after a step.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFraming.h"
#include "platform/camera/VirtualCamera.h"
#include "support/VectorNear.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// At this step 60 frames make one second, so blend weights can be worked out from frame counts.
constexpr float Dt = 1.0f / 60;

// Gives each test a fresh scene whose main camera carries the brain. The brain pointer does not
// own its object and is stale after Engine::Reset, so a test that resets midway must assign it
// anew or leave it alone.
class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        auto* go = GameObject::New("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    void TearDown() override { Engine::Reset(); }

    // Creating a camera counts as activating it, so among equal priorities the one made last is
    // live until something changes.
    static VirtualCamera* MakeVirtual(const std::string& name, const Vector3& position, int priority,
                                      const Vector3& euler = Vector3(0.0f)) {
        auto* go = GameObject::New(name);
        go->transform()->SetPositionAndRotation(position, Mathf::Euler(euler));
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    static void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(Dt);
    }
    // The pose on screen, which during a blend belongs to none of the virtual cameras.
    Vector3 shown() const { return brain->transform()->position(); }

    CameraBrain* brain = nullptr;
};

// Moves its object along +z at a steady speed once the game clock passes a start time.
class Mover : public Behaviour {
public:
    float speed = 8.0f;
    float startTime = 0.0f;
    // Chooses LateUpdate over Update, to check that cameras are placed after both.
    bool late = false;

protected:
    void Update() override {
        if (!late) Place();
    }
    void LateUpdate() override {
        if (late) Place();
    }

private:
    void Place() {
        // The position comes from the clock and is not summed up frame by frame, so it does not
        // depend on the frame rate. With speed 8 and start 0.5, z is 8 at 1.5 s; before the start,
        // max holds it at 0.
        double t = std::max(0.0, Time::GameTimeAsDouble() - startTime);
        transform()->SetPosition({0.0f, 0.0f, static_cast<float>(speed * t)});
    }
};
} // namespace

TEST_F(CameraBrainTest, LiveCameraIsTheHighestPriorityThenTheMostRecentlyActivated) {
    struct Case {
        const char* what;
        std::function<void(VirtualCamera* a, VirtualCamera* b, VirtualCamera* low)> act;
        const char* live;
    };
    const Case cases[] = {
        {"equal priorities: the later activation wins", [](auto, auto, auto) {}, "B"},
        {"re-activating the older one makes it the most recent",
         [](VirtualCamera* a, auto, auto) {
             // Off and on within one gap between frames still counts as a new activation, though
             // the brain never ran while it was off.
             a->gameObject()->SetActive(false);
             a->gameObject()->SetActive(true);
         },
         "A"},
        {"enabling the behaviour counts as activation",
         [](VirtualCamera* a, auto, auto) {
             a->SetEnabled(false);
             a->SetEnabled(true);
         },
         "A"},
        {"the live one switched off hands over",
         [](auto, VirtualCamera* b, auto) { b->gameObject()->SetActive(false); }, "A"},
        {"a lower priority never wins while a higher one is active",
         [](auto, auto, VirtualCamera* low) {
             // Low is now the most recent activation, yet its priority 5 stays below 10: recency
             // only decides between equals.
             low->gameObject()->SetActive(false);
             low->gameObject()->SetActive(true);
         },
         "B"},
        {"raising a priority switches at once", [](auto, auto, VirtualCamera* low) { low->SetPriority(11); },
         "Low"},
        {"all higher ones off",
         [](VirtualCamera* a, VirtualCamera* b, auto) {
             // One goes off through its object and the other through its behaviour; either way
             // takes a camera out of the choice.
             a->gameObject()->SetActive(false);
             b->SetEnabled(false);
         },
         "Low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an activation order of its own, so the scene is rebuilt. The reset
        // removes the fixture's camera, which is why brain is assigned again.
        Engine::Reset();
        SceneManager::CreateScene("Test");
        auto* go = GameObject::New("Main Camera");
        brain = go->AddComponent<CameraBrain>();
        VirtualCamera* a = MakeVirtual("A", {0, 0, 0}, 10);
        VirtualCamera* b = MakeVirtual("B", {10, 0, 0}, 10);
        VirtualCamera* low = MakeVirtual("Low", {20, 0, 0}, 5);
        // Lets the brain settle on B first, so the case tests a change and not the first choice.
        Steps(1);
        c.act(a, b, low);
        Steps(1);
        ASSERT_NE(brain->activeVirtualCamera(), nullptr);
        EXPECT_EQ(brain->activeVirtualCamera()->name(), c.live);
        EXPECT_EQ(VirtualCamera::Live(), brain->activeVirtualCamera());
    }
}

TEST_F(CameraBrainTest, FirstCameraIsACutAndASwitchBlendsEaseInOutOverTwoSeconds) {
    VirtualCamera* a = MakeVirtual("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVirtual("B", {10, 4, 0}, 10, {0, 90, 0});
    // B was made last and would win the tie, so it is switched off before the first frame to let A
    // be the first camera.
    b->gameObject()->SetActive(false);
    Steps(1);
    ExpectNear(shown(), {0, 0, 0}, 0.0f);
    EXPECT_FALSE(brain->isBlending());

    b->gameObject()->SetActive(true);
    Steps(1); // the switch is seen: weight 0
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    ExpectNear(shown(), {0, 0, 0}, 1e-5f);

    struct Checkpoint {
        int frames; // since the switch frame
        float weight;
    };
    // The weights follow 3t² − 2t³ over 120 frames. Frame 30 is t = 0.25, giving 0.1875 − 0.03125
    // = 0.15625.
    const Checkpoint checkpoints[] = {{30, 0.15625f}, {60, 0.5f}, {90, 0.84375f}};
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
        // Checkpoints count from the switch, so only the frames since the previous one are run.
        Steps(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        ExpectNear(shown(), Vector3(10, 4, 0) * c.weight, 2e-3f);
        // Quaternion takes w first, so (1, 0, 0, 0) is no rotation, which is A's. B is turned by
        // 90 degrees, so weight 0.5 must show 45.
        EXPECT_NEAR(Mathf::Angle(brain->transform()->rotation(), Quaternion(1, 0, 0, 0)), 90.0f * c.weight,
                    0.05f);
    }
    Steps(120 - done);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(shown(), {10, 4, 0}, 1e-5f);
    EXPECT_LT(Mathf::Angle(brain->transform()->rotation(), b->transform()->rotation()), 1e-2f);
    (void)a;
}

TEST_F(CameraBrainTest, ABlendFollowsTheOutgoingCameraOnlyWhileItStaysActive) {
    VirtualCamera* a = MakeVirtual("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVirtual("B", {10, 0, 0}, 5);
    Steps(1);
    b->SetPriority(20); // A stays active
    // The first frame sees the switch at weight 0; the 60 after it bring the blend halfway.
    Steps(1 + 60);
    a->transform()->SetPosition({0, 6, 0});
    Steps(1);
    // One more frame makes 61 of 120, a weight of about 0.5125. With A now at y = 6, the screen
    // should show about (5.125, 2.925, 0).
    float w = CameraBrain::Blend{}.Weight(61.0f / 120.0f);
    ExpectNear(shown(), Vector3(0, 6, 0) * (1 - w) + Vector3(10, 0, 0) * w, 2e-3f);

    // Switched off, it leaves its last pose behind.
    a->gameObject()->SetActive(false);
    // Moved after it was switched off, and far enough that a blend still reading A would miss the
    // expected pose by a wide margin.
    a->transform()->SetPosition({0, -50, 0});
    Steps(1);
    w = CameraBrain::Blend{}.Weight(62.0f / 120.0f);
    ExpectNear(shown(), Vector3(0, 6, 0) * (1 - w) + Vector3(10, 0, 0) * w, 2e-3f);
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromThePoseOnScreen) {
    MakeVirtual("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVirtual("B", {10, 0, 0}, 5);
    VirtualCamera* c = MakeVirtual("C", {0, 0, 20}, 1);
    Steps(1);
    b->SetPriority(20);
    Steps(1 + 60);
    Vector3 midway = shown();
    ExpectNear(midway, {5, 0, 0}, 2e-3f);
    c->SetPriority(30);
    Steps(1);
    // The new blend starts at weight 0 from the pose on screen. Starting from B's own pose would
    // make the picture jump by 5 units.
    ExpectNear(shown(), midway, 1e-5f);
    Steps(60);
    // Halfway through the new blend the start is still the pose held at the switch: (5, 0, 0) and
    // (0, 0, 20) give (2.5, 0, 10).
    ExpectNear(shown(), (midway + Vector3(0, 0, 20)) * 0.5f, 2e-3f);
}

TEST_F(CameraBrainTest, CustomBlendsApplyToTheirPairsAndCutsSwitchAtOnce) {
    VirtualCamera* a = MakeVirtual("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVirtual("B", {10, 0, 0}, 5);
    VirtualCamera* c = MakeVirtual("C", {0, 10, 0}, 1);
    VirtualCamera* d = MakeVirtual("D", {0, 0, 0}, 0);
    brain->SetCustomBlend("A", "B", {CameraBrain::Blend::Style::Linear, 1.0f});
    // The star matches any camera name on its side of the pair.
    brain->SetCustomBlend("*", "C", {CameraBrain::Blend::Style::Cut, 0.0f});
    brain->SetCustomBlend("D", "*", {CameraBrain::Blend::Style::EaseIn, 4.0f});
    // D to C matches both the second and the third entry, so this settles which one wins.
    EXPECT_EQ(brain->BlendFor(d, c).style, CameraBrain::Blend::Style::EaseIn) << "(from, *) beats (*, to)";
    EXPECT_EQ(brain->BlendFor(c, a).time, 2.0f) << "no match: the default";
    Steps(1);

    b->SetPriority(20);
    // 15 frames after the switch are a quarter of the one-second linear blend, hence 2.5 of 10
    // units.
    Steps(1 + 15);
    ExpectNear(shown(), {2.5f, 0, 0}, 2e-3f); // linear, 1 s
    Steps(45);
    ExpectNear(shown(), {10, 0, 0}, 1e-5f);
    EXPECT_FALSE(brain->isBlending());

    // All three priorities change before the next frame, so the brain sees a single switch from B
    // to C, which the cut applies to.
    b->SetPriority(0);
    a->SetPriority(0);
    c->SetPriority(50);
    Steps(1);
    ExpectNear(shown(), {0, 10, 0}, 1e-5f);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, FramingStandsBehindTheTrackedPointAndCentresIt) {
    auto* target = GameObject::New("Runner");
    target->SetTag("Target");
    target->transform()->SetPosition({1, 0, 30});
    VirtualCamera* cam = MakeVirtual("Runner Cam", {0, 0, 0}, 10, {15, 0, 0});
    auto* framing = cam->gameObject()->AddComponent<CameraFraming>();
    framing->SetCameraDistance(9.24f);
    framing->SetTrackedObjectOffset({0, 2, 0});
    framing->SetDamping({1, 1, 1});
    cam->SetFollow(GameObject::FindWithTag("Target")->transform());
    EXPECT_EQ(cam->framing(), framing);
    // The pose is reached in one frame in spite of the damping set above: without a previous pose
    // there is nothing to lag behind.
    Steps(1); // a new camera starts on its desired pose
    Vector3 tracked = target->transform()->position() + Vector3(0, 2, 0);
    ExpectNear(shown(), tracked - cam->transform()->forward() * 9.24f, 1e-4f);
    Camera* real = Camera::main();
    ASSERT_NE(real, nullptr);
    // Viewport (0.5, 0.5) is the centre of the picture, and z is the depth, which must equal the
    // camera distance.
    ExpectNear(real->WorldToViewportPoint(tracked), {0.5f, 0.5f, 9.24f}, 1e-4f);

    framing->SetCameraDistance(10.5f);
    // Without damping the new distance applies in full within one frame.
    framing->SetDamping({0, 0, 0});
    Steps(1);
    ExpectNear(shown(), tracked - cam->transform()->forward() * 10.5f, 1e-4f);

    // Turning the camera swings it around the tracked point.
    cam->transform()->SetRotation(Mathf::Euler(40, 0, 0));
    Steps(1);
    ExpectNear(real->WorldToViewportPoint(tracked), {0.5f, 0.5f, 10.5f}, 1e-4f);
}

TEST_F(CameraBrainTest, DampingGivesTheSamePoseAtEveryFrameRate) {
    // Runs the same 1.5 s of game time at a given frame rate. The reset removes the fixture's
    // brain, so the pose is read from the virtual camera.
    auto run = [](float fps) {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        auto* target = GameObject::New("Target");
        auto* mover = target->AddComponent<Mover>();
        mover->startTime = 0.5f;
        VirtualCamera* cam = MakeVirtual("Cam", {0, 0, 0}, 10, {10, 0, 0});
        auto* framing = cam->gameObject()->AddComponent<CameraFraming>();
        framing->SetCameraDistance(10.0f);
        // Equal damping on all axes keeps the lag independent of the camera's pitch, so one
        // formula gives the distance checked at the end.
        framing->SetDamping({0.5f, 0.5f, 0.5f});
        cam->SetFollow(target->transform());
        // Rounds to whole frames, 45 at 30 fps and 180 at 120 fps, so both runs end at the same
        // time.
        int frames = static_cast<int>(std::lround(1.5f * fps));
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / fps);
        // Where the camera would stand without damping; its distance from the actual position is
        // the lag.
        Vector3 desired =
            framing->DesiredPosition(target->transform()->position(), cam->transform()->rotation());
        return std::pair{cam->transform()->position(), desired};
    };
    auto [at30, desired30] = run(30.0f);
    auto [at120, desired120] = run(120.0f);
    ExpectNear(desired30, desired120, 1e-4f);
    ExpectNear(at30, at120, 1e-3f);
    // One second after the target set off at 8 units/s, a 0.5 s lag trails it by 8·0.5·(1 − e^−2).
    EXPECT_NEAR(glm::length(desired120 - at120), 8.0f * 0.5f * (1.0f - std::exp(-2.0f)), 1e-2f);
}

TEST_F(CameraBrainTest, DampingActsPerCameraAxisAndSettles) {
    auto* target = GameObject::New("Target");
    VirtualCamera* cam = MakeVirtual("Cam", {0, 0, 0}, 10, {0, 90, 0}); // looks along +x: its right is −z
    auto* framing = cam->gameObject()->AddComponent<CameraFraming>();
    framing->SetCameraDistance(5.0f);
    framing->SetDamping({0.0f, 0.0f, 1.0f}); // no lag sideways, lag along the view
    cam->SetFollow(target->transform());
    Steps(1);
    ExpectNear(shown(), {-5, 0, 0}, 1e-4f);

    target->transform()->SetPosition({4, 0, 4});
    Steps(1);
    EXPECT_NEAR(shown().z, 4.0f, 1e-4f) << "the camera's x axis has no damping";
    // The wanted x is 4 − 5 = −1 and the camera started the frame at −5, so most of that gap of 4
    // must remain.
    EXPECT_GT(4.0f - 5.0f - shown().x, 3.0f) << "its z axis lags";
    Steps(600);
    ExpectNear(shown(), {-1, 0, 4}, 1e-3f);
}

TEST_F(CameraBrainTest, TargetsMovedInLateUpdateAreFramedInTheSameFrame) {
    auto* target = GameObject::New("Target");
    auto* mover = target->AddComponent<Mover>();
    mover->late = true;
    VirtualCamera* cam = MakeVirtual("Cam", {0, 0, 0}, 10);
    auto* framing = cam->gameObject()->AddComponent<CameraFraming>();
    framing->SetDamping({0, 0, 0});
    framing->SetCameraDistance(6.0f);
    cam->SetFollow(target->transform());
    // A camera placed before LateUpdate would trail the target by one frame, 8/60 or about 0.13
    // units, far beyond the tolerance.
    Steps(10);
    ExpectNear(shown(), target->transform()->position() - Vector3(0, 0, 6), 1e-4f);
    // Proves that the target moved at all; for one standing still the check above would say
    // nothing about order.
    EXPECT_GT(target->transform()->position().z, 0.0f);
}

TEST_F(CameraBrainTest, LookAtTurnsTheCameraAndALostTargetLeavesItInPlace) {
    auto* target = GameObject::New("Target");
    target->transform()->SetPosition({10, 0, 10});
    VirtualCamera* cam = MakeVirtual("Cam", {0, 0, 0}, 10);
    auto* framing = cam->gameObject()->AddComponent<CameraFraming>();
    framing->SetDamping({0, 0, 0});
    // With a look-at target but none to follow, the camera turns and stays at the origin, so it
    // faces (1, 0, 1).
    cam->SetLookAt(target->transform());
    Steps(1);
    ExpectNear(brain->transform()->forward(), glm::normalize(Vector3(1, 0, 1)), 1e-4f);

    cam->SetFollow(target->transform());
    Steps(1);
    Vector3 pose = shown();
    Destroy(target);
    // The target goes at the end of the first frame, so the second is the one that runs without
    // it.
    Steps(2);
    EXPECT_EQ(cam->follow(), nullptr);
    ExpectNear(shown(), pose, 1e-5f);
}

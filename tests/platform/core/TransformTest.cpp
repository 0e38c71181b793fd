/*
 * Checks the Transform hierarchy: local values combine with the parent chain into world values,
 * and world values set on a child are solved back into local ones. Most tests use the fixture's
 * moved, turned and scaled parent with a child below it, and compare against poses worked out by
 * hand. The later tests feed in NaN, infinity or a flattened parent, and expect an error, an
 * unchanged pose and a physics body that keeps simulating.
 */
#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/core/Probe.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {
class TransformTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::CreateScene("Test");
        // A parent at (1, 2, 3), turned 90 degrees about y (+z goes to +x), scaled by 2.
        _parent = GameObject::New("parent")->transform();
        _parent->SetPosition({1, 2, 3});
        _parent->SetRotation(Mathf::Euler(0, 90, 0));
        _parent->SetLocalScale({2, 2, 2});
        // The child keeps an identity local pose here, so what a test reads from it in world space
        // comes from the parent until the test sets a local value.
        _child = GameObject::New("child", _parent)->transform();
    }
    Transform* _parent = nullptr;
    Transform* _child = nullptr;
};

// Compares by distance, so one tolerance covers the three axes together. A NaN component makes the
// distance NaN, which fails the check too.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what = "") {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Compares the angle between the two rotations rather than their components.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const char* what = "") {
    EXPECT_NEAR(Mathf::Angle(a, b), 0.0f, 0.05f) << what;
}
} // namespace

TEST_F(TransformTest, ChildWorldPoseComesFromTheParentChain) {
    _child->SetLocalPosition({1, 0, 0});
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 0, -2), moved by (1, 2, 3).
    ExpectNear(_child->position(), {1, 2, 1}, "position");
    _child->SetLocalRotation(Mathf::Euler(0, 90, 0));
    // The turns about y add up: 90 from the parent plus 90 of its own is 180, which points forward
    // at -z and right at -x.
    ExpectSameRotation(_child->rotation(), Mathf::Euler(0, 180, 0), "rotation");
    ExpectNear(_child->forward(), {0, 0, -1}, "forward");
    ExpectNear(_child->right(), {-1, 0, 0}, "right");
    ExpectNear(_child->lossyScale(), {2, 2, 2}, "scale");

    // Moving the parent moves the child: cached world values follow.
    _parent->SetPosition({0, 0, 0});
    // The local (1, 0, 0) still scales to (2, 0, 0) and turns to (0, 0, -2); just the parent's
    // offset is gone. With the scale back at 1 below, the same point lands at (0, 0, -1).
    ExpectNear(_child->position(), {0, 0, -2}, "after the parent moved");
    _parent->SetLocalScale({1, 1, 1});
    ExpectNear(_child->position(), {0, 0, -1}, "after the parent shrank");
}

TEST_F(TransformTest, SettingWorldValuesOnAChildSolvesItsLocalValues) {
    // Solved backwards: the offset from the parent is (0, 0, 2), undoing the 90 degree turn gives
    // (-2, 0, 0), and dividing by the scale of 2 gives (-1, 0, 0).
    _child->SetPosition({1, 2, 5});
    ExpectNear(_child->localPosition(), {-1, 0, 0}, "local position");
    ExpectNear(_child->position(), {1, 2, 5}, "position");
    // To end up unrotated in the world the child must cancel the parent's 90 degrees, so its local
    // turn is -90, the same rotation as 270.
    _child->SetRotation(QuaternionIdentity());
    ExpectSameRotation(_child->localRotation(), Mathf::Euler(0, 270, 0), "local rotation");
    _child->SetEulerAngles({0, 45, 0});
    EXPECT_NEAR(_child->eulerAngles().y, 45.0f, 1e-3f);
    // 45 - 90 is -45, which is reported wrapped as 315. This compares plain numbers, so the
    // wrapping matters here, unlike in ExpectSameRotation.
    EXPECT_NEAR(_child->localEulerAngles().y, 315.0f, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform* loose = GameObject::New("loose")->transform();
    loose->SetPosition({4, 0, 0});
    loose->SetRotation(Mathf::Euler(0, 30, 0));

    // With true the world pose is kept and the local values are solved again: a world scale of 1
    // under a parent scale of 2 needs a local scale of 0.5.
    loose->SetParent(_parent, true);
    ExpectNear(loose->position(), {4, 0, 0}, "world position stays");
    ExpectSameRotation(loose->rotation(), Mathf::Euler(0, 30, 0), "world rotation stays");
    ExpectNear(loose->lossyScale(), {1, 1, 1}, "world scale stays");
    ExpectNear(loose->localScale(), {0.5f, 0.5f, 0.5f}, "local scale compensates");

    // Going back to the root with true undoes that compensation, so the next step starts from a
    // local position of (4, 0, 0) and a scale of 1.
    loose->SetParent(nullptr, true);
    ExpectNear(loose->position(), {4, 0, 0}, "back at the root");
    ExpectNear(loose->localScale(), {1, 1, 1}, "back at the root");

    loose->SetParent(_parent, false);
    ExpectNear(loose->localPosition(), {4, 0, 0}, "local values kept");
    // (4, 0, 0) under the parent: scaled (8, 0, 0), turned (0, 0, -8), moved (1, 2, -5).
    ExpectNear(loose->position(), {1, 2, -5}, "so the world pose changes");
    loose->SetParent(nullptr, false);
    ExpectNear(loose->position(), {4, 0, 0}, "local values become world values");
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
    // The child has its own offset and a tilt about two axes on top of the parent's pose, so the
    // round trips must undo two levels of the chain.
    _child->SetLocalPosition({0, 1, 0});
    _child->SetLocalRotation(Mathf::Euler(30, 0, 10));
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {-3, 2, 7.5f}, {100, -50, 0.25f}};
    for (const Vector3& p : points) {
        ExpectNear(_child->InverseTransformPoint(_child->TransformPoint(p)), p, "point");
        ExpectNear(_child->InverseTransformDirection(_child->TransformDirection(p)), p, "direction");
    }
    // The three calls differ in what they apply to (0, 0, 1): the point is scaled to (0, 0, 2),
    // turned to (2, 0, 0) and moved to (3, 2, 3); the vector skips the move; the direction skips
    // both the move and the scale and keeps its length.
    ExpectNear(_parent->TransformPoint({0, 0, 1}), {3, 2, 3}, "point: scale, turn and move");
    ExpectNear(_parent->TransformDirection({0, 0, 1}), {1, 0, 0}, "direction: turn only");
    ExpectNear(_parent->TransformVector({0, 0, 1}), {2, 0, 0}, "vector: turn and scale");
    ExpectNear(_parent->InverseTransformPoint({3, 2, 3}), {0, 0, 1}, "inverse point");
    // The fourth component is 1 so that the matrix applies its translation; with 0 the parent's
    // position would be left out.
    ExpectNear(Vector3(_parent->worldToLocalMatrix() * Vector4(3, 2, 3, 1)), {0, 0, 1}, "matrix");
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
    Transform* t = GameObject::New("mover")->transform();
    t->SetRotation(Mathf::Euler(0, 90, 0));
    t->Translate({0, 0, 2}); // along its own forward
    ExpectNear(t->position(), {2, 0, 0}, "own axes");
    // Starts from (2, 0, 0), so a move along world z ends at (2, 0, 2). Along its own axes it
    // would have reached (4, 0, 0).
    t->Translate({0, 0, 2}, true);
    ExpectNear(t->position(), {2, 0, 2}, "world axes");

    t->SetRotation(QuaternionIdentity());
    t->Rotate({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0}, "turn about up");
    t->Rotate({90, 0, 0}); // local x is now world -z: forward tips down
    ExpectNear(t->forward(), {0, -1, 0}, "local pitch");
    t->SetRotation(Mathf::Euler(0, 90, 0));
    t->Rotate({90, 0, 0}, true); // about world x: forward (+x) is on the axis and stays
    ExpectNear(t->forward(), {1, 0, 0}, "world pitch");

    t->SetPosition({0, 0, 0});
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1}, "look at");
    ExpectNear(t->up(), {0, 1, 0}, "look at keeps up");
    // The mover sits at the origin, one unit on the -x side of the pivot (1, 0, 0). Half a turn
    // puts it one unit on the +x side, at (2, 0, 0), and flips its forward from -z to +z.
    t->RotateAround({1, 0, 0}, Vec3::up, 180);
    ExpectNear(t->position(), {2, 0, 0}, "rotate around");
    ExpectNear(t->forward(), {0, 0, 1}, "rotate around turns it too");
}

TEST_F(TransformTest, HasChangedAndVersionFollowWorldChangesThroughParents) {
    // The flag is cleared by hand first, so that finding it set afterwards is due to the parent's
    // move. The version is compared by size, not by an exact step.
    _child->hasChanged = false;
    uint64_t version = _child->version();
    _parent->SetPosition({5, 5, 5});
    EXPECT_TRUE(_child->hasChanged);
    EXPECT_GT(_child->version(), version);
}

TEST_F(TransformTest, NonFiniteValuesAreRefusedAndTheOldPoseKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(Transform*)> set;
    };
    // The entries cover setters as well as calls that work from the current pose, such as
    // Translate and RotateAround. Each gets at least one NaN or infinite component.
    const std::vector<Case> cases = {
        {"local position",
         [&](Transform* t) {
             t->SetLocalPosition({nan, 0, 0});
         }},
        {"position",
         [&](Transform* t) {
             t->SetPosition({0, inf, 0});
         }},
        {"local rotation", [&](Transform* t) { t->SetLocalRotation(Quaternion(nan, 0, 0, 1)); }},
        {"rotation", [&](Transform* t) { t->SetRotation(Quaternion(1, 0, inf, 0)); }},
        {"local euler angles",
         [&](Transform* t) {
             t->SetLocalEulerAngles({0, nan, 0});
         }},
        {"euler angles",
         [&](Transform* t) {
             t->SetEulerAngles({-inf, 0, 0});
         }},
        {"local scale",
         [&](Transform* t) {
             t->SetLocalScale({1, nan, 1});
         }},
        {"pose with a bad position",
         [&](Transform* t) {
             // Half of this pose is valid. The 45 degree turn must be dropped with the bad
             // position, since the checks below expect the old 90; likewise (9, 9, 9) must not get
             // through in the next case.
             t->SetPositionAndRotation({nan, 0, 0}, Mathf::Euler(0, 45, 0));
         }},
        {"pose with a bad rotation",
         [&](Transform* t) {
             t->SetPositionAndRotation({9, 9, 9}, Quaternion(nan, nan, nan, nan));
         }},
        {"translate",
         [&](Transform* t) {
             t->Translate({0, 0, inf});
         }},
        {"rotate",
         [&](Transform* t) {
             t->Rotate({nan, 0, 0});
         }},
        {"rotate around",
         [&](Transform* t) {
             t->RotateAround({nan, 0, 0}, Vec3::up, 90);
         }},
        {"forward",
         [&](Transform* t) {
             t->SetForward({nan, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        // Every case starts from the same known pose, so an earlier case cannot influence a later
        // one.
        _child->SetLocalPosition({1, 0, 0});
        _child->SetLocalRotation(Mathf::Euler(0, 90, 0));
        _child->SetLocalScale({1, 1, 1});
        // The grandchild shows whether a refused value leaks into the world values of objects
        // further down.
        Transform* grandchild = GameObject::New("grandchild", _child)->transform();
        grandchild->SetLocalPosition({0, 1, 0});
        Vector3 worldBefore = grandchild->position();
        Debug::Capture capture;
        c.set(_child);
        // Exactly one error per call: a method that sets several values, or works through another
        // setter, must not report the same bad input twice.
        EXPECT_EQ(capture.Count(Debug::Level::Error), 1u) << c.what;
        EXPECT_TRUE(capture.Contains(Debug::Level::Error, "'child'"))
            << c.what << ": the error names the object";
        ExpectNear(_child->localPosition(), {1, 0, 0}, c.what);
        ExpectSameRotation(_child->localRotation(), Mathf::Euler(0, 90, 0), c.what);
        ExpectNear(_child->localScale(), {1, 1, 1}, c.what);
        ExpectNear(grandchild->position(), worldBefore, c.what);
        Destroy(grandchild->gameObject());
        Step();
    }
}

TEST_F(TransformTest, AWorldValueThatCannotBeSolvedUnderAFlatParentIsRefused) {
    // Under a parent squashed to zero height no local value gives a world point off its plane.
    _parent->SetLocalScale({2, 0, 2});
    _child->SetLocalPosition({1, 0, 0});
    Debug::Capture capture;
    // The parent is at height 2 with a y scale of 0, so a child's world height is 2 + 0 * y = 2
    // whatever its local y is. Height 5 cannot be reached.
    _child->SetPosition({0, 5, 0});
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "'child'"));
    ExpectNear(_child->localPosition(), {1, 0, 0}, "kept");
    Transform* loose = GameObject::New("loose")->transform();
    loose->SetPosition({0, 3, 0});
    loose->SetParent(_parent, true);
    // Keeping the world pose would ask for a local y of (3 - 2) / 0 and a y scale of 1 / 0. Just y
    // is checked because the other axes still have a scale of 2.
    EXPECT_TRUE(std::isfinite(loose->localPosition().y) && std::isfinite(loose->localScale().y))
        << "re-parenting under a flat parent keeps finite local values";
}

TEST_F(TransformTest, ARefusedValueNeverReachesADynamicBody) {
    GameObject* ball = GameObject::New("ball");
    ball->transform()->SetPosition({0, 10, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    Step(5);
    // Read after the first steps, so the fall measured below starts from a body that has already
    // been simulated.
    float before = ball->transform()->position().y;
    Debug::Capture capture;
    ball->transform()->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Step(30);
    Vector3 p = ball->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // A finite position alone would also pass for a body that got stuck; the drop of more than 0.5
    // shows that it still moves.
    EXPECT_LT(p.y, before - 0.5f) << "the body still falls";
}

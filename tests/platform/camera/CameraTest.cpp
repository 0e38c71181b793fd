/*
 * Poses a camera at known places and checks how it maps world points to the screen and back, in
 * perspective and orthographic projection. Screen points are in pixels and viewport points run
 * from 0 to 1, both starting at the bottom left, with z as the distance along the camera's forward
 * axis. Expected values come from plain geometry, from a trip there and back, or from comparing
 * the renderer's matrices with the same mapping. The last test covers how the main camera is
 * chosen.
 */
#include "platform/camera/Camera.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/input/Screen.h"
#include "support/VectorNear.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The screen size decides the aspect, so it is fixed at 1080 by 1920: the centre is (540, 960) and
// the aspect 0.5625. The camera gets no tag, which the test of Camera::main relies on.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        SceneManager::CreateScene("Test");
        camera = GameObject::New("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        Engine::Reset();
    }

    Camera* camera = nullptr;
};

} // namespace

TEST_F(CameraTest, WorldAxesShowWhereTheyPointOnScreen) {
    struct Case {
        const char* what;
        Vector3 cameraEuler;
        Vector3 world;
        int side;   // -1 left of centre, 0 centre, +1 right
        int height; // -1 below, 0 centre, +1 above
    };
    // In the last case the point lies about 26.6 degrees below the horizon, since 5 down over 10
    // ahead is a slope of 0.5. The view axis is only 15 degrees down, so the point still shows
    // below centre.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 10}, 0, 0},
        {"+x is right", {0, 0, 0}, {2, 0, 10}, +1, 0},
        {"-x is left", {0, 0, 0}, {-2, 0, 10}, -1, 0},
        {"+y is up", {0, 0, 0}, {0, 2, 10}, 0, +1},
        {"turned to +x: -z is right", {0, 90, 0}, {10, 0, -2}, +1, 0},
        {"pitched down 15: eye level shows above centre", {15, 0, 0}, {0, 0, 10}, 0, +1},
        {"pitched down 15: the road below shows below centre", {15, 0, 0}, {0, -5, 10}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform()->SetEulerAngles(c.cameraEuler);
        Vector3 s = camera->WorldToScreenPoint(c.world);
        // Less than a thousandth of a pixel off counts as centred, which absorbs rounding in the
        // rotations.
        auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(s.x - 540.0f), c.side);
        EXPECT_EQ(sign(s.y - 960.0f), c.height);
        EXPECT_GT(s.z, 0.0f);
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndOrthographicSizeIsHalfTheHeight) {
    camera->SetFieldOfView(60.0f);
    // Half of the 60 degrees lies above the axis, so at depth 10 the top edge is tan 30° · 10,
    // about 5.77 up. The side edge is that times the aspect, about 3.25.
    float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    ExpectNear(camera->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10.0f}, 1e-5f);
    ExpectNear(camera->WorldToViewportPoint({top * camera->aspect(), 0, 10}), {1.0f, 0.5f, 10.0f}, 1e-5f);

    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);
    // Depth 50 gives the same edge as any other, because an orthographic view does not shrink with
    // distance.
    ExpectNear(camera->WorldToViewportPoint({0, 4, 50}), {0.5f, 1.0f, 50.0f}, 1e-5f);
    ExpectNear(camera->WorldToViewportPoint({-4 * camera->aspect(), -4, 3}), {0.0f, 0.0f, 3.0f}, 1e-5f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    // Turned about all three axes, so a swapped axis or a wrong rotation order cannot cancel out.
    camera->transform()->SetPositionAndRotation({3, 7, -12}, Mathf::Euler(20, -35, 5));
    const Vector3 screenPoints[] = {{540, 960, 10}, {0, 0, 0.5f}, {1080, 1920, 100}, {200, 1500, 9.24f}};
    for (bool ortho : {false, true}) {
        camera->SetOrthographic(ortho);
        for (const Vector3& s : screenPoints) {
            Vector3 world = camera->ScreenToWorldPoint(s);
            ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f);
            // The z of a screen point is measured along forward, not as the straight distance to
            // the point, which is longer away from the centre.
            EXPECT_NEAR(glm::dot(world - camera->transform()->position(), camera->transform()->forward()),
                        s.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ARayThroughAScreenPointPassesThroughWhatShowsThere) {
    camera->transform()->SetPositionAndRotation({0, 10, -8}, Mathf::Euler(30, 10, 0));
    const Vector3 targets[] = {{0, 0, 5}, {2.75f, 0, 12}, {-4, 1, 30}};
    for (bool ortho : {false, true}) {
        camera->SetOrthographic(ortho);
        for (const Vector3& target : targets) {
            Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            Vector3 toTarget = target - ray.origin;
            // Splits the way to the target into a part along the ray and a rest across it. The
            // rest is the target's distance from the ray and must vanish.
            float along = glm::dot(toTarget, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::length(toTarget - ray.direction * along), 0.0f, 1e-3f);
            EXPECT_NEAR(
                glm::dot(ray.origin - camera->transform()->position(), camera->transform()->forward()),
                camera->nearClipPlane(), 1e-4f)
                << "rays start on the near plane";
        }
    }
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheProjection) {
    camera->transform()->SetPositionAndRotation({1, 6, -9}, Mathf::Euler(25, 15, 0));
    // The depth checks at the end use these same two distances, 0.5 and 200.
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(200.0f);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->SetOrthographic(ortho);
        // The view matrix applies first, taking world to camera space, and the projection follows.
        Matrix4x4 clip = camera->projectionMatrix() * camera->viewMatrix();
        auto ndc = [&](const Vector3& p) {
            Vector4 c = clip * Vector4(p, 1.0f);
            // In perspective w grows with depth, so dividing by it is what makes distant things
            // small.
            return Vector3(c) / c.w;
        };
        const Vector3 points[] = {{0, 0, 5}, {3, 1, 12}, {-2, -1, 40}};
        for (const Vector3& p : points) {
            Vector3 v = camera->WorldToViewportPoint(p);
            Vector3 n = ndc(p);
            // Viewport 0 to 1 maps to −1 to 1 here: the centre 0.5 becomes 0 and the edge 1 stays
            // 1.
            EXPECT_NEAR(n.x, 2.0f * v.x - 1.0f, 1e-4f);
            EXPECT_NEAR(n.y, 2.0f * v.y - 1.0f, 1e-4f);
        }
        const Transform* t = camera->transform();
        EXPECT_NEAR(ndc(t->position() + t->forward() * 0.5f).z, -1.0f, 1e-4f) << "near plane";
        EXPECT_NEAR(ndc(t->position() + t->forward() * 200.0f).z, 1.0f, 1e-3f) << "far plane";
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
    auto make = [](const char* name, const char* tag) {
        auto* go = GameObject::New(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    };
    // The fixture's camera exists and is enabled, so only its lacking tag keeps it from being
    // main.
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not main";
    Camera* inactive = make("Inactive", "MainCamera");
    inactive->gameObject()->SetActive(false);
    Camera* disabled = make("Disabled", "MainCamera");
    disabled->SetEnabled(false);
    Camera* first = make("First", "MainCamera");
    Camera* second = make("Second", "MainCamera");
    // Both earlier tagged cameras are passed over, one for its inactive object and one for being
    // disabled.
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // Activated last but made first, it wins again: unlike virtual cameras, recent activation
    // gives no precedence.
    inactive->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), inactive);
}

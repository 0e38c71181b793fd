/*
 * Checks how a RenderView projects world points onto the screen. Each test fills in the view's
 * fields, calls Update() and reads WorldToScreenPoint, which gives x and y in pixels from the
 * lower left and z as the distance ahead of the camera. The last test also builds a scene with a
 * Camera and holds the two projections against each other.
 */
#include "render/RenderView.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Screen.h"

#include <gtest/gtest.h>

TEST(RenderView, AnUnturnedViewShowsXRightYUpAndZAhead) {
    RenderView v;
    v.aspect = 0.5f;
    v.Update();
    struct Case {
        Vector3 world;
        int sx, sy; // expected side of the centre: -1, 0, +1
    };
    for (Case c :
         {Case{{1, 0, 5}, 1, 0}, Case{{-1, 0, 5}, -1, 0}, Case{{0, 1, 5}, 0, 1}, Case{{0, -1, 5}, 0, -1}}) {
        Vector3 s = v.WorldToScreenPoint(c.world, 100, 200);
        // A 100 x 200 picture has its centre at (50, 100). The half pixel of slack lets a point
        // level with the centre count as 0 despite rounding.
        auto side = [](float d) { return d > 0.5f ? 1 : d < -0.5f ? -1 : 0; };
        EXPECT_EQ(side(s.x - 50.0f), c.sx) << c.world.x << "," << c.world.y;
        EXPECT_EQ(side(s.y - 100.0f), c.sy) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, 5.0f, 1e-4f);
    }
    EXPECT_LT(v.WorldToScreenPoint({0, 0, -3}, 100, 200).z, 0.0f) << "behind the camera";
}

TEST(RenderView, ATurnedViewLooksWhereItsRotationPoints) {
    RenderView v;
    v.rotation = Mathf::Euler(0.0f, 90.0f, 0.0f); // a positive turn about y takes forward to +x
    v.Update();
    EXPECT_NEAR(v.forward().x, 1.0f, 1e-5f);
    Vector3 s = v.WorldToScreenPoint({5, 0, 0}, 100, 100);
    EXPECT_NEAR(s.x, 50.0f, 1e-3f);
    EXPECT_NEAR(s.z, 5.0f, 1e-4f);
    EXPECT_GT(v.WorldToScreenPoint({5, 0, -1}, 100, 100).x, 50.0f) << "-z is on the right when facing +x";
}

// The renderer builds its view from the camera's fields; it must agree with what the Camera itself tells
// game code about screen positions.
TEST(RenderView, AgreesWithTheCamerasOwnProjection) {
    Engine::Reset();
    SceneManager::CreateScene("Test");
    // Both projections must cover the same picture to be comparable, so the view gets 540 x 960
    // too, as its aspect and in each call.
    Screen::SetSize(540, 960);
    GameObject* go = GameObject::New("Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(50.0f);
    go->transform()->SetPosition({1.0f, 6.0f, -8.0f});
    go->transform()->LookAt({0.0f, 0.0f, 10.0f});
    RenderView v;
    // Copied after LookAt, so that the view gets the final pose.
    v.position = go->transform()->position();
    v.rotation = go->transform()->rotation();
    v.fieldOfView = 50.0f;
    v.nearClip = camera->nearClipPlane();
    v.farClip = camera->farClipPlane();
    v.aspect = 540.0f / 960.0f;
    v.Update();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 1, 12), Vector3(-3, 0.5f, 4)}) {
        Vector3 ours = v.WorldToScreenPoint(p, 540, 960);
        Vector3 theirs = camera->WorldToScreenPoint(p);
        EXPECT_NEAR(ours.x, theirs.x, 0.05f);
        EXPECT_NEAR(ours.y, theirs.y, 0.05f);
        EXPECT_NEAR(ours.z, theirs.z, 1e-3f);
    }
    // The screen size is static and outlives this test.
    Screen::SetSize(1080, 1920);
    Engine::Reset();
}

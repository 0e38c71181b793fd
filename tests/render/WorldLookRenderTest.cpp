// The world's look drawn for real: distance fog fades far things into the fog colour and leaves near ones
// alone; the sky fades from the horizon colour to the camera's colour straight up; the screen's canvases
// and a scene without fog are untouched.
#include "RenderTestSupport.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using rendertest::Near;
using rendertest::RenderTest;

namespace {
const Color Zenith(0.1f, 0.2f, 0.6f, 1.0f);
const Color Horizon(0.9f, 0.9f, 0.8f, 1.0f);
const Color FogColour(0.7f, 0.75f, 0.8f, 1.0f);

class WorldLookRenderTest : public RenderTest {
protected:
    void TearDown() override {
        RenderSettings::Reset();
        RenderTest::TearDown();
    }
    // A camera at the origin looking along +z (level, so the horizon is the picture's middle row).
    void LevelCamera() {
        GameObject* go = GameObject::New("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>()->SetBackgroundColor(Zenith);
    }
    // An unlit red square of size facing the camera at depth z, its centre on the screen's centre column.
    void Square(float z, float size, float y = 0.0f) {
        GameObject* go = GameObject::New("Square");
        go->transform()->SetPosition({0.0f, y, z});
        go->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Quad(size, size));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create("Red", Material::Shader::Unlit, Color(1.0f, 0.0f, 0.0f, 1.0f)));
    }
    void Fog(float start, float end) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(FogColour);
        RenderSettings::SetFogDistances(start, end);
    }
};
} // namespace

TEST_F(WorldLookRenderTest, FogFadesBetweenItsDistancesAlongTheView) {
    LevelCamera();
    Square(5.0f, 1.0f, -0.8f);    // below the middle: near
    Square(50.0f, 10.0f, 8.0f);   // above the middle: half way into the fog
    Square(200.0f, 40.0f, 60.0f); // higher still: past the fog's end
    struct Case {
        const char* name;
        bool fog;
        Color nearWant, halfWant, farWant;
    };
    Color half((1.0f + FogColour.r) * 0.5f, FogColour.g * 0.5f, FogColour.b * 0.5f, 1.0f);
    const Case cases[] = {
        {"fog on", true, Color::Red(), half, FogColour},
        {"fog off", false, Color::Red(), Color::Red(), Color::Red()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::Reset();
        if (c.fog) Fog(20.0f, 80.0f);
        Bitmap image = Frame();
        // Each square seen at its centre: screen y = centre + y / z * (half height / tan 30 degrees).
        auto rowOf = [](float y, float z) {
            float pixelsPerUnit = (Height * 0.5f) / std::tan(30.0f * 3.14159265f / 180.0f);
            return static_cast<int>(Height * 0.5f - y / z * pixelsPerUnit);
        };
        EXPECT_TRUE(
            Near(image.At(Width / 2, rowOf(-0.8f, 5.0f)), c.nearWant.r, c.nearWant.g, c.nearWant.b, 3));
        EXPECT_TRUE(
            Near(image.At(Width / 2, rowOf(8.0f, 50.0f)), c.halfWant.r, c.halfWant.g, c.halfWant.b, 6));
        EXPECT_TRUE(
            Near(image.At(Width / 2, rowOf(60.0f, 200.0f)), c.farWant.r, c.farWant.g, c.farWant.b, 3));
    }
}

TEST_F(WorldLookRenderTest, TheSkyFadesFromTheHorizonColourToTheCamerasColourUpward) {
    LevelCamera();
    RenderSettings::SetSkyGradient(true);
    RenderSettings::SetSkyHorizonColor(Horizon);
    Square(5.0f, 1.0f); // something in front, which the sky must not cover
    Bitmap image = Frame();
    Bitmap::Pixel horizon = image.At(10, Height / 2), top = image.At(10, 0), below = image.At(10, Height - 1);
    EXPECT_TRUE(Near(horizon, Horizon.r, Horizon.g, Horizon.b, 4));
    EXPECT_TRUE(Near(below, Horizon.r, Horizon.g, Horizon.b, 4)) << "below the horizon stays its colour";
    // The top row looks 30 degrees up, well past where the gradient reaches the zenith's colour.
    EXPECT_TRUE(Near(top, Zenith.r, Zenith.g, Zenith.b, 4));
    Bitmap::Pixel between = image.At(10, Height / 4);
    EXPECT_LT(between.b, horizon.b + 1);
    EXPECT_GT(between.b, top.b) << "half way up lies between the two";
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f, 3))
        << "the sky stays behind the square";

    RenderSettings::SetSkyGradient(false);
    Bitmap flat = Frame();
    EXPECT_TRUE(Near(flat.At(10, Height / 2), Zenith.r, Zenith.g, Zenith.b, 2)) << "off: one colour";
}

TEST_F(WorldLookRenderTest, WorldLabelsStayClearOfTheFog) {
    LevelCamera();
    Fog(5.0f, 10.0f);
    GameObject* go = GameObject::New("Price");
    go->transform()->SetPosition({0.0f, 0.0f, 40.0f}); // well past the fog's end
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("MMM");
    label->SetCharacterSize(6.0f); // lines 6 units tall
    label->SetColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    Bitmap image = Frame();
    int green = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            Bitmap::Pixel p = image.At(x, y);
            if (p.g > 240 && p.r < 15 && p.b < 15) ++green;
        }
    EXPECT_GT(green, 200) << "the label keeps its own colour";
}

// Under a ground plane the sky is rasterised only over the rows the plane may leave uncovered; the picture
// is the one a sky drawn over every row gives (the same plane under another name, which the sky does not
// trust to cover anything, draws it so). Seen from above, level, rolled, from below and with the plane too
// narrow to span the view.
TEST_F(WorldLookRenderTest, TheSkyIsDrawnOnlyAboveTheGroundAndThePictureIsUnchanged) {
    struct Case {
        const char* name;
        Vector3 eye;
        Vector3 euler;
        float groundWidth;
        bool rowsCut; // fewer rows than the picture's
    };
    const Case cases[] = {
        {"from above, looking down the road", {0.0f, 7.5f, -8.0f}, {25.0f, 0.0f, 0.0f}, 600.0f, true},
        {"level", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 600.0f, true},
        {"rolled", {0.0f, 6.0f, 0.0f}, {20.0f, 0.0f, 12.0f}, 600.0f, true},
        {"turned aside", {2.0f, 6.0f, 0.0f}, {20.0f, 35.0f, 0.0f}, 600.0f, true},
        {"from below", {0.0f, -3.0f, 0.0f}, {-20.0f, 0.0f, 0.0f}, 600.0f, false},
        {"a ground narrower than the view", {0.0f, 6.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, 4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap pictures[2];
        int rows[2] = {0, 0};
        for (int trusted = 0; trusted < 2; ++trusted) {
            RenderTest::TearDown();
            RenderTest::SetUp();
            RenderSettings::SetSkyGradient(true);
            RenderSettings::SetSkyHorizonColor(Horizon);
            Fog(40.0f, 125.0f);
            GameObject* cam = GameObject::New("Main Camera");
            cam->SetTag("MainCamera");
            auto* camera = cam->AddComponent<Camera>();
            camera->SetBackgroundColor(Zenith);
            camera->SetFarClipPlane(140.0f);
            cam->transform()->SetPosition(c.eye);
            cam->transform()->SetEulerAngles(c.euler);
            GameObject* ground = GameObject::New("Ground");
            ground->transform()->SetPosition({0.0f, -0.6f, 500.0f});
            auto plane = MeshFactory::Plane(c.groundWidth, 2000.0f);
            if (!trusted) plane->SetName("Grass");
            ground->AddComponent<MeshFilter>()->SetSharedMesh(plane);
            ground->AddComponent<MeshRenderer>()->SetSharedMaterial(
                Material::Create("Grass", Material::Shader::Lit, Color(0.3f, 0.5f, 0.3f, 1.0f)));
            pictures[trusted] = Frame();
            rows[trusted] = renderer().stats().skyRows;
        }
        EXPECT_EQ(rows[0], Height) << "another mesh is not trusted to cover anything";
        if (c.rowsCut)
            EXPECT_LT(rows[1], Height * 3 / 4);
        else
            EXPECT_EQ(rows[1], Height);
        int off = 0, worst = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                Bitmap::Pixel a = pictures[0].At(x, y), b = pictures[1].At(x, y);
                int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                off += d > 0 ? 1 : 0;
            }
        EXPECT_EQ(off, 0) << "worst " << worst;
    }
}

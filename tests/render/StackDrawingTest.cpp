// The stack drawn as what can be seen — the outermost wall, the innermost inner wall, the rings and the
// slivers of walls that stand out — gives the picture of every shell drawn whole, at a fraction of the
// triangles or pixels. The pictures of both drawings are kept as artifacts.
#include "RenderTestSupport.h"
#include "content/GameAssets.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "player/NestedShellCulling.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using rendertest::RenderTest;

namespace {
class StackDrawingTest : public RenderTest {
protected:
    // A pen with n shells shaped as the runner shapes them, under a sun, seen from eye; shell i stands
    // rise(i) above the holder (the runner's shells follow its bobbing, each a little behind the next);
    // spread > 1 pushes the shells apart (a stack caught between two shapes, with gaps between its shells).
    void Build(int n, const Vector3& eye, const std::function<float(int)>& rise = {}, float spread = 1.0f) {
        RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.6f, 1.0f});
        RenderSettings::SetBackgroundColor({0.55f, 0.78f, 0.96f, 1.0f});
        GameObject* sun = GameObject::New("Sun");
        sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun->AddComponent<Light>();
        GameObject* cam = GameObject::New("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(eye);
        cam->transform()->LookAt({0.0f, 1.2f, 0.0f});

        GameObject* pen = GameObject::New("Pen");
        pen->transform()->SetPosition({0.0f, 0.3f, 0.0f});
        pen->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::PenBody(2.2f));
        pen->AddComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create("Pen", Material::Shader::Lit, {0.95f, 0.95f, 0.9f}));
        GameObject* holder = GameObject::New("StackHolder", pen->transform());
        holder->transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
        _culling = holder->AddComponent<NestedShellCulling>();
        auto mesh = MeshFactory::StackShell(32, 1.6f);
        const auto& colours = GameAssets::StackColors();
        float thickness = 16.0f + (9.0f - 16.0f) * std::min(static_cast<float>(n) / 100.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            GameObject* shell = GameObject::New("Shell " + std::to_string(i), holder->transform());
            auto* skin = shell->AddComponent<SkinnedMeshRenderer>();
            skin->SetSharedMesh(mesh);
            skin->SetSharedMaterial(colours[static_cast<size_t>(i) % colours.size()]);
            skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, thickness);
            skin->SetBlendShapeWeight(MeshFactory::GrowthShape, static_cast<float>(i) * spread * thickness / 10.0f);
            if (rise) shell->transform()->SetLocalPosition({0.0f, rise(i), 0.0f});
        }
    }
    void TearDown() override {
        RenderSettings::Reset();
        RenderTest::TearDown();
    }

    static void Keep(const Bitmap& picture, const std::string& name) {
        std::filesystem::create_directories(SHELLSTACK_ARTIFACT_DIR);
        std::string error;
        EXPECT_TRUE(picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/" + name, error)) << error;
    }

    NestedShellCulling* _culling = nullptr;
};

int ChannelDifference(Bitmap::Pixel a, Bitmap::Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
} // namespace

TEST_F(StackDrawingTest, TheReducedStackLooksLikeEveryShellDrawnWholeAt10_50And100Shells) {
    struct View {
        const char* name;
        Vector3 eye;
    };
    const View views[] = {
        {"behind", {0.0f, 6.0f, -9.0f}}, {"above", {1.5f, 9.0f, -2.0f}}, {"low side", {7.0f, 0.8f, -3.0f}}};
    // Settled, every shell on the holder; bobbing, the inner ones up to 0.12 higher (as measured in play);
    // dipping, the inner ones lower.
    // Reshaping, the shells stand apart by up to a third of a wall (as measured while pieces join), so the
    // eye sees some way down into the gaps between them.
    struct Layout {
        const char* name;
        std::function<float(int, int)> rise; // of shell i of n
        float spread = 1.0f;
    };
    auto bobbing = [](int i, int n) {
        float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        return 0.12f * t * t;
    };
    const Layout layouts[] = {
        {"settled", [](int, int) { return 0.0f; }},
        {"bobbing", bobbing},
        {"dipping",
         [](int i, int n) { return -0.08f * (1.0f - static_cast<float>(i) / static_cast<float>(n)); }},
        {"reshaping", [](int, int) { return 0.0f; }, 1.35f},
        {"reshaping and bobbing", bobbing, 1.35f},
    };
    for (const Layout& layout : layouts)
        for (int n : {10, 50, 100})
            for (const View& v : views) {
                std::string name = std::to_string(n) + " shells " + layout.name + " from " + v.name;
                SCOPED_TRACE(name);
                RenderTest::TearDown();
                RenderTest::SetUp();
                Build(n, v.eye, [&](int i) { return layout.rise(i, n); }, layout.spread);
                Bitmap reduced = Frame();
                int reducedTriangles = renderer().stats().triangles;
                _culling->SetEnabled(false);
                Bitmap full = Frame();
                int fullTriangles = renderer().stats().triangles;
                std::string file = "stack-" + std::to_string(n) + "-" + layout.name + "-" + v.name;
                std::replace(file.begin(), file.end(), ' ', '-');
                Keep(reduced, file + "-reduced.png");
                Keep(full, file + "-full.png");

                int stackPixels = 0, off = 0, worst = 0;
                Bitmap::Pixel sky = full.At(0, 0);
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x) {
                        Bitmap::Pixel a = reduced.At(x, y), b = full.At(x, y);
                        if (ChannelDifference(b, sky) > 8) ++stackPixels;
                        int d = ChannelDifference(a, b);
                        worst = std::max(worst, d);
                        if (d > 2) ++off;
                    }
                EXPECT_GT(stackPixels, Width * Height / 50)
                    << "the stack must fill a good part of the picture";
                EXPECT_LE(off, stackPixels / 1000)
                    << "pixels that differ by more than 2 of 255 (worst " << worst << ")";
                // Settled, every shell keeps its rings (two of 32 segments, two triangles each); of the
                // walls, which are what cover the screen, only the outermost and the innermost remain.
                // Staggered, the walls stay as thin bands (same triangles, few pixels: see the band test
                // below).
                int rings = n * 2 * 32 * 2;
                if (std::string(layout.name) == "settled") {
                    EXPECT_LT((reducedTriangles - rings) * (n / 4), fullTriangles - rings);
                }
            }
}

// A wall told to draw one band of its heights covers those heights on the screen and nothing above or
// below them.
TEST_F(StackDrawingTest, AWallDrawnAsABandCoversOnlyThoseHeights) {
    GameObject* cam = GameObject::New("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0.0f, 0.8f, -4.0f});
    cam->transform()->LookAt({0.0f, 0.8f, 0.0f});
    GameObject* shell = GameObject::New("Shell");
    auto* skin = shell->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(MeshFactory::StackShell(32, 1.6f));
    skin->SetSharedMaterial(Material::Create("Shell", Material::Shader::Lit, Color::White()));
    skin->SetBlendShapeWeight(MeshFactory::GrowthShape, 40.0f);
    skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, 10.0f);

    // The outer wall alone, from 0.5 to 1.1 of its 1.6.
    struct Band final : FrameSystem {
        SkinnedMeshRenderer* skin;
        void OnRender() override {
            skin->SetVisibleSubMeshesThisFrame(1u << MeshFactory::ShellOuterWall);
            skin->SetSubMeshHeightBandThisFrame(MeshFactory::ShellOuterWall, 0.5f, 1.1f);
        }
    } band;
    band.skin = skin;
    Engine::AddSystem(&band, 0);
    Bitmap picture = Frame();
    Engine::RemoveSystem(&band);

    const RenderView& view = renderer().lastView();
    auto rowAt = [&](float height) {
        return Height - 1 - static_cast<int>(view.WorldToScreenPoint({0.0f, height, -0.9f}, Width, Height).y);
    };
    const int x = Width / 2;
    const Bitmap::Pixel background = picture.At(0, 0);
    for (float inside : {0.6f, 0.8f, 1.0f})
        EXPECT_GT(ChannelDifference(picture.At(x, rowAt(inside)), background), 40) << "height " << inside;
    for (float outside : {0.1f, 0.35f, 1.25f, 1.5f})
        EXPECT_LE(ChannelDifference(picture.At(x, rowAt(outside)), background), 2) << "height " << outside;
}

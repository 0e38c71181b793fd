// Which walls of a stack's shells are left out of the drawing, as the renderer sees it when it draws.
#include "player/NestedShellCulling.h"

#include "ShellMaskProbe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace shellmask;

namespace {

class NestedShellCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        Engine::AddSystem(&_probe, ShellMaskProbe::Priority);
        _holder = GameObject::New("StackHolder");
        _holder->AddComponent<NestedShellCulling>();
    }
    void TearDown() override {
        Engine::RemoveSystem(&_probe);
        Engine::Reset();
    }

    // n shells nested as the runner shapes them: growth advances by a tenth of the thickness per shell.
    void Stack(int n, float thickness = 16.0f) {
        for (int i = 0; i < n; ++i)
            AddShell(thickness, static_cast<float>(i) * thickness / 10.0f);
    }
    SkinnedMeshRenderer* AddShell(float thickness, float growth) {
        GameObject* go =
            GameObject::New("Shell " + std::to_string(_probe.shells.size()), _holder->transform());
        auto* skin = go->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(_mesh);
        skin->SetSharedMaterial(_opaque);
        skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, thickness);
        skin->SetBlendShapeWeight(MeshFactory::GrowthShape, growth);
        _probe.shells.push_back(skin);
        return skin;
    }
    std::vector<uint32_t> Masks() {
        Engine::Step(1.0f / 60.0f);
        return _probe.masks;
    }
    Transform* ShellAt(int i) { return _probe.shells[static_cast<size_t>(i)]->transform(); }
    // The walls drawn as bands in the last frame, in any order: each band holds the stretch that shows
    // (low..high) and reaches at most a little further into what the neighbours cover (the seam's overlap).
    void ExpectBands(std::vector<ShellMaskProbe::Band> expected) {
        auto key = [](const ShellMaskProbe::Band& b) { return std::tuple(b.shell, b.wall); };
        auto byShell = [&](const auto& a, const auto& b) { return key(a) < key(b); };
        std::vector<ShellMaskProbe::Band> seen = _probe.bands;
        std::sort(seen.begin(), seen.end(), byShell);
        std::sort(expected.begin(), expected.end(), byShell);
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("shell " + std::to_string(expected[i].shell) + " wall " +
                         std::to_string(expected[i].wall));
            EXPECT_EQ(key(seen[i]), key(expected[i]));
            constexpr float Reach = 0.05f, Rounding = 1e-3f;
            EXPECT_LE(seen[i].low, expected[i].low + Rounding);
            EXPECT_GE(seen[i].low, expected[i].low - Reach);
            EXPECT_GE(seen[i].high, expected[i].high - Rounding);
            EXPECT_LE(seen[i].high, expected[i].high + Reach);
        }
    }

    std::shared_ptr<Mesh> _mesh = MeshFactory::StackShell(16, 1.6f);
    std::shared_ptr<Material> _opaque = Material::Create("Shell", Material::Shader::Lit, Color::Red());
    GameObject* _holder = nullptr;
    ShellMaskProbe _probe;
};
} // namespace

TEST_F(NestedShellCullingTest, ANestedStackDrawsTheOutermostWallTheInnermostInnerWallAndEveryRing) {
    Stack(5);
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Inner | Caps, Caps, Caps, Caps, Outer | Caps}));
    // The same when the children are not in radius order (enemy pieces join as the innermost shells).
    ShellAt(4)->SetSiblingIndex(0);
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Inner | Caps, Caps, Caps, Caps, Outer | Caps}));
}

// Each case changes one shell of a nested stack of five (walls 1.6 high); the others keep or take over the
// walls that shell can no longer vouch for, and draw as a band of heights what it now leaves uncovered.
TEST_F(NestedShellCullingTest, WallsAreLeftOutOrCutToABandWhereOtherShellsNoLongerCoverThem) {
    using Band = ShellMaskProbe::Band;
    constexpr int O = MeshFactory::ShellOuterWall, I = MeshFactory::ShellInnerWall;
    struct Case {
        const char* name;
        int shell;
        std::function<void(SkinnedMeshRenderer&)> change;
        std::vector<uint32_t> expected;
        std::vector<Band> bands;
    };
    auto faded = Material::Create("Faded", Material::Shader::Transparent, Color(1, 0, 0, 0.5f));
    const Case cases[] = {
        {"the outermost flying in beside the stack",
         4,
         [](SkinnedMeshRenderer& r) {
             r.transform()->SetLocalPosition({0.0f, 0.0f, 0.8f});
         },
         {Inner | Caps, Caps, Caps, Outer | Caps, Whole},
         {}},
        // It covers the next one's wall from 0.3 up; its own inner wall shows above the next one's top.
        {"the outermost still rising into place",
         4,
         [](SkinnedMeshRenderer& r) {
             r.transform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
         },
         {Inner | Caps, Caps, Caps, Outer | Caps, Whole},
         {{3, O, 0.0f, 0.3f}, {4, I, 1.3f, 1.6f}}},
        // Half as tall, it hides the lower half of the next one's wall, and its inner wall is inside it.
        {"the outermost shrinking away",
         4,
         [](SkinnedMeshRenderer& r) {
             r.transform()->SetLocalScale({1.0f, 0.5f, 1.0f});
         },
         {Inner | Caps, Caps, Caps, Outer | Caps, Outer | Caps},
         {{3, O, 0.8f, 1.6f}}},
        // A short ring around the middle leaves the next one's wall showing above and below: drawn whole.
        {"the outermost a short ring around the middle",
         4,
         [](SkinnedMeshRenderer& r) {
             r.transform()->SetLocalScale({1.0f, 0.25f, 1.0f});
             r.transform()->SetLocalPosition({0.0f, 0.6f, 0.0f});
         },
         {Inner | Caps, Caps, Caps, Outer | Caps, Outer | Caps},
         {}},
        {"the outermost falling off, tipped over",
         4,
         [](SkinnedMeshRenderer& r) {
             r.transform()->SetLocalEulerAngles({-30.0f, 0.0f, 0.0f});
         },
         {Inner | Caps, Caps, Caps, Outer | Caps, Whole},
         {}},
        {"the innermost faded",
         0,
         [&](SkinnedMeshRenderer& r) { r.SetSharedMaterial(faded); },
         {Whole, Inner | Caps, Caps, Caps, Outer | Caps},
         {}},
        {"a middle one switched off",
         2,
         [](SkinnedMeshRenderer& r) { r.SetEnabled(false); },
         {Inner | Caps, Outer | Caps, Whole, Inner | Caps, Outer | Caps},
         {}},
        {"a middle one out of the holder",
         2,
         [](SkinnedMeshRenderer& r) { r.transform()->SetParent(nullptr); },
         {Inner | Caps, Outer | Caps, Whole, Inner | Caps, Outer | Caps},
         {}},
        {"a middle one thinner, leaving a gap",
         2,
         [](SkinnedMeshRenderer& r) { r.SetBlendShapeWeight(MeshFactory::ThicknessShape, 8.0f); },
         {Inner | Caps, Caps, Outer | Caps, Inner | Caps, Outer | Caps},
         {}},
        {"a middle one flashed thick, its wall around the outer ones",
         2,
         [](SkinnedMeshRenderer& r) { r.SetBlendShapeWeight(MeshFactory::ThicknessShape, 70.0f); },
         {Inner | Caps, Caps, Outer | Caps, Caps, Caps},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        _probe.shells.clear();
        Stack(5);
        c.change(*_probe.shells[static_cast<size_t>(c.shell)]);
        EXPECT_EQ(Masks(), c.expected);
        ExpectBands(c.bands);
    }
}

// The runner's shells follow its bobbing each a little behind the next, so the inner ones stand higher
// than the outer ones: every wall shows as a sliver above (outer walls) or below (inner walls) the next.
TEST_F(NestedShellCullingTest, AStaggeredStackDrawsTheSliversItsShellsStandOutBy) {
    constexpr int O = MeshFactory::ShellOuterWall, I = MeshFactory::ShellInnerWall;
    Stack(5);
    for (int i = 0; i < 5; ++i)
        ShellAt(i)->SetLocalPosition({0.0f, 0.05f * static_cast<float>(4 - i), 0.0f});
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Whole, Whole, Whole, Whole, Whole}));
    std::vector<ShellMaskProbe::Band> bands;
    for (int i = 0; i < 4; ++i)
        bands.push_back({i, O, 1.55f, 1.6f});
    for (int i = 1; i < 5; ++i)
        bands.push_back({i, I, 0.0f, 0.05f});
    ExpectBands(bands);
    // Stood the other way round (the inner ones lower), the slivers are at the other ends.
    for (int i = 0; i < 5; ++i)
        ShellAt(i)->SetLocalPosition({0.0f, 0.05f * static_cast<float>(i), 0.0f});
    bands.clear();
    for (int i = 0; i < 4; ++i)
        bands.push_back({i, O, 0.0f, 0.05f});
    for (int i = 1; i < 5; ++i)
        bands.push_back({i, I, 1.55f, 1.6f});
    Masks();
    ExpectBands(bands);
}

TEST_F(NestedShellCullingTest, WithoutTheComponentOrOnceItIsOffEveryShellIsDrawnWhole) {
    Stack(3);
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Inner | Caps, Caps, Outer | Caps}));
    _holder->GetComponent<NestedShellCulling>()->SetEnabled(false);
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Whole, Whole, Whole})) << "last frame's masks must not linger";
    // A copy of a culled shell (the top shell's copy that falls off) starts whole.
    _holder->GetComponent<NestedShellCulling>()->SetEnabled(true);
    Masks();
    auto* copy = Instantiate(_probe.shells[1]->gameObject())->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(copy->visibleSubMeshes() & Whole, Whole);
}

TEST_F(NestedShellCullingTest, ALoneShellIsDrawnWhole) {
    Stack(1);
    EXPECT_EQ(Masks(), (std::vector<uint32_t>{Whole}));
    EXPECT_TRUE(_probe.bands.empty());
}

// Five shells standing half a wall apart (a stack caught between two shapes): how much of the walls around
// each gap is drawn depends on where the camera looks from. From above and behind the eye sees only a
// little way down the gaps, from below only a little way up; level with the stack and far off it sees
// into none of them; from straight above it sees to their bottoms; with no perspective camera nothing is
// assumed about the eye and every wall by a gap is drawn whole.
TEST_F(NestedShellCullingTest, WallsBesideAGapAreDrawnAsDeepAsTheCameraSeesIntoIt) {
    struct Case {
        const char* name;
        Vector3 eye;
        bool orthographic;
        enum { Top, Bottom, Hidden, Whole } expected;
    };
    const Case cases[] = {
        {"above and behind", {0.0f, 6.0f, -9.0f}, false, Case::Top},
        {"as the running camera sees it", {0.0f, 7.5f, -7.0f}, false, Case::Top},
        {"below and beside", {7.0f, -4.0f, 0.0f}, false, Case::Bottom},
        {"level with the middle, far off", {0.0f, 0.8f, -30.0f}, false, Case::Hidden},
        {"straight above", {0.0f, 9.0f, 0.0f}, false, Case::Whole},
        {"orthographic", {0.0f, 6.0f, -9.0f}, true, Case::Whole},
    };
    constexpr int O = MeshFactory::ShellOuterWall, I = MeshFactory::ShellInnerWall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        _probe.shells.clear();
        GameObject* cam = GameObject::New("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->SetOrthographic(c.orthographic);
        cam->transform()->SetPosition(c.eye);
        cam->transform()->LookAt({0.0f, 0.8f, 0.0f});
        for (int i = 0; i < 5; ++i)
            AddShell(16.0f, static_cast<float>(i) * 1.5f * 1.6f);
        std::vector<uint32_t> masks = Masks();
        // The innermost inner wall and the outermost outer wall face no gap and show whole.
        EXPECT_EQ(masks.front() & Inner, Inner);
        EXPECT_EQ(masks.back() & Outer, Outer);
        auto band = [&](int shell, int wall) -> const ShellMaskProbe::Band* {
            for (const auto& b : _probe.bands)
                if (b.shell == shell && b.wall == wall) return &b;
            return nullptr;
        };
        // The walls around the four gaps: outer walls of shells 0-3, inner walls of shells 1-4.
        for (int gap = 0; gap < 4; ++gap)
            for (auto [shell, wall] : {std::pair{gap, O}, std::pair{gap + 1, I}}) {
                SCOPED_TRACE("shell " + std::to_string(shell) + " wall " + std::to_string(wall));
                uint32_t bit = 1u << wall;
                const ShellMaskProbe::Band* b = band(shell, wall);
                switch (c.expected) {
                case Case::Top:
                    ASSERT_TRUE(b);
                    EXPECT_FLOAT_EQ(b->high, 1.6f);
                    EXPECT_GT(b->low, 1.0f) << "the eye sees a third of the wall down the gap at most";
                    break;
                case Case::Bottom:
                    ASSERT_TRUE(b);
                    EXPECT_FLOAT_EQ(b->low, 0.0f);
                    EXPECT_LT(b->high, 0.6f);
                    break;
                case Case::Hidden:
                    EXPECT_EQ(masks[static_cast<size_t>(shell)] & bit, 0u);
                    break;
                case Case::Whole:
                    EXPECT_EQ(masks[static_cast<size_t>(shell)] & bit, bit);
                    EXPECT_FALSE(b);
                    break;
                }
            }
    }
}

// Headless nothing draws the frames: the culling does no work and every shell keeps all its parts; once a
// drawer is back, the next frame is culled again.
TEST(NestedShellCullingWithoutDrawing, WithNothingDrawingTheFramesEveryShellKeepsAllItsParts) {
    // Reads the parts at render time as the probe does, without counting as a drawer.
    struct Reader final : FrameSystem {
        std::vector<SkinnedMeshRenderer*> shells;
        std::vector<uint32_t> masks;
        void OnRender() override {
            masks.clear();
            for (SkinnedMeshRenderer* s : shells)
                masks.push_back(s->visibleSubMeshes() & Whole);
        }
    } reader;
    Engine::Reset();
    SceneManager::CreateScene("Test");
    Engine::AddSystem(&reader, ShellMaskProbe::Priority);
    GameObject* holder = GameObject::New("StackHolder");
    holder->AddComponent<NestedShellCulling>();
    auto mesh = MeshFactory::StackShell(16, 1.6f);
    auto material = Material::Create("Shell", Material::Shader::Lit, Color::Red());
    for (int i = 0; i < 4; ++i) {
        auto* skin = GameObject::New("Shell", holder->transform())->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetSharedMaterial(material);
        skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, 16.0f);
        skin->SetBlendShapeWeight(MeshFactory::GrowthShape, 1.6f * static_cast<float>(i));
        reader.shells.push_back(skin);
    }
    ASSERT_FALSE(FrameDrawing::Active());
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(reader.masks, std::vector<uint32_t>(4, Whole));
    {
        FrameDrawing::Scope drawing;
        Engine::Step(1.0f / 60.0f);
        EXPECT_EQ(reader.masks, (std::vector<uint32_t>{Inner | Caps, Caps, Caps, Outer | Caps}));
    }
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(reader.masks, std::vector<uint32_t>(4, Whole));
    Engine::RemoveSystem(&reader);
    Engine::Reset();
}

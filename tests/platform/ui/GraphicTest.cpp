/*
 * Checks when a graphic builds its mesh, when it reuses it, and how it takes hits. StripGraphic
 * fills its own vertices and counts its builds, so a test can tell a cached mesh from a new one: a
 * setter marks the vertices dirty, and the next mesh() call runs OnPopulateMesh. The fixture puts
 * one strip under a canvas, and the remaining tests cover text, which fills no vertices, and the
 * rect transform that comes with adding a graphic.
 */
#include "platform/ui/Graphic.h"

#include "UiTestScene.h"
#include "platform/Debug.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <vector>

using namespace uitest;

namespace {
// A graphic that builds its own vertices: a strip of quads through its points, as a drawn line does.
class StripGraphic : public Graphic {
public:
    std::vector<Vector2> points;
    float width = 10.0f;
    int builds = 0;
    bool addBadTriangle = false;

    void SetPoints(std::vector<Vector2> p) {
        points = std::move(p);
        SetVerticesDirty();
    }

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        builds++;
        // Clearing comes before the early return, so going from three points to one leaves an
        // empty mesh instead of the old strip.
        vh.Clear();
        if (points.size() < 2) return;
        for (const Vector2& p : points) {
            vh.AddVert({p.x, p.y - width * 0.5f, 0}, color(), {0, 0});
            vh.AddVert({p.x, p.y + width * 0.5f, 0}, color(), {0, 0});
        }
        // Point i owns vertices 2i (lower) and 2i+1 (upper), so the quad between points 0 and 1 is
        // 0,1,3 and 3,2,0. The last point starts no quad.
        for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
            vh.AddTriangle(2 * i, 2 * i + 1, 2 * i + 3);
            vh.AddTriangle(2 * i + 3, 2 * i + 2, 2 * i);
        }
        // The count is one past the last valid index: two points give vertices 0 to 3, and this
        // triangle names 4.
        if (addBadTriangle) vh.AddTriangle(0, 1, vh.currentVertCount());
    }
};

class UiGraphicTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        strip = MakeRect(canvas, "Strip")->gameObject()->AddComponent<StripGraphic>();
    }
    Canvas* canvas = nullptr;
    StripGraphic* strip = nullptr;
};
} // namespace

TEST_F(UiGraphicTest, OwnVerticesAreBuiltWhenMarkedAndCachedOtherwise) {
    strip->SetColor({0, 0, 1, 1});
    strip->SetPoints({{0, 0}, {10, 0}, {20, 5}});
    const UIMesh& mesh = strip->mesh();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 3, 3, 2, 0, 2, 3, 5, 5, 4, 2}));
    // Vertex 5 is the upper one of the third point: 5 + 10/2 = 10.
    EXPECT_EQ(mesh.vertices[5].position, Vector3(20, 10, 0));
    EXPECT_EQ(mesh.vertices[5].color, Color(0, 0, 1, 1));
    int builds = strip->builds;
    strip->mesh();
    strip->mesh();
    EXPECT_EQ(strip->builds, builds);

    strip->SetPoints({{0, 0}});
    EXPECT_TRUE(strip->mesh().vertices.empty());
    strip->SetColor({0, 0, 1, 1}); // the same colour: nothing to rebuild
    strip->mesh();
    // Going down to one point costs one build. Setting the colour it already has must not add a
    // second.
    EXPECT_EQ(strip->builds, builds + 1);
}

TEST_F(UiGraphicTest, TrianglesNamingMissingVerticesAreDroppedWithAnError) {
    Debug::Capture log;
    strip->addBadTriangle = true;
    strip->SetPoints({{0, 0}, {10, 0}});
    // Two points make one quad, so its two triangles stay and the bad third one is dropped.
    EXPECT_EQ(strip->mesh().triangleCount(), 2u);
    EXPECT_EQ(log.Count(Debug::Level::Error), 1u);
}

TEST_F(UiGraphicTest, SelfBuiltGraphicsTakeHitsOverTheirRect) {
    strip->rectTransform()->SetSizeDelta({300, 300});
    // The strip has no points here, so the hit can come only from its 300 × 300 rect.
    EXPECT_TRUE(strip->HitTest({540, 960}));
    strip->SetRaycastTarget(false);
    EXPECT_EQ(EventSystem::RaycastTopmost({540, 960}), nullptr);
}

TEST_F(UiGraphicTest, TextFillsNoVerticesAndReportsItsAlignment) {
    Text* text = MakeRect(canvas, "Label")->gameObject()->AddComponent<Text>();
    text->SetText("LEVEL 5");
    EXPECT_TRUE(text->mesh().vertices.empty());
    const std::pair<Text::Alignment, Vector2> cases[] = {
        {Text::Alignment::UpperLeft, {0, 1}},     {Text::Alignment::MiddleCenter, {0.5f, 0.5f}},
        {Text::Alignment::LowerRight, {1, 0}},    {Text::Alignment::UpperCenter, {0.5f, 1}},
        {Text::Alignment::MiddleLeft, {0, 0.5f}},
    };
    for (auto [alignment, pivot] : cases) {
        text->SetAlignment(alignment);
        EXPECT_EQ(text->alignmentPivot(), pivot);
    }
    text->SetFontSize(0);
    // A size of 0 is raised to 1.
    EXPECT_EQ(text->fontSize(), 1);
}

TEST_F(UiGraphicTest, AGraphicAddsItsRectTransform) {
    auto* go = GameObject::New("Bare", canvas->transform());
    auto* image = go->AddComponent<Image>();
    EXPECT_NE(go->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(image->rectTransform(), go->GetComponent<RectTransform>());
}

// The drawing pad: strokes sampled under the finger, the flat line and the 3D strip they build, and the
// two events around each stroke.
#include "DrawingPadWorld.h"

#include <cmath>
#include <numbers>

namespace {

// Scripted strokes pass through the pad a frame at a time, and their results are read from the
// maker and line pairs that the fixture records at the start and finish events, because the pad
// lets go of its current line and points when a stroke ends. Settings that must hold from the
// first frame go in through BuildPad's callback. The second fixture skips the pad: it puts a bare
// line on a canvas, hands it points and checks the vertices and indices.
class MeshDrawCanvasTest : public DrawingPadWorld {};

// A maker without a mesh counts as zero vertices, so a strip never built and one built empty read
// the same.
int VertexCount(const MeshMaker* maker) {
    return maker->createdMesh == nullptr ? 0 : maker->createdMesh->vertexCount();
}

TEST_F(MeshDrawCanvasTest, ATapWithoutMovementRaisesBothEventsAndLeavesAnEmptyLineAndStrip) {
    BuildPad();
    Debug::Capture log;
    Stroke({{540.0f, 960.0f}});
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(finished.size(), 1u);
    MeshMaker* maker = finished[0].maker.Get();
    CanvasLine* line = finished[0].line.Get();
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(started[0].maker.Get(), maker);
    EXPECT_EQ(line->positions.size(), 1u);
    EXPECT_TRUE(line->mesh().vertices.empty());
    EXPECT_EQ(maker->positions.size(), 1u);
    EXPECT_EQ(VertexCount(maker), 0);
    EXPECT_TRUE(log.Contains("Drawing done"));
    EXPECT_TRUE(pad()->linePositions.empty());
    EXPECT_EQ(pad()->currentLine.Get(), nullptr);
}

TEST_F(MeshDrawCanvasTest, AStrokeBuildsALineUnderTheFingerAndAStripAroundTheWorldOrigin) {
    BuildPad();
    Stroke({{540.0f, 960.0f}, {640.0f, 960.0f}, {640.0f, 1060.0f}});
    MeshMaker* maker = finished.at(0).maker.Get();
    CanvasLine* line = finished.at(0).line.Get();
    // The line's points are the screen pixels sampled; the strip's are the same stroke, relative to the
    // pad's pivot, in world units (0.25 per canvas unit), in the x-z plane.
    ASSERT_EQ(line->positions.size(), 3u);
    EXPECT_EQ(line->positions[2], Vector2(640.0f, 1060.0f));
    EXPECT_EQ(line->gameObject()->name(), "RuntimeMeshLine_Canvas");
    EXPECT_EQ(line->transform()->parent(), pad()->transform());
    ASSERT_EQ(maker->positions.size(), 3u);
    // The last sample lies (100, 100) pixels from the pivot at (540, 960); times 0.25 that is (25,
    // 25), with screen y becoming z.
    EXPECT_NEAR(glm::distance(maker->positions[2], Vector3(25.0f, 0.0f, 25.0f)), 0.0f, 1e-3f);
    // Three points give 3 x 4 ring vertices for the strip and 3 x 2 for the line, whose two
    // segments take 6 indices each.
    EXPECT_EQ(VertexCount(maker), 12);
    EXPECT_EQ(line->mesh().vertices.size(), 6u);
    EXPECT_EQ(line->mesh().indices.size(), 12u);
}

TEST_F(MeshDrawCanvasTest, ASampleIsTakenOnceThePointerMovedTheLeastDistanceWhateverTheScale) {
    struct Case {
        float scale;
        float move;
        size_t samples;
    };
    // The threshold lies between 0.14 and 0.16 pixels, measured before scaling. Measured after it,
    // 0.16 x 0.25 = 0.04 would fall short and 0.14 x 4 = 0.56 would pass, so each scale has a case
    // that would fail.
    for (Case c :
         {Case{0.25f, 0.14f, 1}, Case{0.25f, 0.16f, 2}, Case{4.0f, 0.14f, 1}, Case{4.0f, 0.16f, 2}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", move " << c.move);
        BuildPad([&](MeshDrawCanvas* p) { p->meshMakerDistanceScale = c.scale; });
        input.Press(0, {540.0f, 960.0f});
        Step();
        input.Move(0, {540.0f + c.move, 960.0f});
        Step();
        // Read before the lift, because finishing the stroke empties this list.
        EXPECT_EQ(pad()->linePositions.size(), c.samples);
        input.Release(0);
        Step();
        Reset();
        input.Install();
        started.clear();
        finished.clear();
    }
}

TEST_F(MeshDrawCanvasTest, ColourAndWidthChangedWhileDrawingApplyToTheNextStrokeOnly) {
    BuildPad();
    input.Press(0, {500.0f, 900.0f});
    Step();
    // The press has already had its frame, so the first line exists with the default black and
    // width of 20.
    pad()->SetColor(Color(1.0f, 0.0f, 0.0f));
    pad()->SetWidth(8.0f);
    input.Move(0, {600.0f, 900.0f});
    Step();
    input.Release(0);
    Step();
    Stroke({{500.0f, 1000.0f}, {600.0f, 1000.0f}});
    ASSERT_EQ(finished.size(), 2u);
    CanvasLine* first = finished[0].line.Get();
    CanvasLine* second = finished[1].line.Get();
    EXPECT_EQ(first->color(), Color::Black());
    EXPECT_EQ(first->lineWidth, 20.0f);
    EXPECT_EQ(second->color(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(second->lineWidth, 8.0f);
}

TEST_F(MeshDrawCanvasTest, WithoutAStripTemplateAStrokeIsAFlatLineOnly) {
    // The callback runs after BuildPad has set the template, so this null replaces it.
    BuildPad([](MeshDrawCanvas* p) { p->meshMakerObject = nullptr; });
    Stroke({{540.0f, 960.0f}, {600.0f, 960.0f}});
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].maker.Get(), nullptr);
    EXPECT_EQ(finished[0].line.Get()->positions.size(), 2u);
}

TEST_F(MeshDrawCanvasTest, WithoutACanvasTheConversionSaysSoAndUsesRawPixels) {
    MeshDrawCanvas* loose = nullptr;
    SceneManager::AddScene("Loose",
                           [&](Scene&) { loose = GameObject::New("Pad")->AddComponent<MeshDrawCanvas>(); });
    SceneManager::LoadScene("Loose");
    SceneManager::ProcessPendingLoads();
    Step();
    Debug::Capture log;
    EXPECT_EQ(loose->GetConvertedClampedValue({12.0f, 34.0f}), Vector2(12.0f, 34.0f));
    EXPECT_TRUE(log.Contains("No rect transform or canvas was found"));
}

// ---- the flat line ----

class CanvasLineTest : public DrawingPadWorld {
protected:
    // The scene's builder fills _line, so it is usable only once the pending load is processed.
    // The mesh can be read right after SetPositions, with no frame in between.
    CanvasLine* MakeLine(std::vector<Vector2> points, float width) {
        SceneManager::AddScene("Line", [&](Scene&) {
            auto* canvas = GameObject::New("Canvas")->AddComponent<Canvas>();
            _line = RectTransform::Create("Line", canvas->rectTransform()->transform())
                        ->gameObject()
                        ->AddComponent<CanvasLine>();
        });
        SceneManager::LoadScene("Line");
        SceneManager::ProcessPendingLoads();
        _line->SetWidth(width);
        _line->SetPositions(std::move(points));
        return _line;
    }
    CanvasLine* _line = nullptr;
};

TEST_F(CanvasLineTest, AWidthOfTwentyIsAboutFourteenUnitsThickInEveryDirection) {
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vector2 dir(std::cos(rad), std::sin(rad));
        CanvasLine* line = MakeLine({{0.0f, 0.0f}, dir * 100.0f, dir * 200.0f}, 20.0f);
        const UIMesh& mesh = line->mesh();
        ASSERT_EQ(mesh.vertices.size(), 6u);
        for (int i = 0; i < 3; ++i) {
            const Vector3 across = mesh.vertices[2 * i + 1].position - mesh.vertices[2 * i].position;
            EXPECT_NEAR(glm::length(across), 20.0f, 1e-3f);
            // Thickness: the bar's extent square to the stroke.
            const float thickness = std::fabs(across.x * -dir.y + across.y * dir.x);
            // The bar slants 45 degrees to the stroke, so its 20 units cover only 20 x sin 45 =
            // 14.14 square to it. Its full length, checked above, stays 20 whatever the direction.
            EXPECT_NEAR(thickness, 20.0f * std::sin(std::numbers::pi_v<float> / 4.0f), 1e-2f);
        }
        Reset();
    }
}

TEST_F(CanvasLineTest, TwoTrianglesJoinEachSegmentsBars) {
    CanvasLine* line = MakeLine({{0, 0}, {10, 0}, {20, 5}}, 4.0f);
    // The points own vertex pairs 0-1, 2-3 and 4-5. Triangles 0, 1, 3 and 3, 2, 0 join the first
    // two pairs; the second segment adds 2 to each index.
    const std::vector<uint32_t> expected = {0, 1, 3, 3, 2, 0, 2, 3, 5, 5, 4, 2};
    EXPECT_EQ(line->mesh().indices, expected);
    // The last point keeps the bar of the segment before it.
    const UIMesh& mesh = line->mesh();
    EXPECT_NEAR(glm::distance(mesh.vertices[5].position - mesh.vertices[4].position,
                              mesh.vertices[3].position - mesh.vertices[2].position),
                0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(CanvasLine::GetRelativeAngle({0, 0}, {0, 1}), 135.0f);

    // A single point has no segment, so the mesh built before must be cleared.
    line->SetPositions({{0, 0}});
    EXPECT_TRUE(line->mesh().vertices.empty());
}

} // namespace

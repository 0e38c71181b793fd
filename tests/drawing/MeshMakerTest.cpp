// The strip builder: ring vertices, UVs, caps and segment triangles in their order, the end markers and
// their hierarchy, the late colour change, and the builds it refuses.
#include "drawing/MeshMaker.h"

#include "course/CourseWorld.h"
#include "platform/Debug.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <cmath>
#include <vector>

namespace {

class MeshMakerTest : public CourseWorld {
protected:
    void SetUp() override {
        CourseWorld::SetUp();
        BuildCourse();
    }
    // A builder on a fresh object at the origin, like the bridge's template: thin flat slab, y up.
    MeshMaker* NewMaker(std::vector<Vector3> points = {}) {
        GameObject* go = GameObject::New("Strip");
        auto* maker = go->AddComponent<MeshMaker>();
        maker->drawOnStart = false;
        maker->upside = Vector3(0.0f, 1.0f, 0.0f);
        maker->size = Vector2(0.5f, 0.05f);
        maker->material = Material::Create("Strip", Material::Shader::Lit, Color(0.2f, 0.4f, 0.6f));
        maker->positions = std::move(points);
        return maker;
    }
    static const Mesh& MeshOf(MeshMaker* maker) { return *maker->createdMesh; }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
};

TEST_F(MeshMakerTest, CountsFollowThePoints) {
    struct Case {
        int points;
        int vertices;
        int indices;
    };
    for (Case c : {Case{2, 8, 36}, Case{3, 12, 60}, Case{10, 40, 12 + 24 * 9}}) {
        std::vector<Vector3> points;
        for (int i = 0; i < c.points; ++i)
            points.emplace_back(0.3f * static_cast<float>(i), 0.0f, static_cast<float>(i));
        MeshMaker* maker = NewMaker(points);
        maker->UpdateVisual();
        const Mesh& mesh = MeshOf(maker);
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.points << " points";
        EXPECT_EQ(mesh.uv().size(), static_cast<size_t>(c.vertices));
        EXPECT_EQ(mesh.subMeshCount(), 1);
        EXPECT_EQ(mesh.triangleIndexCount(), c.indices) << c.points << " points";
        EXPECT_EQ(mesh.normals().size(), static_cast<size_t>(c.vertices));
    }
}

// Two points one unit apart along z: each ring is the slab's cross-section, the caps come first, then the
// eight triangles of the segment.
TEST_F(MeshMakerTest, TwoPointStripHasTheRingsCapsAndSegmentInOrder) {
    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)});
    maker->UpdateVisual();
    const Mesh& mesh = MeshOf(maker);
    const std::vector<Vector3> ring = {
        {0.5f, 0.05f, 0.0f}, {0.5f, -0.05f, 0.0f}, {-0.5f, -0.05f, 0.0f}, {-0.5f, 0.05f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        ExpectNear(mesh.vertices()[k], ring[k]);
        ExpectNear(mesh.vertices()[4 + k], ring[k] + Vector3(0.0f, 0.0f, 1.0f));
    }
    const std::vector<Vector2> uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    EXPECT_EQ(mesh.uv(), uv);
    const std::vector<uint32_t> expected = {3, 0, 2, 1, 2, 0,                   // start cap
                                            4, 6, 5, 6, 4, 7,                   // end cap
                                            5, 1, 4, 0, 4, 1, 3, 4, 0, 4, 3, 7, // segment
                                            3, 6, 7, 6, 3, 2, 6, 2, 5, 2, 1, 5};
    EXPECT_EQ(mesh.GetTriangles(0), expected);
    // The caps face out of the strip's ends.
    EXPECT_LT(mesh.normals()[0].z, 0.0f);
    EXPECT_GT(mesh.normals()[4].z, 0.0f);
}

// Each ring turns with the direction to the next point; the last ring keeps the direction from the
// previous one; offset moves every vertex.
TEST_F(MeshMakerTest, RingsFollowTheirDirections) {
    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 1.0f)});
    maker->offset = Vector3(0.0f, 2.0f, 0.0f);
    maker->UpdateVisual();
    const auto& v = MeshOf(maker).vertices();
    const Vector3 lift(0.0f, 2.0f, 0.0f);
    ExpectNear(v[0], Vector3(0.5f, 0.05f, 0.0f) + lift);        // side +x along +z
    ExpectNear(v[4], Vector3(0.0f, 0.05f, 1.0f - 0.5f) + lift); // side -z along +x
    ExpectNear(v[8], Vector3(1.0f, 0.05f, 1.0f - 0.5f) + lift); // last ring: from the previous point
    ExpectNear(v[10], Vector3(1.0f, -0.05f, 1.0f + 0.5f) + lift);
}

TEST_F(MeshMakerTest, MarkersHangStartStripEnd) {
    MeshMaker* maker =
        NewMaker({Vector3(1.0f, 0.0f, 2.0f), Vector3(1.0f, 0.0f, 4.0f), Vector3(3.0f, 0.0f, 4.0f)});
    maker->UpdateVisual();
    Transform* start = maker->GetStartPoint();
    Transform* end = maker->GetEndPoint();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->gameObject()->name(), "StartPoint");
    EXPECT_EQ(end->gameObject()->name(), "EndPoint");
    EXPECT_EQ(maker->transform()->parent(), start);
    EXPECT_EQ(end->parent(), maker->transform());
    ExpectNear(start->position(), Vector3(1.0f, 0.0f, 2.0f));
    ExpectNear(end->position(), Vector3(3.0f, 0.0f, 4.0f));
    ExpectNear(end->forward(), Vector3(1.0f, 0.0f, 0.0f));
    // The strip stays where its points are: in world space at the origin.
    ExpectNear(maker->transform()->position(), Vector3(0.0f));

    // A rebuild re-places the same markers.
    maker->SetPositions({Vector3(0.0f), Vector3(0.0f, 0.0f, 5.0f)});
    EXPECT_EQ(maker->GetStartPoint(), start);
    EXPECT_EQ(maker->GetEndPoint(), end);
    ExpectNear(start->position(), Vector3(0.0f));
    ExpectNear(end->position(), Vector3(0.0f, 0.0f, 5.0f));
    ExpectNear(maker->transform()->position(), Vector3(0.0f));
}

// What it refuses leaves the last good mesh as it was; a bad index only warns, and still rebuilds.
TEST_F(MeshMakerTest, RefusedBuildsKeepTheLastMesh) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        const char* warning;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"one point", {Vector3(0.0f)}, nullptr},
        {"no point", {}, nullptr},
        {"all on one spot", {Vector3(1.0f), Vector3(1.0f), Vector3(1.0f)}, "every point"},
        {"not finite", {Vector3(0.0f), Vector3(nan, 0.0f, 1.0f)}, "not finite"},
    };
    for (const Case& c : cases) {
        MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)});
        maker->UpdateVisual();
        const std::vector<Vector3> before = MeshOf(maker).vertices();
        Debug::Capture capture;
        maker->SetPositions(c.points);
        EXPECT_EQ(MeshOf(maker).vertices(), before) << c.what;
        if (c.warning) {
            EXPECT_TRUE(capture.Contains(Debug::Level::Warning, c.warning)) << c.what;
        }
    }

    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)});
    maker->UpdateVisual();
    const uint64_t version = MeshOf(maker).version();
    Debug::Capture capture;
    maker->SetPosition(2, Vector3(9.0f));
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "The index passed does not exist"));
    EXPECT_EQ(maker->positions.size(), 2u);
    EXPECT_GT(MeshOf(maker).version(), version) << "rebuilt all the same";
    maker->SetPosition(1, Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_NEAR(MeshOf(maker).vertices()[4].z, 3.0f, 1e-5f);
}

// A point on top of its neighbour borrows the neighbour's direction instead of making a broken ring.
TEST_F(MeshMakerTest, RepeatedPointBorrowsTheDirection) {
    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f), Vector3(0.0f, 0.0f, 2.0f)});
    maker->UpdateVisual();
    for (const Vector3& v : MeshOf(maker).vertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(std::fabs(v.x), 0.5f, 1e-5f);
    }
}

// The first build makes the renderer with the builder's material; a colour change lands a frame later.
TEST_F(MeshMakerTest, ColourChangesOnALaterFrame) {
    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)});
    maker->UpdateVisual();
    MeshRenderer* renderer = maker->meshRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(maker->meshFilter->sharedMesh(), maker->createdMesh);
    EXPECT_EQ(renderer->sharedMaterial(), maker->material);

    maker->ChangeMat(Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(0.2f, 0.4f, 0.6f));
    Step();
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(maker->material->color(), Color(0.2f, 0.4f, 0.6f)) << "the template's material is untouched";
}

TEST_F(MeshMakerTest, DrawOnStartBuildsOnce) {
    MeshMaker* maker = NewMaker({Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)});
    maker->drawOnStart = true;
    EXPECT_FALSE(maker->initialized);
    Step();
    ASSERT_TRUE(maker->initialized);
    EXPECT_EQ(MeshOf(maker).vertexCount(), 8);
}

} // namespace

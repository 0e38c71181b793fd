/*
 * Checks the road geometry that SplineMesh builds along a SplineComputer path: strip edges, vertex
 * layout, UVs, normals, triangle winding, and the copy handed to a MeshFilter. The fixture puts
 * the path and the mesh on one object, and the tests set points and channels, then read
 * meshData(). No test asks for a rebuild, so each read after a change must already reflect it.
 * Expected numbers come from straight paths along z, where a section's position can be worked out
 * by hand.
 */
#include "platform/spline/SplineMesh.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/spline/SplineComputer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
class SplineMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        road = GameObject::New("Road");
        path = road->AddComponent<SplineComputer>();
        mesh = road->AddComponent<SplineMesh>();
    }
    void TearDown() override { Engine::Reset(); }

    GameObject* road = nullptr;
    SplineComputer* path = nullptr;
    SplineMesh* mesh = nullptr;
};

// Every triangle faces the way its vertices' normals point.
void ExpectFacingNormals(const SplineMesh::MeshData& data) {
    // Fatal, because the loop reads three indices at a time and would run past the end on a
    // partial triangle.
    ASSERT_EQ(data.triangles.size() % 3, 0u);
    for (size_t t = 0; t < data.triangles.size(); t += 3) {
        const Vector3& a = data.vertices[data.triangles[t]];
        const Vector3& b = data.vertices[data.triangles[t + 1]];
        const Vector3& c = data.vertices[data.triangles[t + 2]];
        // The cross product gives the side that the winding faces. For a = (-2,0,0), b = (-2,0,1),
        // c = (2,0,0) it is (0,4,0), which agrees with an upward normal. A triangle without area
        // gives 0 and fails too. Only the first corner's normal is compared.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), data.normals[data.triangles[t]]), 0.0f)
            << "triangle " << t / 3;
    }
}
} // namespace

TEST_F(SplineMeshTest, ChannelEdgesFollowWidthAndOffset) {
    struct Case {
        float width;
        Vector2 offset;
        float minX, maxX;
    };
    // Each edge lies half a width from the offset: width 3 at x = 1 runs from 1 - 1.5 = -0.5 to 1
    // + 1.5 = 2.5. The height is the offset's y, unchanged.
    const Case cases[] = {
        {5.5f, {0, 0}, -2.75f, 2.75f}, {3.0f, {1.0f, 0.2f}, -0.5f, 2.5f}, {2.0f, {-4.0f, 0}, -5.0f, -3.0f}};
    for (const Case& c : cases)
        mesh->AddChannel(c.width, c.offset);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(mesh->GetChannel(i).MaxOffset().x, cases[i].maxX);
        EXPECT_FLOAT_EQ(mesh->GetChannel(i).MinOffset().x, cases[i].minX);
        EXPECT_FLOAT_EQ(mesh->GetChannel(i).MaxOffset().y, cases[i].offset.y);
    }
    // Index 3 is one past the last channel. The getter must answer with a default channel and log
    // an error, so the capture has to start before the call.
    Debug::Capture log;
    EXPECT_FLOAT_EQ(mesh->GetChannel(3).width, SplineMesh::Channel{}.width);
    EXPECT_TRUE(log.Contains(Debug::Level::Error, "no channel 3"));
}

TEST_F(SplineMeshTest, StraightRoadIsAStripPerChannel) {
    path->SetPoints({{0, 0, 0}, {0, 0, 10}});
    mesh->AddChannel(4.0f);
    mesh->AddChannel(1.0f, {3.0f, 0.5f});
    mesh->SetSpacing(1.0f);
    mesh->SetUvTiling(0.5f);
    const SplineMesh::MeshData& data = mesh->meshData();
    // A length of 10 at spacing 1 gives 10 segments and so 11 sections, counting both ends. Two
    // channels then need 2 * 2 * 11 = 44 vertices and 2 * 10 * 6 = 120 triangle indices.
    const size_t sections = 11;
    ASSERT_EQ(data.vertices.size(), 2 * 2 * sections);
    ASSERT_EQ(data.normals.size(), data.vertices.size());
    ASSERT_EQ(data.uv.size(), data.vertices.size());
    EXPECT_EQ(data.triangles.size(), 2 * (sections - 1) * 6);
    struct Edge {
        float x, y;
    };
    const Edge edges[2][2] = {{{-2, 0}, {2, 0}}, {{2.5f, 0.5f}, {3.5f, 0.5f}}};
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t k = 0; k < sections; ++k)
            for (size_t side = 0; side < 2; ++side) {
                // Vertices are grouped by channel, then by section, left edge before right.
                // Channel 1, section 3, right side is 22 + 6 + 1 = 29, expected at (3.5, 0.5, 3)
                // with UV (1, 1.5).
                size_t v = ch * 2 * sections + 2 * k + side;
                EXPECT_NEAR(data.vertices[v].x, edges[ch][side].x, 1e-4f);
                EXPECT_NEAR(data.vertices[v].y, edges[ch][side].y, 1e-4f);
                EXPECT_NEAR(data.vertices[v].z, static_cast<float>(k), 1e-4f);
                EXPECT_FLOAT_EQ(data.uv[v].x, static_cast<float>(side));
                EXPECT_NEAR(data.uv[v].y, 0.5f * k, 1e-4f);
                EXPECT_NEAR(data.normals[v].y, 1.0f, 1e-5f);
            }
    ExpectFacingNormals(data);
}

TEST_F(SplineMeshTest, CurvedRoadKeepsItsWidthAcrossThePath) {
    path->SetPoints({{0, 0, 0}, {0, 0, 8}, {6, 0, 16}, {6, 0, 30}});
    mesh->AddChannel(5.5f);
    mesh->SetSpacing(0.5f);
    const SplineMesh::MeshData& data = mesh->meshData();
    for (size_t v = 0; v + 1 < data.vertices.size(); v += 2) {
        Vector3 left = data.vertices[v], right = data.vertices[v + 1];
        // Width is measured between the two edges of one section, so it must stay 5.5 in the bends
        // as well.
        EXPECT_NEAR(glm::length(right - left), 5.5f, 1e-3f);
        Vector3 middle = (left + right) * 0.5f;
        // The channel has no offset, so the middle of a section must lie on the path: projecting
        // it and evaluating there has to give the same point back. The object was not moved, so
        // vertices and path points can be compared directly.
        EXPECT_NEAR(glm::length(path->EvaluatePosition(path->Project(middle)) - middle), 0.0f, 1e-2f);
    }
    ExpectFacingNormals(data);
}

TEST_F(SplineMeshTest, VerticesAreInTheObjectsSpaceAndFollowChanges) {
    road->transform()->SetPosition({0, 0, 100});
    path->SetPoints({{0, 0, 100}, {0, 0, 110}});
    mesh->AddChannel(2.0f);
    // Path points are in world space and vertices relative to the object: 100 - 100 = 0 at the
    // start, 110 - 100 = 10 at the end. Moving the object to 90 below makes the start 100 - 90 =
    // 10.
    EXPECT_NEAR(mesh->meshData().vertices.front().z, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh->meshData().vertices.back().z, 10.0f, 1e-4f);

    path->SetPoint(1, {0, 0, 120});
    EXPECT_NEAR(mesh->meshData().vertices.back().z, 20.0f, 1e-4f) << "a changed path rebuilds the road";
    road->transform()->SetPosition({0, 0, 90});
    EXPECT_NEAR(mesh->meshData().vertices.front().z, 10.0f, 1e-4f)
        << "a moved object keeps the road on the path";
    mesh->SetChannel(0, {4.0f, {0, 0}});
    EXPECT_NEAR(mesh->meshData().vertices.front().x, -2.0f, 1e-4f);
}

TEST_F(SplineMeshTest, FillsARendererMesh) {
    path->SetPoints({{0, 0, 0}, {0, 0, 6}, {2, 0, 12}});
    mesh->AddChannel(3.0f);
    auto* filter = road->AddComponent<MeshFilter>();
    // Fatal, since the filter's mesh is dereferenced on the next line.
    ASSERT_TRUE(mesh->UpdateMeshFilter());
    const Mesh& out = *filter->mesh();
    const SplineMesh::MeshData& data = mesh->meshData();
    EXPECT_EQ(out.vertices(), data.vertices);
    EXPECT_EQ(out.uv(), data.uv);
    EXPECT_EQ(out.triangles(), data.triangles);
    EXPECT_EQ(out.normals(), data.normals);

    // This object has neither a path nor a MeshFilter, and both calls must cope with that without
    // a crash.
    auto* bare = GameObject::New("Bare")->AddComponent<SplineMesh>();
    EXPECT_FALSE(bare->UpdateMeshFilter());
    EXPECT_TRUE(bare->meshData().vertices.empty()) << "no path, no road";
}

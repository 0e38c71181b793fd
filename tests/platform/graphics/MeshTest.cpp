/*
 * Checks the Mesh container itself: derived data such as normals, tangents and bounds, the refusal
 * of attributes that do not match the vertices, version counters, sub-meshes and copying. The
 * tests use a hand-made square or a factory box, change it through the setters and read the data
 * back. Vertices come first, because the sizes of the other attributes and the triangle indices
 * are checked against them.
 */
#include "platform/graphics/Mesh.h"

#include "platform/Debug.h"
#include "platform/graphics/MeshFactory.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {
void ExpectVertexNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One unit square in the xz plane facing +y, two triangles sharing the diagonal.
Mesh Square() {
    Mesh m("Square");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    m.SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The order sets the facing. For 0, 2, 1 the edges are (1, 0, 1) and (1, 0, 0), whose cross
    // product is (0, 1, 0), so the triangle faces up.
    m.SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
}
} // namespace

TEST(MeshTest, BoxNormalsPointOutOfEachFaceAndRecalculationKeepsThem) {
    auto box = MeshFactory::Box(Vector3(2, 4, 6));
    // Six faces with four vertices each make 24, and two triangles per face make 6 * 2 * 3 = 36
    // indices.
    ASSERT_EQ(box->vertexCount(), 24);
    ASSERT_EQ(box->triangleIndexCount(), 36);
    auto check = [&](const Mesh& m) {
        for (int v = 0; v < m.vertexCount(); ++v) {
            // The divisor is half the box size, so a vertex has 1 or -1 on each axis.
            Vector3 p = m.vertices()[v] / Vector3(1, 2, 3); // on the unit cube's surface
            Vector3 n = m.normals()[v];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
            // The normal is the axis on which the vertex lies at the face.
            int axis = std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2;
            // Equal values also mean equal signs, so a normal pointing into the box fails.
            EXPECT_NEAR(p[axis], n[axis], 1e-5f) << "vertex " << v;
        }
    };
    check(*box);
    // The box's four vertices per face are split, so smooth recalculation must give the same flat normals.
    Mesh copy(*box);
    // The copied normals are removed first; otherwise the second check could pass on the old ones.
    copy.SetNormals({});
    copy.RecalculateNormals();
    check(copy);
}

TEST(MeshTest, BoxTangentsLieInTheFaceAndFollowTheTextureU) {
    auto box = MeshFactory::Box();
    const auto& t = box->tangents();
    ASSERT_EQ(t.size(), 24u);
    for (int v = 0; v < 24; ++v) {
        Vector3 tangent(t[v]);
        Vector3 n = box->normals()[v];
        EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(tangent, n), 0.0f, 1e-5f);
        // w holds the handedness as a sign, so nothing but 1 and -1 is valid.
        EXPECT_TRUE(t[v].w == 1.0f || t[v].w == -1.0f);
    }
    // On each face, moving along the tangent increases u.
    const auto& tris = box->GetTriangles();
    for (size_t i = 0; i < tris.size(); i += 3) {
        uint32_t a = tris[i], b = tris[i + 1];
        Vector3 edge = box->vertices()[b] - box->vertices()[a];
        float du = box->uv()[b].x - box->uv()[a].x;
        // An edge that runs along v alone has no change in u and says nothing about the tangent's
        // direction.
        if (std::abs(du) < 1e-6f) continue;
        // Multiplying by du covers both directions: along an edge where u falls, the dot product
        // must be negative as well.
        EXPECT_GT(glm::dot(edge, Vector3(t[a])) * du, 0.0f) << "triangle " << i / 3;
    }
}

TEST(MeshTest, TangentHandednessFlipsWithMirroredTexture) {
    Mesh plain = Square();
    plain.RecalculateNormals();
    plain.RecalculateTangents();
    Mesh mirrored = Square();
    // u now runs from 1 to 0 along x, so the tangent turns to -x. The normal and the direction of
    // v stay the same, so the handedness has to flip.
    mirrored.SetUV({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
    mirrored.RecalculateNormals();
    mirrored.RecalculateTangents();
    ExpectVertexNear(Vector3(plain.tangents()[0]), {1, 0, 0});
    ExpectVertexNear(Vector3(mirrored.tangents()[0]), {-1, 0, 0});
    EXPECT_EQ(plain.tangents()[0].w, -mirrored.tangents()[0].w);
}

TEST(MeshTest, TangentsNeedUVAndNormals) {
    Debug::Capture log;
    Mesh m("NoUV");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2});
    // Normals are there, so the missing texture coordinates are the one thing that makes the next
    // call refuse.
    m.RecalculateNormals();
    m.RecalculateTangents();
    EXPECT_TRUE(m.tangents().empty());
    EXPECT_TRUE(log.Contains(Debug::Level::Error, "RecalculateTangents"));
}

TEST(MeshTest, SmoothNormalsAreAreaWeightedAndLooseVerticesGetUp) {
    // Two triangles meeting at vertex 0: a big one in the xz plane (facing +y), a small one in the xy
    // plane (facing +z). The shared normal leans towards the bigger face.
    Mesh m("Fold");
    m.SetVertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}});
    // The cross products are (0, 16, 0) for the big triangle and (0, 0, 1) for the small one, so
    // by area the shared normal has y 16 times z. Without weighting both would be equal and the
    // factor of 10 below would fail.
    m.SetTriangles({0, 1, 2, 0, 3, 4});
    m.RecalculateNormals();
    Vector3 n = m.normals()[0];
    EXPECT_GT(n.y, n.z * 10.0f);
    EXPECT_GT(n.z, 0.0f);
    // Vertex 5 belongs to no triangle, so its sum is zero and has no direction; it gets up
    // instead.
    ExpectVertexNear(m.normals()[5], Vec3::up);
}

TEST(MeshTest, BoundsFollowTheVertices) {
    auto box = MeshFactory::Box(Vector3(2, 4, 6));
    ExpectVertexNear(box->bounds().center, Vec3::zero);
    ExpectVertexNear(box->bounds().size(), {2, 4, 6});
    auto block = MeshFactory::Block(Vector3(2, 4, 6));
    // A box is centred on the origin, while a block stands on it: its height of 4 runs from 0 to
    // 4.
    ExpectVertexNear(block->bounds().min(), {-1, 0, -3});
    ExpectVertexNear(block->bounds().max(), {1, 4, 3});
    Mesh m = Square();
    // Replaces the square's vertices, so bounds kept from the first call would fail. The highest y
    // and the farthest z come from different vertices.
    m.SetVertices({{-5, 1, 2}, {3, 1, 2}, {3, 7, 2}, {-5, 1, 8}});
    ExpectVertexNear(m.bounds().min(), {-5, 1, 2});
    ExpectVertexNear(m.bounds().max(), {3, 7, 8});
}

TEST(MeshTest, MismatchedAttributesAndBadTrianglesAreRejected) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because these lambdas capture nothing.
        bool (*apply)(Mesh&);
        const char* message;
    };
    const Case cases[] = {
        {"short normals",
         [](Mesh& m) {
             return m.SetNormals({{0, 1, 0}});
         },
         "normals"},
        {"long uv", [](Mesh& m) { return m.SetUV(std::vector<Vector2>(5)); }, "uv"},
        {"short colours", [](Mesh& m) { return m.SetColors(std::vector<Color>(3)); }, "colors"},
        {"index out of range",
         [](Mesh& m) {
             // Four vertices allow indices 0 to 3, so 4 is the first bad one.
             return m.SetTriangles({0, 1, 4});
         },
         "out of range"},
        {"not whole triangles",
         [](Mesh& m) {
             return m.SetTriangles({0, 1});
         },
         "multiple of 3"},
        {"missing sub-mesh",
         [](Mesh& m) {
             return m.SetTriangles({0, 1, 2}, 1);
         },
         "does not exist"},
        {"blend shape of the wrong size",
         [](Mesh& m) { return m.AddBlendShape("S", std::vector<Vector3>(3)) >= 0; }, "one delta per vertex"},
    };
    for (const Case& c : cases) {
        Debug::Capture log;
        Mesh m = Square();
        // A refused call must leave the version alone too, so code that watches it sees no change.
        uint64_t before = m.version();
        EXPECT_FALSE(c.apply(m)) << c.what;
        EXPECT_TRUE(log.Contains(Debug::Level::Error, c.message)) << c.what;
        EXPECT_EQ(m.version(), before) << c.what;
        EXPECT_EQ(m.GetTriangles(), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2})) << c.what;
        EXPECT_EQ(m.uv().size(), 4u) << c.what;
    }
}

TEST(MeshTest, NewVertexCountDropsWhatNoLongerFits) {
    Mesh m = Square();
    // Four deltas, one per vertex, so the shape fits the square now but not the three vertices set
    // further down.
    m.AddBlendShape("Lift", std::vector<Vector3>(4, Vec3::up));
    {
        // Same count: everything stays (the way a strip or a bake is rewritten in place).
        Debug::Capture log;
        m.SetVertices({{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}});
        EXPECT_EQ(m.uv().size(), 4u);
        EXPECT_EQ(m.blendShapeCount(), 1);
        EXPECT_EQ(m.triangleIndexCount(), 6);
        EXPECT_EQ(log.Count(Debug::Level::Error), 0u);
    }
    {
        // Fewer vertices than the triangles use: the triangles go, with an error, so nothing reads past
        // the end of the vertex list.
        Debug::Capture log;
        m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
        // Four texture coordinates and four deltas no longer match three vertices, so both are
        // dropped. The triangles go because they still use index 3.
        EXPECT_TRUE(m.uv().empty());
        EXPECT_EQ(m.blendShapeCount(), 0);
        EXPECT_EQ(m.triangleIndexCount(), 0);
        EXPECT_TRUE(log.Contains(Debug::Level::Error, "dropped"));
    }
}

TEST(MeshTest, VersionsTellVertexChangesFromIndexChanges) {
    Mesh m = Square();
    uint64_t v = m.version(), vv = m.vertexVersion(), iv = m.indexVersion();
    // The same positions are set again and the versions still rise: they count calls, not
    // differences in value.
    m.SetVertices(std::vector<Vector3>(m.vertices()));
    EXPECT_GT(m.version(), v);
    EXPECT_GT(m.vertexVersion(), vv);
    EXPECT_EQ(m.indexVersion(), iv);
    // Read again because the first change has already raised them; the checks below should see the
    // index change alone.
    v = m.version();
    vv = m.vertexVersion();
    m.SetTriangles({0, 1, 2});
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.vertexVersion(), vv);
    EXPECT_GT(m.indexVersion(), iv);
    v = m.version();
    m.Clear();
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.vertexCount(), 0);
    // Clear leaves one empty sub-mesh and the name, not a mesh without sub-meshes.
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.triangleIndexCount(), 0);
    EXPECT_EQ(m.name(), "Square");
}

TEST(MeshTest, SubMeshesKeepTheirOwnTriangles) {
    Mesh m = Square();
    m.SetSubMeshCount(2);
    // Filled in reverse order to show that triangles() joins the lists by sub-mesh index, not by
    // the order of the calls.
    ASSERT_TRUE(m.SetTriangles({0, 3, 2}, 1));
    ASSERT_TRUE(m.SetTriangles({0, 2, 1}, 0));
    EXPECT_EQ(m.GetTriangles(1), (std::vector<uint32_t>{0, 3, 2}));
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_TRUE(m.GetTriangles(5).empty());
    // Lowering the count drops the triangles of the removed sub-mesh and keeps those of the first.
    m.SetSubMeshCount(1);
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 2, 1}));
}

TEST(MeshTest, CopyIsANewObjectWithTheSameData) {
    Mesh m = Square();
    m.AddBlendShape("Lift", std::vector<Vector3>(4, Vec3::up));
    Mesh copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.vertices(), m.vertices());
    EXPECT_EQ(copy.GetBlendShapeIndex("Lift"), 0);
    // Clearing the copy must not touch the original, which shows that the two share no vertex
    // data.
    copy.Clear();
    EXPECT_EQ(m.vertexCount(), 4);
}

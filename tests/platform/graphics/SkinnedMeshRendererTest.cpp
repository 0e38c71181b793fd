/*
 * Checks how a skinned renderer deforms a mesh with weighted blend shapes. Each vertex becomes its
 * base position plus the sum of delta * weight / 100 over the shapes, and normals are blended the
 * same way and normalised again. BakeMesh writes the result into a mesh the caller owns, while
 * deformedMesh keeps one inside the renderer and bakes it again only when the weights or the
 * shared mesh change. Bounds are taken from the deformed shape, and weights belong to each
 * renderer although the mesh is shared.
 */
#include "platform/graphics/SkinnedMeshRenderer.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {
// A triangle with two shapes: "Up" lifts every vertex by 2 at full weight and tilts the normals towards
// +x; "Out" moves vertex 1 by 4 along x.
std::shared_ptr<Mesh> ShapedTriangle() {
    auto m = std::make_shared<Mesh>("Shaped");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    m->SetUV({{0, 0}, {1, 0}, {0, 1}});
    // In the order 0, 2, 1 the cross product of the edges points to +y, which agrees with the
    // normals above.
    m->SetTriangles({0, 2, 1});
    m->AddBlendShape("Up", std::vector<Vector3>(3, Vector3(0, 2, 0)),
                     std::vector<Vector3>(3, Vector3(1, -1, 0)));
    // Given without normal deltas, so this shape moves positions only.
    m->AddBlendShape("Out", {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}});
    return m;
}

// Each test gets a renderer with a new triangle and both weights at 0, so edits to the mesh do not
// carry over.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _go = GameObject::New("Piece");
        _skin = _go->AddComponent<SkinnedMeshRenderer>();
        _skin->SetSharedMesh(ShapedTriangle());
    }
    void TearDown() override { Engine::Reset(); }

    GameObject* _go = nullptr;
    SkinnedMeshRenderer* _skin = nullptr;
};
} // namespace

TEST_F(SkinnedMeshRendererTest, BakeScalesDeltasByWeightOverHundredAndAddsShapes) {
    struct Case {
        float up, out;
        Vector3 vertex1;
    };
    // Weights are not clamped: 150 gives y = 2 * 1.5 = 3 and -50 gives -1. With both at 50, vertex
    // 1 ends at x = 1 + 4 * 0.5 = 3 and y = 2 * 0.5 = 1.
    const Case cases[] = {
        {0, 0, {1, 0, 0}},   {100, 0, {1, 2, 0}}, {50, 0, {1, 1, 0}},   {0, 25, {2, 0, 0}},
        {50, 50, {3, 1, 0}}, {150, 0, {1, 3, 0}}, {-50, 0, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        // The renderer is the same in each round, so both weights are set every time to replace
        // those of the case before.
        _skin->SetBlendShapeWeight(0, c.up);
        _skin->SetBlendShapeWeight(1, c.out);
        Mesh baked;
        _skin->BakeMesh(baked);
        ASSERT_EQ(baked.vertexCount(), 3);
        const Vector3& v = baked.vertices()[1];
        EXPECT_NEAR(v.x, c.vertex1.x, 1e-5f) << c.up << "/" << c.out;
        EXPECT_NEAR(v.y, c.vertex1.y, 1e-5f) << c.up << "/" << c.out;
        EXPECT_NEAR(baked.vertices()[0].y, c.up / 50.0f, 1e-5f);
        EXPECT_EQ(baked.GetTriangles(), _skin->sharedMesh()->GetTriangles());
        EXPECT_EQ(baked.uv(), _skin->sharedMesh()->uv());
        // The result is a plain mesh with the shapes already applied; carrying them along would
        // allow them to be added twice.
        EXPECT_EQ(baked.blendShapeCount(), 0);
        EXPECT_NEAR(baked.bounds().max().y, c.up / 50.0f, 1e-5f); // every vertex rises alike
    }
}

TEST_F(SkinnedMeshRendererTest, BakedNormalsBlendAndStayUnitLength) {
    _skin->SetBlendShapeWeight(0, 100);
    Mesh baked;
    _skin->BakeMesh(baked);
    // (0,1,0) + (1,-1,0) = (1,0,0) at full weight.
    Vector3 n = baked.normals()[2];
    EXPECT_NEAR(n.x, 1.0f, 1e-5f);
    EXPECT_NEAR(n.y, 0.0f, 1e-5f);
    _skin->SetBlendShapeWeight(0, 50);
    // Bakes into the same mesh again: the earlier result is replaced, not added to.
    _skin->BakeMesh(baked);
    n = baked.normals()[2];
    // The blended normal (0.5, 0.5, 0) has length 0.71, so without normalising this would fail.
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_NEAR(n.x, n.y, 1e-5f); // (0.5, 0.5, 0) normalised
}

TEST_F(SkinnedMeshRendererTest, BakingIntoTheSharedMeshItselfUsesTheOriginalData) {
    _skin->SetBlendShapeWeight(0, 100);
    Mesh& shared = *_skin->sharedMesh();
    // Source and target are the same object, so the source must be read before it is overwritten.
    // Vertex 1 rises by 2 exactly once, and triangles and uv survive.
    _skin->BakeMesh(shared);
    EXPECT_NEAR(shared.vertices()[1].y, 2.0f, 1e-5f);
    EXPECT_EQ(shared.triangleIndexCount(), 3);
    EXPECT_EQ(shared.uv().size(), 3u);
}

TEST_F(SkinnedMeshRendererTest, WeightsAreKeptAsSetAndBadIndicesAreReported) {
    _skin->SetBlendShapeWeight(1, 250.0f);
    // The value is kept as given, beyond 100 too.
    EXPECT_EQ(_skin->GetBlendShapeWeight(1), 250.0f);
    EXPECT_EQ(_skin->GetBlendShapeWeight(0), 0.0f);
    Debug::Capture log;
    uint64_t version = _skin->weightsVersion();
    _skin->SetBlendShapeWeight(2, 10.0f);
    _skin->SetBlendShapeWeight(-1, 10.0f);
    // A rejected index must not raise the version, since nothing has changed that would need
    // another bake.
    EXPECT_EQ(_skin->weightsVersion(), version);
    EXPECT_EQ(_skin->GetBlendShapeWeight(2), 0.0f);
    // Only 0 and 1 are valid, so the three errors are the two failed sets and the one failed get,
    // which returned 0.
    EXPECT_EQ(log.Count(Debug::Level::Error), 3u);
}

TEST_F(SkinnedMeshRendererTest, DeformedMeshIsTheSharedMeshAtRestAndRebakesOnlyOnChange) {
    // With all weights at 0 there is nothing to deform, so the shared mesh itself is returned and
    // no copy is made.
    EXPECT_EQ(_skin->deformedMesh(), _skin->sharedMesh().get());
    _skin->SetBlendShapeWeight(0, 100);
    const Mesh* d = _skin->deformedMesh();
    ASSERT_NE(d, _skin->sharedMesh().get());
    EXPECT_NEAR(d->vertices()[0].y, 2.0f, 1e-5f);
    uint64_t vertexVersion = d->vertexVersion(), indexVersion = d->indexVersion();
    EXPECT_EQ(_skin->deformedMesh(), d);
    EXPECT_EQ(d->vertexVersion(), vertexVersion); // nothing changed: no rebake

    _skin->SetBlendShapeWeight(0, 50);
    // The renderer keeps its one deformed mesh and bakes into it again, so the pointer stays the
    // same; only the vertex version tells that its content changed.
    EXPECT_EQ(_skin->deformedMesh(), d);
    EXPECT_NEAR(d->vertices()[0].y, 1.0f, 1e-5f);
    EXPECT_GT(d->vertexVersion(), vertexVersion);
    EXPECT_EQ(d->indexVersion(), indexVersion); // weights only move vertices

    // Editing the shared mesh is noticed too.
    auto shared = _skin->sharedMesh();
    shared->SetVertices({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    // The new base height of 5 plus 2 * 0.5 from the weight still set gives 6, and the bounds
    // follow.
    EXPECT_NEAR(_skin->deformedMesh()->vertices()[0].y, 6.0f, 1e-5f);
    EXPECT_NEAR(_skin->localBounds().max().y, 6.0f, 1e-5f);
}

TEST_F(SkinnedMeshRendererTest, WorldBoundsFollowTheShapeAndTheTransform) {
    _skin->SetBlendShapeWeight(1, 100); // vertex 1 to x = 5
    _go->transform()->SetPosition(Vector3(10, 0, 0));
    _go->transform()->SetLocalScale(Vector3(2, 2, 2));
    // In x the shape runs from 0 to 5; scaled by 2 and moved by 10 it runs from 10 to 20. The z
    // extent of 1 becomes 2.
    Bounds b = _skin->bounds();
    EXPECT_NEAR(b.min().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.max().x, 20.0f, 1e-4f);
    EXPECT_NEAR(b.max().z, 2.0f, 1e-4f);
}

TEST_F(SkinnedMeshRendererTest, InstantiateSharesTheMeshAndCopiesTheWeights) {
    _skin->SetBlendShapeWeight(0, 30);
    GameObject* copy = Instantiate(_go);
    auto* twin = copy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->sharedMesh(), _skin->sharedMesh());
    EXPECT_EQ(twin->GetBlendShapeWeight(0), 30.0f);
    twin->SetBlendShapeWeight(0, 90);
    EXPECT_EQ(_skin->GetBlendShapeWeight(0), 30.0f);
    // Each renderer deforms into a mesh of its own: 2 * 0.3 = 0.6 here and 2 * 0.9 = 1.8 for the
    // twin, from one shared source.
    EXPECT_NEAR(_skin->deformedMesh()->vertices()[0].y, 0.6f, 1e-5f);
    EXPECT_NEAR(twin->deformedMesh()->vertices()[0].y, 1.8f, 1e-5f);
}

TEST_F(SkinnedMeshRendererTest, WithoutAMeshThereIsNothingToBake) {
    _skin->SetSharedMesh(nullptr);
    EXPECT_EQ(_skin->blendShapeCount(), 0);
    EXPECT_EQ(_skin->deformedMesh(), nullptr);
    // The target starts with three vertices, so the count of 0 shows that baking without a mesh
    // empties it instead of leaving old data behind.
    Mesh baked = *ShapedTriangle();
    _skin->BakeMesh(baked);
    EXPECT_EQ(baked.vertexCount(), 0);
}

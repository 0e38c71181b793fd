/*
 * Checks the meshes built by MeshFactory: triangle winding against normals, texture coordinates,
 * sizes, and the fit between the stack shell, pen tip, knife and pen body. The shell, tip and
 * knife change shape through two blend shape weights, thickness and growth, so their tests bake
 * them through a SkinnedMeshRenderer and measure the resulting vertices. The nesting rule under
 * test ties both weights together: the next shell out has its growth raised by a tenth of the
 * thickness.
 */
#include "platform/graphics/MeshFactory.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {
// Distance from the y axis, which the shells and the pen stand along; the height is ignored.
float RadialDistance(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

class MeshFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // The mesh in the shape given by its two weights, baked through a real renderer.
    Mesh Shaped(const std::shared_ptr<Mesh>& mesh, float thickness, float growth) {
        // The weights are set on a new renderer and the result is baked into a separate mesh, so
        // one shared mesh can be shaped again and again with other weights.
        auto* skin = GameObject::New("Shaped")->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetBlendShapeWeight(MeshFactory::ThicknessShape, thickness);
        skin->SetBlendShapeWeight(MeshFactory::GrowthShape, growth);
        Mesh baked;
        skin->BakeMesh(baked);
        return baked;
    }

    // For a shell this is the radius of the inner wall. A mesh without vertices gives the start
    // value 1e9.
    static float MinRadius(const Mesh& m) {
        float r = 1e9f;
        for (const Vector3& v : m.vertices())
            r = std::min(r, RadialDistance(v));
        return r;
    }
    // For a shell this is the radius of the outer wall; without vertices it is 0.
    static float MaxRadius(const Mesh& m) {
        float r = 0.0f;
        for (const Vector3& v : m.vertices())
            r = std::max(r, RadialDistance(v));
        return r;
    }
};
} // namespace

TEST_F(MeshFactoryTest, EveryTriangleFacesTheWayItsVertexNormalsPoint) {
    // minDot: how far the smooth vertex normals may lean from the flat triangle (1 for flat-shaded meshes).
    struct Case {
        std::string name;
        // The factory returns a shared pointer, so the plain entries copy the mesh out of it. The
        // shaped ones capture the fixture because they need Shaped.
        std::function<Mesh()> make;
        // As an angle, 0.999 allows about 2.6 degrees, 0.99 about 8 and 0.95 about 18. Curved
        // surfaces need the slack: on a cylinder with 24 segments a vertex normal leans 7.5
        // degrees from its flat side.
        float minDot;
    };
    const Case cases[] = {
        {"box",
         [] {
             return *MeshFactory::Box({1, 2, 3});
         },
         0.999f},
        {"block",
         [] {
             return *MeshFactory::Block({1, 2, 3});
         },
         0.999f},
        {"cylinder", [] { return *MeshFactory::Cylinder(0.5f, 2.0f, 24); }, 0.95f},
        {"sphere", [] { return *MeshFactory::Sphere(0.5f, 24, 16); }, 0.95f},
        {"quad", [] { return *MeshFactory::Quad(2, 1); }, 0.999f},
        {"plane", [] { return *MeshFactory::Plane(4, 6, 3); }, 0.999f},
        {"road slab", [] { return *MeshFactory::RoadSlab(5, 12, 0.2f, 4); }, 0.999f},
        {"gate", [] { return *MeshFactory::Gate(); }, 0.999f},
        {"cash pile", [] { return *MeshFactory::CashPile(); }, 0.999f},
        {"pen body", [] { return *MeshFactory::PenBody(); }, 0.999f},
        {"round pen body", [] { return *MeshFactory::PenBody(2.0f, 0.25f, 24); }, 0.999f},
        {"shell", [&] { return Shaped(MeshFactory::StackShell(), 16, 20); }, 0.98f},
        {"pen tip", [] { return *MeshFactory::PenTip(); }, 0.99f},
        {"pen tip at full thickness", [&] { return Shaped(MeshFactory::PenTip(), 100, 0); }, 0.99f},
        {"pen tip at full growth", [&] { return Shaped(MeshFactory::PenTip(), 0, 100); }, 0.99f},
        {"knife", [] { return *MeshFactory::Knife(); }, 0.999f},
        {"knife at full thickness", [&] { return Shaped(MeshFactory::Knife(), 100, 0); }, 0.999f},
        {"knife at full growth", [&] { return Shaped(MeshFactory::Knife(), 0, 100); }, 0.999f},
    };
    for (const Case& c : cases) {
        Mesh m = c.make();
        ASSERT_GT(m.triangleIndexCount(), 0) << c.name;
        // Must stop the test when it fails, since the loop below reads the normals with vertex
        // indices and would run past the end of a shorter list.
        ASSERT_EQ(m.normals().size(), m.vertices().size()) << c.name;
        ASSERT_EQ(m.uv().size(), m.vertices().size()) << c.name;
        const auto tris = m.triangles();
        int checked = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 &a = m.vertices()[tris[i]], &b = m.vertices()[tris[i + 1]],
                          &d = m.vertices()[tris[i + 2]];
            // The order of the corners decides the side this points to, so reversed winding gives
            // a dot product near -1 and fails.
            Vector3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-8f) continue; // a zero-area triangle has no side
            face = glm::normalize(face);
            for (size_t k = 0; k < 3; ++k) {
                float dot = glm::dot(face, m.normals()[tris[i + k]]);
                EXPECT_GE(dot, c.minDot) << c.name << ": triangle " << i / 3 << " vertex " << k;
            }
            checked++;
        }
        // Guards against a mesh whose triangles were all skipped, which would otherwise pass with
        // nothing compared.
        EXPECT_GT(checked, 0) << c.name;
    }
}

TEST_F(MeshFactoryTest, ShellsWithGrowthAdvancedByATenthOfTheThicknessNestWithoutGapOrOverlap) {
    auto shell = MeshFactory::StackShell();
    ASSERT_EQ(shell->blendShapeCount(), 2);
    // Shaped sets the weights by these constants, so each must be the index of the shape with that
    // name.
    EXPECT_EQ(shell->GetBlendShapeIndex("Thickness"), MeshFactory::ThicknessShape);
    EXPECT_EQ(shell->GetBlendShapeIndex("Growth"), MeshFactory::GrowthShape);
    for (float thickness : {9.0f, 16.0f, 25.0f, 30.0f, 70.0f}) {
        for (float growth : {0.0f, 3.0f, 44.5f, 80.0f}) {
            Mesh inside = Shaped(shell, thickness, growth);
            // Example: at thickness 16 and growth 3 the next shell has growth 4.6. Its inner
            // radius is larger by 1.6 * RadiusPerGrowth, which must equal the inner shell's wall
            // of 16 * WallPerThickness. The fit therefore holds just while RadiusPerGrowth is ten
            // times WallPerThickness.
            Mesh outside = Shaped(shell, thickness, growth + thickness / 10.0f);
            SCOPED_TRACE("thickness " + std::to_string(thickness) + ", growth " + std::to_string(growth));
            // Every vertex of the inner shell lies within the outer shell's inner surface, which it touches.
            EXPECT_LE(MaxRadius(inside), MinRadius(outside) + 1e-5f);
            EXPECT_NEAR(MaxRadius(inside), MinRadius(outside), 1e-5f);
            // The wall has the documented thickness and the tube the documented inner radius.
            EXPECT_NEAR(MaxRadius(inside) - MinRadius(inside), thickness * MeshFactory::WallPerThickness,
                        1e-5f);
            EXPECT_NEAR(MinRadius(inside),
                        MeshFactory::ShellInnerRadius + growth * MeshFactory::RadiusPerGrowth, 1e-5f);
            EXPECT_NEAR(inside.bounds().size().y, MeshFactory::ShellHeight, 1e-5f);
        }
    }
}

TEST_F(MeshFactoryTest, AWholeStackShapedLikeTheRunnersNestsShellByShell) {
    auto shell = MeshFactory::StackShell(16);
    for (int n : {2, 10, 50, 100}) {
        // Walls get thinner as the stack grows, from 16 towards 9 at 100 shells, where the min
        // stops it: 10 shells give 16 - 7 * 0.1 = 15.3, and 50 give 12.5.
        float thickness = 16.0f + (9.0f - 16.0f) * std::min(n / 100.0f, 1.0f);
        float g = 0.0f;
        float previousOuter = 0.0f;
        for (int k = 0; k < n; ++k) {
            // The first shell stays at growth 0 and each later one adds a tenth of the thickness,
            // so the last of 10 shells has 9 * 1.53 = 13.77.
            if (k > 0) g += thickness / 10.0f;
            Mesh m = Shaped(shell, thickness, g);
            if (k > 0) {
                // One-sided on purpose: a shell may not cut into the one before it, whose outer
                // radius was stored in the previous round.
                EXPECT_GE(MinRadius(m) + 1e-5f, previousOuter) << n << " shells, shell " << k;
            }
            previousOuter = MaxRadius(m);
        }
        // The outermost radius reaches about 1.47 at a full stack.
        if (n == 100) {
            // The last of 100 shells has growth 99 * 0.9 = 89.1. 1.47 is the inner radius at
            // growth 89, the 0.1 term adds the remaining growth, and the 9 is that shell's own
            // wall thickness.
            EXPECT_NEAR(previousOuter,
                        1.47f + 9 * MeshFactory::WallPerThickness + 0.1f * MeshFactory::RadiusPerGrowth,
                        1e-4f);
        }
    }
}

TEST_F(MeshFactoryTest, PenTipAndKnifeAreFlushWithAShellOfTheSameWeights) {
    struct Case {
        float thickness, growth;
    };
    // The middle pairs are the outermost shells of stacks of 1, 10 and 50 under the formula of the
    // test above: for 50, thickness 12.5 and growth 49 * 1.25 = 61.25.
    for (Case c : {Case{9, 0}, Case{15.93f, 0}, Case{15.3f, 13.77f}, Case{12.5f, 61.25f}, Case{9, 89}}) {
        float outer = MaxRadius(Shaped(MeshFactory::StackShell(), c.thickness, c.growth));
        Mesh tip = Shaped(MeshFactory::PenTip(), c.thickness, c.growth);
        EXPECT_NEAR(MaxRadius(tip), outer, 1e-5f) << c.thickness << "/" << c.growth;
        EXPECT_NEAR(tip.bounds().min().y, 0.0f, 1e-6f);
        EXPECT_NEAR(tip.bounds().max().y, MeshFactory::PenTipHeight, 1e-6f);
        Mesh knife = Shaped(MeshFactory::Knife(), c.thickness, c.growth);
        // The knife is measured by its reach along x on both sides, not by the distance of its
        // vertices from the axis.
        EXPECT_NEAR(knife.bounds().max().x, outer, 1e-5f) << c.thickness << "/" << c.growth;
        EXPECT_NEAR(knife.bounds().min().x, -outer, 1e-5f);
        EXPECT_NEAR(knife.bounds().max().y, MeshFactory::PenTipHeight, 1e-6f);
    }
    // The point itself never moves.
    Mesh tip = Shaped(MeshFactory::PenTip(), 25, 89);
    float lowest = 1e9f, radiusThere = 0.0f;
    for (const Vector3& v : tip.vertices())
        if (v.y < lowest) {
            // Of several vertices at the same lowest height the first one counts, because the
            // comparison is strict.
            lowest = v.y;
            radiusThere = RadialDistance(v);
        }
    // On the axis even at a large growth, so the weights widen the tip but leave its point in
    // place.
    EXPECT_NEAR(radiusThere, 0.0f, 1e-6f);
}

TEST_F(MeshFactoryTest, PenBodyFitsInsideTheInnermostShell) {
    auto body = MeshFactory::PenBody(2.0f);
    // ShellInnerRadius is the inner radius at growth 0, the growth of the first shell in a stack,
    // so a body within it fits inside the others too.
    EXPECT_LE(MaxRadius(*body), MeshFactory::ShellInnerRadius + 1e-6f);
    EXPECT_NEAR(body->bounds().min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(body->bounds().max().y, 2.0f, 1e-6f);
}

TEST_F(MeshFactoryTest, RoadSlabTopTilesAlongTheRoad) {
    const float width = 6.0f, length = 12.0f, thickness = 0.5f, tile = 4.0f;
    auto road = MeshFactory::RoadSlab(width, length, thickness, tile);
    // The top lies at height 0 with the thickness below it, and the slab runs from z = 0 to its
    // length, not centred on the origin.
    EXPECT_NEAR(road->bounds().max().y, 0.0f, 1e-6f);
    EXPECT_NEAR(road->bounds().min().y, -thickness, 1e-6f);
    EXPECT_NEAR(road->bounds().min().z, 0.0f, 1e-6f);
    EXPECT_NEAR(road->bounds().max().z, length, 1e-6f);
    EXPECT_NEAR(road->bounds().size().x, width, 1e-6f);
    int top = 0;
    for (int i = 0; i < road->vertexCount(); ++i) {
        // Leaves the vertices whose normal does not point up, on the sides and underside, out of
        // the texture check.
        if (road->normals()[i].y < 0.5f) continue;
        const Vector3& p = road->vertices()[i];
        // x is centred, so the edges at -3 and 3 map to 0 and 1 across the road.
        EXPECT_NEAR(road->uv()[i].x, p.x / width + 0.5f, 1e-5f);
        EXPECT_NEAR(road->uv()[i].y, p.z / tile, 1e-5f); // 3 repeats over 12 units
        top++;
    }
    // Four vertices cover the whole top: the repeats come from texture coordinates above 1, not
    // from extra geometry.
    EXPECT_EQ(top, 4);
}

TEST_F(MeshFactoryTest, GateLeavesItsOpeningFree) {
    const float width = 4.0f, height = 3.0f, post = 0.3f;
    auto gate = MeshFactory::Gate(width, height, post, 0.3f);
    // The opening spans x from -2 to 2 below height 3. The small margin lets vertices lie exactly
    // on its edge.
    for (const Vector3& v : gate->vertices())
        EXPECT_FALSE(std::abs(v.x) < width * 0.5f - 1e-5f && v.y < height - 1e-5f) << v.x << "," << v.y;
    // A post on each side makes the width 4 + 2 * 0.3 = 4.6, and the beam brings the top to 3.3.
    EXPECT_NEAR(gate->bounds().size().x, width + 2 * post, 1e-5f);
    EXPECT_NEAR(gate->bounds().max().y, height + post, 1e-5f);
    EXPECT_NEAR(gate->bounds().min().y, 0.0f, 1e-5f);
}

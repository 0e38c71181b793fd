/*
 * Builds procedural meshes: each factory function fills a local MeshBuilder with vertices,
 * normals, uvs and index triples, then calls Build, which moves the arrays into a new Mesh and
 * derives its tangents. No state is kept between calls, and a builder is spent once Build has run.
 * Hard edges come from duplicate vertices with different normals, while round surfaces repeat
 * their first column so that u can reach 1. The stack shell, pen tip and knife work out their
 * blend-shape deltas from the builder's arrays, so they do it before Build and attach Thickness,
 * then Growth, to the finished mesh.
 */
#include "platform/graphics/MeshFactory.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {
// Accumulates geometry for one sub-mesh, then hands it to a Mesh.
struct MeshBuilder {
    // vertices, normals and uv are parallel: entry i of each describes the same vertex, which
    // holds as long as vertices are appended through Add. Mesh rejects attributes whose length
    // differs from the vertex count.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    // Index lists only: vertices are never split by sub-mesh, so all sub-meshes index the same
    // shared vertex array.
    std::vector<std::vector<uint32_t>> finished; // sub-meshes before the current one

    // Closes the current sub-mesh; later triangles go into the next one.
    void EndSubMesh() {
        finished.push_back(std::move(triangles));
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly before the next sub-mesh uses it.
        triangles.clear();
    }

    // Returns the new vertex's index. Indices are consecutive, which lets callers remember the
    // first vertex of a ring and reach the others by adding an offset.
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // The order of a, b and c decides which side is the front: the one cross(b - a, c - a) points
    // to. Swapping two of them turns the triangle round.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }

    // A flat rectangle centre ± u ± v; its front faces cross(u, v).
    void Rect(const Vector3& centre, const Vector3& u, const Vector3& v, const Vector2& uvMin = {0, 0},
              const Vector2& uvMax = {1, 1}) {
        // u and v are half-extents and must span an area, since a zero cross product has no
        // direction to normalize. Swapping them or negating one flips the facing.
        Vector3 n = glm::normalize(glm::cross(u, v));
        // uvMin belongs to the corner at -u - v and uvMax to the one at +u + v. The four vertices
        // belong to this rectangle alone, so neighbouring faces keep sharp edges.
        uint32_t i0 = Add(centre - u - v, n, {uvMin.x, uvMin.y});
        uint32_t i1 = Add(centre + u - v, n, {uvMax.x, uvMin.y});
        uint32_t i2 = Add(centre + u + v, n, {uvMax.x, uvMax.y});
        uint32_t i3 = Add(centre - u + v, n, {uvMin.x, uvMax.y});
        Triangle(i0, i1, i2);
        Triangle(i0, i2, i3);
    }

    void Box(const Vector3& centre, const Vector3& size) {
        Vector3 h = size * 0.5f;
        Vector3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
        // In each call the two half-axes are chosen so that their cross product points out of the
        // box: here cross(-z, y) is +x, below it cross(z, y) is -x.
        Rect(centre + x, -z, y);
        Rect(centre - x, z, y);
        Rect(centre + y, x, -z);
        Rect(centre - y, x, z);
        Rect(centre + z, x, y);
        Rect(centre - z, -x, y);
    }

    // Moves everything out of the builder, so callers must read whatever they still need from its
    // arrays beforehand.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        // Vertices go first because the lengths of the normals and uvs are checked against the
        // vertex count.
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        // The triangles added since the last EndSubMesh form the final sub-mesh, so a builder that
        // never called EndSubMesh yields exactly one.
        finished.push_back(std::move(triangles));
        // The sub-meshes must exist before SetTriangles, which rejects an index beyond the current
        // count.
        mesh->SetSubMeshCount(static_cast<int>(finished.size()));
        for (size_t s = 0; s < finished.size(); ++s)
            mesh->SetTriangles(std::move(finished[s]), static_cast<int>(s));
        // Runs last because tangents need the normals and uvs, and follow how the uvs lie across
        // the triangles.
        mesh->RecalculateTangents();
        return mesh;
    }
};
// Unit vector in the xz plane: angle 0 is +x and a quarter turn is +z. Since cross(+z, +x) is +y,
// the winding of rings below depends on this direction.
Vector3 Radial(float angle) {
    return {std::cos(angle), 0.0f, std::sin(angle)};
}
// i is not wrapped: i == segments gives a full turn, the same place as i == 0 up to rounding,
// which closes the rings. segments must not be 0; the callers clamp it to at least 3.
float AngleAt(int i, int segments) {
    return 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
}

// Blend-shape deltas are stored for weight 100, hence the factor. RadiusPerGrowth is 1.22 / 89,
// about 0.0137, so the full pushes are about 0.137 for thickness and 1.371 for growth. Thickness
// 25 then moves a vertex by a quarter of 0.137, about 0.034.
constexpr float FullThicknessPush = MeshFactory::WallPerThickness * Mesh::FullBlendShapeWeight;
constexpr float FullGrowthPush = MeshFactory::RadiusPerGrowth * Mesh::FullBlendShapeWeight;

// Outward normal of a cone side with its point at the bottom and the given base radius and height.
Vector3 ConeNormal(float angle, float radius, float height) {
    Vector3 r = Radial(angle);
    // The side runs from the point along (r.x * radius, height, r.z * radius), and its dot product
    // with this vector is radius * height - radius * height = 0. With radius 0.25 and height 0.75
    // at angle 0 the result is about (0.949, -0.316, 0): outwards and slightly down.
    return glm::normalize(Vector3(r.x * height, -radius, r.z * height));
}
} // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    MeshBuilder b;
    b.Box(Vec3::zero, size);
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshFactory::Block(const Vector3& size) {
    MeshBuilder b;
    // Raising the centre by half the height puts the bottom face at y = 0.
    b.Box(Vector3(0.0f, size.y * 0.5f, 0.0f), size);
    return b.Build("Block");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    // Fewer than three segments enclose no volume, and 0 would divide by zero in AngleAt.
    segments = std::max(3, segments);
    MeshBuilder b;
    float h = height * 0.5f;
    // Side: one seam column is doubled so u runs 0..1 without wrapping.
    for (int i = 0; i <= segments; ++i) {
        Vector3 r = Radial(AngleAt(i, segments));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        // Column i takes two consecutive indices, 2i at the bottom and 2i + 1 at the top; the
        // index arithmetic below relies on this order.
        b.Add(r * radius + Vector3(0, -h, 0), r, {u, 0});
        b.Add(r * radius + Vector3(0, h, 0), r, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // For i = 0 this gives 0, 1, 2, 3. The last segment uses the doubled seam column, so no
        // index has to wrap round.
        uint32_t b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * i + 2, t1 = 2 * i + 3;
        b.Triangle(b0, t0, b1);
        b.Triangle(b1, t0, t1);
    }
    for (float side : {1.0f, -1.0f}) {
        Vector3 n(0, side, 0);
        // The caps get vertices of their own, because sharing the side's would mix the vertical
        // and the radial normals at the rim.
        uint32_t centre = b.Add(Vector3(0, h * side, 0), n, {0.5f, 0.5f});
        uint32_t first = 0;
        for (int i = 0; i <= segments; ++i) {
            Vector3 r = Radial(AngleAt(i, segments));
            // Maps the disc into the unit square round (0.5, 0.5): the rim point at angle 0 gets
            // uv (1, 0.5).
            uint32_t v =
                b.Add(r * radius + Vector3(0, h * side, 0), n, {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
            if (i == 0) first = v;
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = first + i, c = first + i + 1;
            // Going from a rim point to the next and back to the centre faces down, so the top cap
            // takes the rim points in reverse.
            if (side > 0)
                b.Triangle(centre, c, a);
            else
                b.Triangle(centre, a, c);
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    // Two latitude bands are the minimum: with one, both rows would be poles and no triangle would
    // be left.
    int lon = std::max(3, longitudeSegments), lat = std::max(2, latitudeSegments);
    MeshBuilder b;
    for (int j = 0; j <= lat; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(lat);
        float polar = Mathf::PI * (1.0f - v); // bottom pole first
        for (int i = 0; i <= lon; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(lon);
            Vector3 r = Radial(AngleAt(i, lon));
            // On a sphere centred on the origin the unit position is also the normal. sin(polar)
            // shrinks the ring towards the poles, where a whole row of vertices meets in one
            // point, each with its own u.
            Vector3 n(r.x * std::sin(polar), std::cos(polar), r.z * std::sin(polar));
            b.Add(n * radius, n, {u, v});
        }
    }
    // A row has one vertex more than it has segments because of the doubled seam. With lon = 24 a
    // row is 25 long, so the cell j = 1, i = 0 uses 25, 26, 50 and 51.
    uint32_t row = static_cast<uint32_t>(lon + 1);
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            uint32_t b0 = j * row + i, b1 = b0 + 1, t0 = b0 + row, t1 = t0 + 1;
            if (j > 0) b.Triangle(b0, t0, b1);       // no sliver at the bottom pole
            if (j < lat - 1) b.Triangle(b1, t0, t1); // nor at the top pole
        }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    MeshBuilder b;
    float hw = width * 0.5f, hh = height * 0.5f;
    // u grows with +x, so the image reads left to right for a viewer on the -z side.
    uint32_t i0 = b.Add({-hw, -hh, 0}, Vec3::back, {0, 0});
    uint32_t i1 = b.Add({hw, -hh, 0}, Vec3::back, {1, 0});
    uint32_t i2 = b.Add({hw, hh, 0}, Vec3::back, {1, 1});
    uint32_t i3 = b.Add({-hw, hh, 0}, Vec3::back, {0, 1});
    // Taking the top right corner before the bottom right one makes the front face -z, in
    // agreement with the normals.
    b.Triangle(i0, i2, i1);
    b.Triangle(i0, i3, i2);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float length, int subdivisions) {
    // n cells a side need n + 1 vertices a side: n = 2 gives 9 vertices and 8 triangles.
    int n = std::max(1, subdivisions);
    MeshBuilder b;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n),
                  v = static_cast<float>(j) / static_cast<float>(n);
            b.Add(Vector3((u - 0.5f) * width, 0, (v - 0.5f) * length), Vec3::up, {u, v});
        }
    uint32_t row = static_cast<uint32_t>(n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t a = j * row + i, c = a + row;
            // The step to c is +z and the step to a + 1 is +x, and cross(+z, +x) is +y, so the
            // front is the top.
            b.Triangle(a, c, a + 1);
            b.Triangle(a + 1, c, c + 1);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MeshFactory::RoadSlab(float width, float length, float thickness, float tileLength) {
    // A zero or negative tile length falls back to 1, which keeps the divisions below finite.
    float tile = tileLength > 0.0f ? tileLength : 1.0f;
    float hw = width * 0.5f, hl = length * 0.5f, ht = thickness * 0.5f;
    // Offset so that the top face lies at y = 0 and the near end at z = 0.
    Vector3 centre(0.0f, -ht, hl);
    MeshBuilder b;
    // Top: the driving surface, tiling along the road.
    b.Rect(centre + Vector3(0, ht, 0), Vector3(hw, 0, 0), Vector3(0, 0, -hl), {0, length / tile}, {1, 0});
    // The bottom's v axis already runs along +z. The top needs -z to face up, so its uv range is
    // given reversed and v still equals z / tile: with length 10 and tile 5 it is 0 at the near
    // end and 2 at the far end.
    b.Rect(centre - Vector3(0, ht, 0), Vector3(hw, 0, 0), Vector3(0, 0, hl), {0, 0}, {1, length / tile});
    b.Rect(centre + Vector3(hw, 0, 0), Vector3(0, 0, -hl), Vector3(0, ht, 0), {0, 0}, {length / tile, 1});
    b.Rect(centre - Vector3(hw, 0, 0), Vector3(0, 0, hl), Vector3(0, ht, 0), {0, 0}, {length / tile, 1});
    b.Rect(centre + Vector3(0, 0, hl), Vector3(hw, 0, 0), Vector3(0, ht, 0));
    b.Rect(centre - Vector3(0, 0, hl), Vector3(-hw, 0, 0), Vector3(0, ht, 0));
    return b.Build("RoadSlab");
}

std::shared_ptr<Mesh> MeshFactory::ProfiledSlab(float width, const std::vector<Vector2>& profile,
                                                float thickness, float tileLength) {
    float tile = tileLength > 0.0f ? tileLength : 1.0f;
    float hw = width * 0.5f, ht = thickness * 0.5f;
    MeshBuilder b;
    const Vector3 x(hw, 0, 0), y(0, ht, 0);
    // Written as i + 1 < size because size - 1 would wrap round for an empty profile. Fewer than
    // two points give no geometry at all.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        // A profile point keeps z in its x member and the height in y. z has to increase from
        // point to point, or the facets turn inside out.
        const Vector2 a = profile[i], e = profile[i + 1];
        // Half of the facet's run along the road, from its near end to its far end.
        const Vector3 half(0, (e.y - a.y) * 0.5f, (e.x - a.x) * 0.5f);
        const Vector3 top(0, (a.y + e.y) * 0.5f, (a.x + e.x) * 0.5f);
        b.Rect(top, x, -half, {0, e.x / tile}, {1, a.x / tile});
        // y is half the thickness, so this is the top moved down by the full thickness. The depth
        // is measured vertically, not at right angles to the slope.
        b.Rect(top - y * 2.0f, x, half, {0, a.x / tile}, {1, e.x / tile});
        // v on the top continues from facet to facet because it uses absolute z, whereas the side
        // walls start again at u = 0 on every facet.
        b.Rect(top - y + x, -half, y, {0, 0}, {(e.x - a.x) / tile, 1});
        b.Rect(top - y - x, half, y, {0, 0}, {(e.x - a.x) / tile, 1});
    }
    // Only the two outer ends are closed; the joints between facets lie inside the slab and get no
    // wall.
    if (profile.size() >= 2) {
        const Vector2 first = profile.front(), last = profile.back();
        b.Rect(Vector3(0, first.y - ht, first.x), -x, y);
        b.Rect(Vector3(0, last.y - ht, last.x), x, y);
    }
    return b.Build("ProfiledSlab");
}

std::shared_ptr<Mesh> MeshFactory::Gate(float width, float height, float postWidth, float depth) {
    MeshBuilder b;
    // Puts the posts' inner faces at ±width / 2. With width 4 and postWidth 0.3 the centre is at
    // 2.15, so a post spans 2.0 to 2.3 and the 4.6 wide beam ends flush with both.
    float postX = (width + postWidth) * 0.5f;
    b.Box(Vector3(-postX, height * 0.5f, 0), Vector3(postWidth, height, depth));
    b.Box(Vector3(postX, height * 0.5f, 0), Vector3(postWidth, height, depth));
    b.Box(Vector3(0, height + postWidth * 0.5f, 0), Vector3(width + 2 * postWidth, postWidth, depth));
    return b.Build("Gate");
}

std::shared_ptr<Mesh> MeshFactory::CashPile() {
    MeshBuilder b;
    const Vector3 bundle(0.6f, 0.15f, 0.3f);
    // Two by two at the bottom, a row of two across them, one on top.
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.15f, 0.15f})
            b.Box(Vector3(x, 0.075f, z), bundle);
    // x and z of the bundle are swapped to lay this row crosswise. Layer centres sit at 0.075,
    // 0.225 and 0.375, one bundle height apart, so each layer rests on the one below.
    for (float x : {-0.15f, 0.15f})
        b.Box(Vector3(x, 0.225f, 0), Vector3(bundle.z, bundle.y, bundle.x));
    b.Box(Vector3(0, 0.375f, 0), bundle);
    return b.Build("CashPile");
}

std::shared_ptr<Mesh> MeshFactory::StackShell(int segments, float height) {
    segments = std::max(3, segments);
    MeshBuilder b;
    // Runs parallel to b.vertices, so every vertex of the shell has to be added through the add
    // lambda; a direct b.Add would shift the flags.
    std::vector<bool> outer; // which vertices lie on the outer surface (the thickness shape moves them)
    auto add = [&](float angle, float y, const Vector3& n, const Vector2& t, bool isOuter) {
        // Inner and outer vertices start at the same radius. The wall only opens when the
        // Thickness shape moves the outer ones.
        outer.push_back(isOuter);
        return b.Add(Radial(angle) * ShellInnerRadius + Vector3(0, y, 0), n, t);
    };
    // Adds segments + 1 vertices, the seam doubled, and returns the index of the first. Walls and
    // caps build separate rings at the same places because their normals differ.
    auto ring = [&](float y, bool isOuter, int normalKind, float v) {
        // normalKind: 1 radial out, -1 radial in, 2 up, -2 down
        uint32_t first = static_cast<uint32_t>(b.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float a = AngleAt(i, segments);
            Vector3 n = normalKind == 1    ? Radial(a)
                        : normalKind == -1 ? -Radial(a)
                                           : Vector3(0, normalKind > 0 ? 1.f : -1.f, 0);
            add(a, y, n, {static_cast<float>(i) / static_cast<float>(segments), v}, isOuter);
        }
        return first;
    };
    // Joins two rings of equal length. The inner wall uses the opposite winding so that it faces
    // the axis.
    auto wall = [&](uint32_t bottom, uint32_t top, bool outward) {
        for (int i = 0; i < segments; ++i) {
            uint32_t b0 = bottom + i, b1 = b0 + 1, t0 = top + i, t1 = t0 + 1;
            if (outward) {
                b.Triangle(b0, t0, b1);
                b.Triangle(b1, t0, t1);
            } else {
                b.Triangle(b0, b1, t0);
                b.Triangle(b1, t1, t0);
            }
        }
    };
    uint32_t outerBottom = ring(0, true, 1, 0);
    uint32_t outerTop = ring(height, true, 1, 1);
    wall(outerBottom, outerTop, true);
    // The order of the EndSubMesh calls fixes the sub-mesh numbers: outer wall 0, inner wall 1,
    // and the caps become 2 when Build closes the last list.
    b.EndSubMesh();
    uint32_t innerBottom = ring(0, false, -1, 0);
    uint32_t innerTop = ring(height, false, -1, 1);
    wall(innerBottom, innerTop, false);
    b.EndSubMesh();
    // Caps: annuli between the inner and the outer ring.
    for (float side : {1.0f, -1.0f}) {
        float y = side > 0 ? height : 0.0f;
        uint32_t in = ring(y, false, side > 0 ? 2 : -2, 0);
        uint32_t out = ring(y, true, side > 0 ? 2 : -2, 1);
        for (int i = 0; i < segments; ++i) {
            uint32_t i0 = in + i, i1 = i0 + 1, o0 = out + i, o1 = o0 + 1;
            // At rest these triangles have no area, as both rings coincide. The winding is chosen
            // for the opened wall, where the out ring lies further from the axis.
            if (side > 0) {
                b.Triangle(i0, i1, o0);
                b.Triangle(o0, i1, o1);
            } else {
                b.Triangle(i0, o0, i1);
                b.Triangle(o0, o1, i1);
            }
        }
    }
    // Must happen before Build, which empties b.vertices. No normal deltas are needed: a radial
    // push changes neither the radial nor the vertical normals.
    std::vector<Vector3> thickness(b.vertices.size()), growth(b.vertices.size());
    for (size_t v = 0; v < b.vertices.size(); ++v) {
        Vector3 r = glm::normalize(Vector3(b.vertices[v].x, 0, b.vertices[v].z));
        // Inner vertices stay put under Thickness, while Growth moves both surfaces equally and so
        // leaves the wall thickness unchanged.
        thickness[v] = outer[v] ? r * FullThicknessPush : Vec3::zero;
        growth[v] = r * FullGrowthPush;
    }
    auto mesh = b.Build("StackShell");
    // The order matters: the shapes' indices have to match ThicknessShape (0) and GrowthShape (1).
    mesh->AddBlendShape("Thickness", std::move(thickness));
    mesh->AddBlendShape("Growth", std::move(growth));
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::PenBody(float height, float radius, int sides) {
    sides = std::max(3, sides);
    MeshBuilder b;
    for (int i = 0; i < sides; ++i) {
        Vector3 p0 = Radial(AngleAt(i, sides)) * radius, p1 = Radial(AngleAt(i + 1, sides)) * radius;
        // The normal at the middle angle of the face is shared by its four vertices, which makes
        // the face look flat. Neighbouring faces therefore cannot share vertices.
        Vector3 n = glm::normalize(Radial((AngleAt(i, sides) + AngleAt(i + 1, sides)) * 0.5f));
        float u0 = static_cast<float>(i) / static_cast<float>(sides),
              u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        uint32_t b0 = b.Add(p0, n, {u0, 0}), b1 = b.Add(p1, n, {u1, 0});
        uint32_t t0 = b.Add(p0 + Vector3(0, height, 0), n, {u0, 1}),
                 t1 = b.Add(p1 + Vector3(0, height, 0), n, {u1, 1});
        b.Triangle(b0, t0, b1);
        b.Triangle(b1, t0, t1);
    }
    for (float side : {1.0f, -1.0f}) {
        Vector3 n(0, side, 0);
        float y = side > 0 ? height : 0.0f;
        uint32_t centre = b.Add(Vector3(0, y, 0), n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.vertices.size());
        for (int i = 0; i <= sides; ++i) {
            Vector3 r = Radial(AngleAt(i, sides));
            b.Add(r * radius + Vector3(0, y, 0), n, {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
        }
        for (int i = 0; i < sides; ++i) {
            if (side > 0)
                b.Triangle(centre, first + i + 1, first + i);
            else
                b.Triangle(centre, first + i, first + i + 1);
        }
    }
    return b.Build("PenBody");
}

std::shared_ptr<Mesh> MeshFactory::PenTip(int segments) {
    segments = std::max(3, segments);
    const float h = PenTipHeight, r0 = ShellInnerRadius;
    MeshBuilder b;
    // Side: a point vertex per segment (with that segment's normal) and a doubled seam on the base ring.
    uint32_t base = 0;
    for (int i = 0; i <= segments; ++i) {
        float a = AngleAt(i, segments), u = static_cast<float>(i) / static_cast<float>(segments);
        uint32_t v = b.Add(Radial(a) * r0 + Vector3(0, h, 0), ConeNormal(a, r0, h), {u, 1});
        if (i == 0) base = v;
    }
    // The vertices are laid out as base ring, point vertices, cap centre, cap ring. With 32
    // segments that is 0 to 32, 33 to 64, 65 and 66 to 98.
    uint32_t point = static_cast<uint32_t>(b.vertices.size());
    for (int i = 0; i < segments; ++i) {
        // A cone has no single normal at its point, so each segment gets a point vertex with the
        // normal of its middle angle.
        float a = (AngleAt(i, segments) + AngleAt(i + 1, segments)) * 0.5f;
        b.Add(Vec3::zero, ConeNormal(a, r0, h),
              {(static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 0});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(point + i, base + i, base + i + 1);
    uint32_t centre = b.Add(Vector3(0, h, 0), Vec3::up, {0.5f, 0.5f});
    uint32_t cap = static_cast<uint32_t>(b.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        Vector3 r = Radial(AngleAt(i, segments));
        b.Add(r * r0 + Vector3(0, h, 0), Vec3::up, {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, cap + i + 1, cap + i);

    // Both shapes move the base ring outwards; the side normals tilt with the wider base.
    size_t n = b.vertices.size();
    std::vector<Vector3> dThick(n, Vec3::zero), dGrow(n, Vec3::zero), nThick(n, Vec3::zero),
        nGrow(n, Vec3::zero);
    auto shape = [&](std::vector<Vector3>& dv, std::vector<Vector3>& dn, float push) {
        for (size_t v = 0; v < n; ++v) {
            Vector3 p = b.vertices[v];
            // cap - 1 is the cap centre, so everything before it belongs to the side. Cap normals
            // stay vertical however wide the base gets.
            bool onSide = v < cap - 1; // the base ring and the point vertices
            Vector3 flat(p.x, 0, p.z);
            // The point vertices and the cap centre lie on the axis, have no outward direction and
            // stay where they are.
            if (glm::length(flat) > 1e-6f) dv[v] = glm::normalize(flat) * push;
            if (onSide) {
                // The angle is taken from the normal because the point vertices have x = z = 0,
                // which would give no angle.
                float a = std::atan2(b.normals[v].z, b.normals[v].x);
                dn[v] = ConeNormal(a, r0 + push, h) - ConeNormal(a, r0, h);
            }
        }
    };
    shape(dThick, nThick, FullThicknessPush);
    shape(dGrow, nGrow, FullGrowthPush);
    auto mesh = b.Build("PenTip");
    mesh->AddBlendShape("Thickness", std::move(dThick), std::move(nThick));
    mesh->AddBlendShape("Growth", std::move(dGrow), std::move(nGrow));
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Knife(float spineThickness) {
    const float h = PenTipHeight, w = ShellInnerRadius, t = spineThickness * 0.5f;
    MeshBuilder b;
    // Front (+z) and back (-z) faces: the triangle point, right corner, left corner.
    for (float side : {1.0f, -1.0f}) {
        // The two faces differ only in the sign of z and in winding. They take indices 0 to 5,
        // which the normal loop further down counts on.
        Vector3 n(0, 0, side);
        uint32_t p = b.Add(Vector3(0, 0, t * side), n, {0.5f, 0});
        uint32_t r = b.Add(Vector3(w, h, t * side), n, {1, 1});
        uint32_t l = b.Add(Vector3(-w, h, t * side), n, {0, 1});
        if (side > 0)
            b.Triangle(p, r, l);
        else
            b.Triangle(p, l, r);
    }
    // The two edges and the back of the blade.
    auto edgeNormal = [h](float halfWidth, float sign) {
        // Perpendicular to the edge from the point to (sign * halfWidth, h), by the same reasoning
        // as ConeNormal but in the xy plane.
        return glm::normalize(Vector3(sign * h, -halfWidth, 0));
    };
    for (float sign : {1.0f, -1.0f}) {
        Vector3 n = edgeNormal(w, sign);
        uint32_t p0 = b.Add(Vector3(0, 0, t), n, {0, 0}), p1 = b.Add(Vector3(0, 0, -t), n, {1, 0});
        uint32_t c0 = b.Add(Vector3(sign * w, h, t), n, {0, 1}),
                 c1 = b.Add(Vector3(sign * w, h, -t), n, {1, 1});
        // Mirroring the edge in x reverses its facing, so the left edge needs the opposite
        // winding.
        if (sign > 0) {
            b.Triangle(p0, p1, c0);
            b.Triangle(c0, p1, c1);
        } else {
            b.Triangle(p0, c0, p1);
            b.Triangle(c0, c1, p1);
        }
    }
    // The back of the blade takes indices 14 to 17. Its corners move sideways with the shapes, but
    // its normal stays +y.
    b.Rect(Vector3(0, h, 0), Vector3(w, 0, 0), Vector3(0, 0, -t));
    size_t n = b.vertices.size();
    std::vector<Vector3> dThick(n, Vec3::zero), dGrow(n, Vec3::zero), nThick(n, Vec3::zero),
        nGrow(n, Vec3::zero);
    for (size_t v = 0; v < n; ++v) {
        float x = b.vertices[v].x;
        // The push is sideways only, so the vertices at x = 0 keep the point at the origin at
        // every weight.
        if (std::abs(x) < 1e-6f) continue; // the point stays
        float sign = x > 0 ? 1.0f : -1.0f;
        dThick[v] = Vector3(sign * FullThicknessPush, 0, 0);
        dGrow[v] = Vector3(sign * FullGrowthPush, 0, 0);
    }
    // Edge vertices (8 of them after the 6 face vertices) tilt their normals with the wider blade.
    for (size_t v = 6; v < 14; ++v) {
        // The side is read from the normal, since the edge vertices at the point have x = 0. The
        // range 6 to 13 depends on the faces being added first and the edges next.
        float sign = b.normals[v].x > 0 ? 1.0f : -1.0f;
        nThick[v] = edgeNormal(w + FullThicknessPush, sign) - edgeNormal(w, sign);
        nGrow[v] = edgeNormal(w + FullGrowthPush, sign) - edgeNormal(w, sign);
    }
    auto mesh = b.Build("Knife");
    mesh->AddBlendShape("Thickness", std::move(dThick), std::move(nThick));
    mesh->AddBlendShape("Growth", std::move(dGrow), std::move(nGrow));
    return mesh;
}

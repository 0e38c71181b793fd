/*
 * Collects triangles in four parallel lists and hands them over as one mesh. Boxes are made of
 * rectangles and pyramids of single triangles, and both end up appending a position, normal and
 * colour per corner plus the indices that join them. The first three lists must stay the same
 * length, because one index picks from all of them.
 */
#include "content/ColouredMesh.h"

#include "platform/Mathf.h"
#include "platform/graphics/Mesh.h"

#include <cmath>

// The normal is cross(b - a, c - a), so the order of the corners decides the front. Corners on one
// line give a zero cross product, which cannot be normalised.
void ColouredMesh::Face(const Vector3& a, const Vector3& b, const Vector3& c, const Color& colour) {
    Vector3 n = glm::normalize(glm::cross(b - a, c - a));
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const Vector3* p : {&a, &b, &c}) {
        _vertices.push_back(*p);
        _normals.push_back(n);
        _colours.push_back(colour);
    }
    _triangles.insert(_triangles.end(), {first, first + 1, first + 2});
}

// u and v are half extents: a u of length 2 makes the rectangle 4 wide.
void ColouredMesh::Rect(const Vector3& centre, const Vector3& u, const Vector3& v, const Color& colour) {
    Vector3 n = glm::normalize(glm::cross(u, v));
    const uint32_t first = static_cast<uint32_t>(_vertices.size());
    for (const Vector3& p : {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
        _vertices.push_back(p);
        _normals.push_back(n);
        _colours.push_back(colour);
    }
    _triangles.insert(_triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Each pair of half axes is ordered so that its cross product points out of the box, for example
// -z and y give +x. Swapping a pair turns that face inside out. One box adds 20 vertices and 10
// triangles.
void ColouredMesh::Box(const Vector3& centre, const Vector3& size, const Color& colour) {
    Vector3 h = size * 0.5f;
    Vector3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    Rect(centre + x, -z, y, colour);
    Rect(centre - x, z, y, colour);
    Rect(centre + y, x, -z, colour);
    Rect(centre + z, x, y, colour);
    Rect(centre - z, -x, y, colour);
}

// Adds the sloping faces only, with no base: 4 sides give 4 triangles. Zero sides add nothing.
void ColouredMesh::Pyramid(const Vector3& base, float radius, float height, int sides, const Color& colour) {
    const Vector3 top = base + Vector3(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vector3 p0 = base + Vector3(std::cos(a0), 0.0f, std::sin(a0)) * radius;
        Vector3 p1 = base + Vector3(std::cos(a1), 0.0f, std::sin(a1)) * radius;
        // Wound as Rect winds its faces: the front faces outwards.
        Face(p1, p0, top, colour);
    }
}

std::shared_ptr<Mesh> ColouredMesh::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(_vertices));
    mesh->SetNormals(std::move(_normals));
    mesh->SetColors(std::move(_colours));
    mesh->SetTriangles(std::move(_triangles));
    mesh->RecalculateBounds();
    // A moved-from vector is valid but its contents are unspecified, so clearing is what makes the
    // builder surely empty.
    _vertices.clear();
    _normals.clear();
    _colours.clear();
    _triangles.clear();
    return mesh;
}

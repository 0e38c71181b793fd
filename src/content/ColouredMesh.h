#pragma once
// Builds one mesh out of many flat-shaded, vertex-coloured pieces (boxes, rectangles, pyramids), so a whole
// stretch of road dressing or scenery is a single opaque draw with a white material. Flat shading keeps
// the low-poly look: every face has its own vertices and normal.
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mesh;

class ColouredMesh {
public:
    // A flat rectangle centre ± u ± v, its front face towards cross(u, v).
    void Rect(const Vector3& centre, const Vector3& u, const Vector3& v, const Color& colour);
    // An axis-aligned box without its bottom face (nothing sees it).
    void Box(const Vector3& centre, const Vector3& size, const Color& colour);
    // A pyramid with sides faces around the vertical axis: base centred on base, its point height above.
    void Pyramid(const Vector3& base, float radius, float height, int sides, const Color& colour);

    size_t triangleCount() const { return _triangles.size() / 3; }
    bool empty() const { return _triangles.empty(); }
    // Hands the pieces to a new mesh (bounds worked out) and starts empty again.
    std::shared_ptr<Mesh> Build(std::string name);

private:
    void Face(const Vector3& a, const Vector3& b, const Vector3& c, const Color& colour);
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Color> _colours;
    std::vector<uint32_t> _triangles;
};

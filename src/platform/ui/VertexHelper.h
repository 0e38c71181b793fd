#pragma once
// The vertices a graphic hands to the renderer, and the builder graphics fill them with.
//
// Positions are in the graphic's local space (canvas units, the rect's pivot at the origin; z is 0 for
// flat widgets). The renderer maps them with the graphic's Transform::localToWorldMatrix() (screen pixels
// under a screen-space canvas), samples Graphic::mainTexture() at uv (white when there is none) and
// multiplies each vertex colour by Graphic::tint().
#include "platform/Math.h"

#include <cstdint>
#include <vector>

struct UIVertex {
    Vector3 position{0.0f};
    Color color = Color::White();
    Vector2 uv{0.0f};
};

// Triangles as index triples into vertices. Winding is not fixed (graphics that fill their own vertices
// choose it), so the renderer draws user-interface meshes without back-face culling.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    size_t triangleCount() const { return indices.size() / 3; }
};

class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(_mesh.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(_mesh.indices.size()); }
    void AddVert(const UIVertex& vertex) { _mesh.vertices.push_back(vertex); }
    void AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        _mesh.vertices.push_back({position, color, uv});
    }
    // Indices must name vertices already added; a triangle naming a missing vertex is dropped with an error.
    void AddTriangle(int a, int b, int c);
    // Adds four vertices (bottom-left, top-left, top-right, bottom-right) and the two triangles of the quad.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    UIVertex GetVertex(int index) const { return _mesh.vertices.at(static_cast<size_t>(index)); }
    void SetVertex(int index, const UIVertex& vertex) {
        _mesh.vertices.at(static_cast<size_t>(index)) = vertex;
    }
    const UIMesh& mesh() const { return _mesh; }
    // Moves the built vertices into out and leaves the helper empty.
    void FillMesh(UIMesh& out);

private:
    UIMesh _mesh;
};

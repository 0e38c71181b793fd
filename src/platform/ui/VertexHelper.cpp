/*
 * Builds a mesh by appending vertices and index triples, then hands it over by move. Vertices must
 * go in before the triangles that use them, because indices are checked against the current count.
 */
#include "platform/ui/VertexHelper.h"

#include "platform/Debug.h"

#include <string>

void VertexHelper::Clear() {
    _mesh.vertices.clear();
    _mesh.indices.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    int count = currentVertCount();
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
        Debug::LogError("VertexHelper.AddTriangle: (" + std::to_string(a) + ", " + std::to_string(b) + ", " +
                        std::to_string(c) + ") names a vertex that is not there (" + std::to_string(count) +
                        " vertices)");
        return;
    }
    _mesh.indices.push_back(static_cast<uint32_t>(a));
    _mesh.indices.push_back(static_cast<uint32_t>(b));
    _mesh.indices.push_back(static_cast<uint32_t>(c));
}

void VertexHelper::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    // Read before the vertices go in: with 4 already present, the triangles are (4, 5, 6) and (6,
    // 7, 4).
    int first = currentVertCount();
    AddVert(bl);
    AddVert(tl);
    AddVert(tr);
    AddVert(br);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::FillMesh(UIMesh& out) {
    out = std::move(_mesh);
    // A moved-from vector's contents are unspecified, so this guarantees an empty start.
    _mesh = UIMesh{};
}

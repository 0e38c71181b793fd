#pragma once
// Vertex and index buffers of one drawable on the GPU, in the renderer's single vertex layout.
// Needs a current GL context for its whole life.
#include "platform/Math.h"

#include <cstdint>
#include <vector>

struct GpuVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
    uint8_t color[4] = {255, 255, 255, 255};

    void SetColor(const Color& c);
};

class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents. streaming hints that the data changes often (skinned shells, text, trails).
    void Upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices, bool streaming);
    // Replaces only the vertices; the count must match the last Upload (blend-shape weight changes).
    void UpdateVertices(const std::vector<GpuVertex>& vertices);
    // Draws indexCount indices from firstIndex (all when indexCount < 0) as triangles.
    void Draw(int firstIndex = 0, int indexCount = -1) const;
    // Draws as GL lines (indices taken in pairs).
    void DrawLines(int firstIndex = 0, int indexCount = -1) const;

    int vertexCount() const { return _vertexCount; }
    int indexCount() const { return _indexCount; }

private:
    uint32_t _vao = 0;
    uint32_t _vbo = 0;
    uint32_t _ibo = 0;
    int _vertexCount = 0;
    int _indexCount = 0;
};

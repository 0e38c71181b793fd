#pragma once
// Geometry rebuilt every frame (ribbons, particles, sprites, glyphs, widgets): gathered on the CPU, then
// sent to the GPU in one upload before anything of it is drawn. Needs a current GL context.
#include "render/GlyphAtlas.h"
#include "render/GpuMesh.h"

#include <cstdint>
#include <vector>

struct StreamBuffer {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    GpuMesh gpu;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int indexCount() const { return static_cast<int>(indices.size()); }
    void Upload() { gpu.Upload(vertices, indices, true); }
    // Two triangles over the four vertices last added from base on (corners in order round the quad).
    void QuadIndices(uint32_t base) {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Glyph quads of the atlas in colour, carried to the world by toWorld. A boldOffset above 0 draws
    // them twice, that far apart (bold without a bold face).
    void AppendGlyphs(const std::vector<GlyphAtlas::Quad>& quads, const Matrix4x4& toWorld,
                      const Color& color, float boldOffset);
};

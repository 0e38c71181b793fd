/*
 * Turns laid-out glyph quads into transformed vertices and indices at the end of the buffer, with
 * the colour written into each vertex.
 */
#include "render/StreamBuffer.h"

void StreamBuffer::AppendGlyphs(const std::vector<GlyphAtlas::Quad>& quads, const Matrix4x4& toWorld,
                                const Color& color, float boldOffset) {
    int passes = boldOffset > 0.0f ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The shift is in the quads' own units, before toWorld: with 0.8 the first pass adds 0 and
        // the second 0.8 to each x.
        float dx = pass * boldOffset;
        for (const auto& g : quads) {
            uint32_t base = static_cast<uint32_t>(vertices.size());
            // Corners go round the quad, as QuadIndices needs: its triangles 0-1-2 and 0-2-3 share
            // a diagonal.
            Vector2 corners[4] = {{g.min.x + dx, g.min.y},
                                  {g.min.x + dx, g.max.y},
                                  {g.max.x + dx, g.max.y},
                                  {g.max.x + dx, g.min.y}};
            Vector2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                              {g.uvMin.x, g.uvMax.y},
                              {g.uvMax.x, g.uvMax.y},
                              {g.uvMax.x, g.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                GpuVertex v;
                v.position = Vector3(toWorld * Vector4(corners[k], 0.0f, 1.0f));
                v.uv = uvs[k];
                v.SetColor(color);
                vertices.push_back(v);
            }
            QuadIndices(base);
        }
    }
}

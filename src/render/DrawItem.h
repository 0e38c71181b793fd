#pragma once
// One draw call of the world: a range of a GPU mesh with its transform, colour, texture and the keys it is
// sorted by. The scene pass sorts and draws them; every pass that draws into the world makes them.
#include "platform/Math.h"
#include "platform/graphics/Material.h"

#include <cstdint>
#include <epoxy/gl.h>

class GpuCache;
class GpuMesh;
class GpuTexture;

struct DrawItem {
    const GpuMesh* mesh = nullptr;
    int first = 0;
    int count = 0;
    Matrix4x4 model{1.0f};
    Color color;
    const GpuTexture* texture = nullptr;
    Vector4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
    bool lit = true;
    bool blended = false;
    int queue = Material::Geometry;
    int sortingOrder = 0;
    float depth = 0.0f;
    uint64_t order = 0;
    // 0: both sides drawn (ribbons, particles, sprites, labels); else the winding of front faces on screen.
    GLenum frontFace = 0;
    // False keeps the scene's distance fog off the item (world labels: counts and prices stay readable).
    bool fogged = true;
    // Lit items: the mesh-space heights the vertices are clamped to
    // (Renderer::SetSubMeshHeightBandThisFrame).
    Vector2 heightBand{-NoHeightLimit, NoHeightLimit};
    static constexpr float NoHeightLimit = 1e30f;
};

// Colour, texture, lighting, blending and queue from material; a missing material draws white, lit and
// opaque.
void ApplyMaterial(DrawItem& item, const Material* material, GpuCache& cache);

inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/*
 * Fills the colour, texture, uv, lighting and queue fields of a draw item from a material or from
 * fixed defaults; mesh, range, transform and depth stay as the caller set them.
 */
#include "render/DrawItem.h"

#include "render/GpuCache.h"

void ApplyMaterial(DrawItem& item, const Material* material, GpuCache& cache) {
    if (!material) {
        item.color = Color::White();
        item.texture = cache.white();
        item.lit = true;
        item.blended = false;
        item.queue = Material::Geometry;
        return;
    }
    item.color = material->color();
    item.texture = cache.TextureOf(material->mainTexture().get());
    Vector2 s = material->mainTextureScale(), o = material->mainTextureOffset();
    // Scale goes first, then offset, matching the item's identity default of 1, 1, 0, 0.
    item.uvTransform = {s.x, s.y, o.x, o.y};
    Material::Shader shader = material->shader();
    item.lit = shader == Material::Shader::Lit || shader == Material::Shader::Transparent;
    item.blended = material->isTransparent();
    item.queue = material->renderQueue();
}

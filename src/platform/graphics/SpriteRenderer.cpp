/*
 * Computes a sprite's size and flat local bounds; without a set size, 200 x 50 pixels at 100 per
 * unit give 2 x 0.5.
 */
#include "platform/graphics/SpriteRenderer.h"

Vector2 SpriteRenderer::size() const {
    if (_size.x != 0.0f || _size.y != 0.0f) return _size;
    if (!_sprite) return {0.0f, 0.0f};
    return Vector2(static_cast<float>(_sprite->width()), static_cast<float>(_sprite->height())) /
           _pixelsPerUnit;
}

Bounds SpriteRenderer::localBounds() const {
    Vector2 s = size();
    return Bounds(Vec3::zero, Vector3(s, 0.0f));
}

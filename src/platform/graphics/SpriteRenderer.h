#pragma once
// A flat textured rectangle in the object's local xy plane, centred on the object, facing -z. The sprite
// image is shared (std::shared_ptr). size() is in world units; a zero size means the image's pixel size
// / pixelsPerUnit. The colour multiplies the image (and the material colour, if any).
#include "platform/Math.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture2D.h"

#include <memory>

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::shared_ptr<Texture2D>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Texture2D> sprite) { _sprite = std::move(sprite); }
    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool value) { _flipX = value; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool value) { _flipY = value; }
    void SetSize(const Vector2& size) { _size = size; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float value) { _pixelsPerUnit = value > 0.0f ? value : 100.0f; }

    // The drawn size in world units (see above); zero without a sprite and without a set size.
    Vector2 size() const;
    Bounds localBounds() const override;

private:
    std::shared_ptr<Texture2D> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    Vector2 _size{0.0f, 0.0f};
    float _pixelsPerUnit = 100.0f;
};

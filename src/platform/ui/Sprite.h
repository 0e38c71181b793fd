#pragma once
// A picture for the user interface: a name, an RGBA8 texture (straight alpha, row 0 at the bottom; see
// Texture2D) and a pivot. Sprites are shared as std::shared_ptr<const Sprite>; the renderer draws and
// caches the texture itself.
#include "platform/Math.h"
#include "platform/graphics/Texture2D.h"

#include <memory>
#include <string>

class Sprite {
public:
    // Wraps a texture; an empty one is replaced by a 1 × 1 transparent texture.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Vector2& pivot = {0.5f, 0.5f});
    // A transparent width × height sprite (sizes below 1 become 1) to draw into.
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height,
                                          const Vector2& pivot = {0.5f, 0.5f});

    const std::string& name() const { return _name; }
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    int width() const { return _texture->width(); }
    int height() const { return _texture->height(); }
    // Width ÷ height.
    float aspect() const { return static_cast<float>(width()) / static_cast<float>(height()); }
    // Normalised point of the picture (0..1 per axis) that sits at its position.
    Vector2 pivot() const { return _pivot; }
    // Pixels outside the picture read as clear.
    Color GetPixel(int x, int y) const { return _texture->GetPixel(x, y); }

private:
    std::string _name;
    std::shared_ptr<Texture2D> _texture;
    Vector2 _pivot;
};

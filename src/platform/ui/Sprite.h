#pragma once
// A picture in memory: RGBA8 pixels (straight, not premultiplied, alpha), a size, a pivot and a name.
// Row 0 is the bottom row, so pixel (x, y) grows right and up like screen coordinates and the buffer can
// be uploaded as a texture as it is. Sprites are shared as std::shared_ptr<const Sprite>; the renderer
// caches its textures by id() and re-uploads when version() changes.
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Sprite {
public:
    // A transparent picture; width and height below 1 are raised to 1.
    Sprite(std::string name, int width, int height, const Vector2& pivot = {0.5f, 0.5f});
    // A copy has the same pixels and a new id.
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int width() const { return _width; }
    int height() const { return _height; }
    // Normalised point of the picture (0..1 per axis) that sits at its position.
    Vector2 pivot() const { return _pivot; }
    void SetPivot(const Vector2& value) { _pivot = value; }
    // Width ÷ height.
    float aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    // Pixels outside the picture read as transparent black and are ignored on write.
    std::array<uint8_t, 4> GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, const std::array<uint8_t, 4>& rgba);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // width × height × 4 bytes, rows bottom first.
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    // Unique per Sprite object (copies get their own); never 0.
    uint64_t id() const { return _id; }
    // Grows on every pixel write.
    uint64_t version() const { return _version; }

private:
    std::string _name;
    int _width;
    int _height;
    Vector2 _pivot;
    std::vector<uint8_t> _pixels;
    uint64_t _id;
    uint64_t _version = 0;
};

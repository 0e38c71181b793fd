/*
 * Stores an image as RGBA bytes and converts to and from float colours at the pixel accessors.
 * Successful pixel writes and real changes of filter or wrap mode raise the version, so a reader
 * can tell that its copy is stale.
 */
#include "platform/graphics/Texture2D.h"

#include "platform/Debug.h"

#include <algorithm>
#include <cmath>

namespace {
// Clamps first so the cast cannot wrap, then rounds to nearest: 0.5 becomes 127.5 and is stored as
// 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < _pixels.size(); ++i)
        _pixels[i] = rgba[i % 4];
}

// The version is not copied; the new texture starts again at 1.
Texture2D::Texture2D(const Texture2D& other)
    : Object(other), _name(other._name), _width(other._width), _height(other._height), _pixels(other._pixels),
      _filterMode(other._filterMode), _wrapMode(other._wrapMode) {}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    // Four bytes per pixel: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    // Grows even when the written colour equals the old one.
    _version++;
}

bool Texture2D::SetPixels32(std::vector<uint8_t> rgba) {
    // A rejected buffer leaves both the pixels and the version unchanged.
    if (rgba.size() != _pixels.size()) {
        Debug::LogError("Texture2D '" + _name + "': SetPixels32 needs " + std::to_string(_pixels.size()) +
                        " bytes, got " + std::to_string(rgba.size()));
        return false;
    }
    _pixels = std::move(rgba);
    _version++;
    return true;
}

void Texture2D::SetFilterMode(FilterMode mode) {
    if (_filterMode == mode) return;
    _filterMode = mode;
    _version++;
}

void Texture2D::SetWrapMode(WrapMode mode) {
    if (_wrapMode == mode) return;
    _wrapMode = mode;
    _version++;
}

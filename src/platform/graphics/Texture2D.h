#pragma once
// A small RGBA8 image in memory: material textures and sprites. Rows run bottom to top (row 0 is the
// bottom), matching texture coordinates where v = 0 is the bottom edge. Shared between users through
// std::shared_ptr; version() grows on every pixel change so a renderer re-uploads only changed images.
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class Texture2D final : public Object {
public:
    enum class FilterMode { Point, Bilinear };
    enum class WrapMode { Repeat, Clamp };

    // A width x height image filled with fill. Sizes below 1 become 1.
    Texture2D(int width, int height, Color fill = Color::White());
    Texture2D(const Texture2D& other);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int width() const { return _width; }
    int height() const { return _height; }
    // width * height * 4 bytes, RGBA, row by row from the bottom.
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    // Pixels outside the image read as clear and are ignored when written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Replaces every pixel; rejected (with an error) unless rgba holds exactly width * height * 4 bytes.
    bool SetPixels32(std::vector<uint8_t> rgba);

    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode);

    uint64_t version() const { return _version; }

private:
    std::string _name;
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    FilterMode _filterMode = FilterMode::Bilinear;
    WrapMode _wrapMode = WrapMode::Repeat;
    uint64_t _version = 1;
};

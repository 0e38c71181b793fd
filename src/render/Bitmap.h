#pragma once
// An RGBA8 picture, top row first: what a screenshot reads back and what PNG files hold.
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <vector>

class Bitmap {
public:
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    Bitmap() = default;
    Bitmap(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    // x from the left, y from the top.
    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel p);
    std::vector<uint8_t>& bytes() { return _bytes; }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

    // Reverses the row order (GL reads rows bottom first).
    void FlipVertically();
    // Writes a PNG; false with a reason when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
    static bool ReadPng(const std::string& path, Bitmap& out, std::string& error);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _bytes;
};

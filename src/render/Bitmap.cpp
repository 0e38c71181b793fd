/*
 * Keeps an image as packed rows of four bytes per pixel and exchanges it with PNG files. Reading
 * and writing leave the row order alone, so turning an image over is left to FlipVertically.
 */
#include "render/Bitmap.h"

#include <cstring>
#include <filesystem>
#include <stb_image.h>
#include <stb_image_write.h>

Bitmap::Bitmap(int width, int height)
    : _width(width), _height(height),
      _bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

// Outside the image this gives a default Pixel. In an image 10 wide, (3, 2) starts at byte (2 * 10
// + 3) * 4 = 92.
Bitmap::Pixel Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const uint8_t* p =
        &_bytes[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* d = &_bytes[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    d[0] = p.r;
    d[1] = p.g;
    d[2] = p.b;
    d[3] = p.a;
}

// Swaps rows from the outside in; with height 5, rows 0 and 4, then 1 and 3, while the middle row
// stays.
void Bitmap::FlipVertically() {
    size_t row = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_bytes[static_cast<size_t>(y) * row];
        uint8_t* b = &_bytes[static_cast<size_t>(_height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool Bitmap::WritePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "nothing to write: the image is empty";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not checked here, since a folder that could not be made shows up as a
    // failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The flip setting is global to stb, so it is set before the write.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), _width, _height, 4, _bytes.data(), _width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Bitmap::ReadPng(const std::string& path, Bitmap& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    // Asking for 4 channels makes stb expand other formats to RGBA, which matches the buffer
    // copied below. On failure out is left untouched.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    out = Bitmap(w, h);
    std::memcpy(out._bytes.data(), data, out._bytes.size());
    stbi_image_free(data);
    return true;
}

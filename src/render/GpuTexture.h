#pragma once
// One GL texture. RGBA images keep their row order (row 0 at v = 0); one-channel images (the glyph atlas)
// read as white with the channel as alpha. Needs a current GL context for its whole life.
#include <cstdint>
#include <vector>

class GpuTexture {
public:
    enum class Format { Rgba8, Alpha8 };
    GpuTexture();
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    // Uploads width x height pixels (4 or 1 bytes each); mipmapped textures filter smoothly when shrunk.
    void Upload(int width, int height, Format format, const uint8_t* pixels, bool smooth, bool repeat,
                bool mipmaps);
    void Bind(int unit) const;
    uint32_t handle() const { return _texture; }
    int width() const { return _width; }
    int height() const { return _height; }
    // Every texel is fully opaque (alpha 255): whatever it is sampled with, it gives alpha 1.
    bool opaque() const { return _opaque; }

private:
    uint32_t _texture = 0;
    int _width = 0;
    int _height = 0;
    bool _opaque = false;
};

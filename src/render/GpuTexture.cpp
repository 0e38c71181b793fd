#include "render/GpuTexture.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <vector>

namespace {
// The next mip level of a width x height image of channels bytes per pixel: each texel the rounded mean of
// the 2 x 2 texels it covers (edge texels repeat where a side is odd or 1).
void HalveInto(const uint8_t* src, int width, int height, int channels, std::vector<uint8_t>& out) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row0 = src + static_cast<size_t>(std::min(2 * y, height - 1)) * width * channels;
        const uint8_t* row1 = src + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width * channels;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(2 * x, width - 1) * channels, x1 = std::min(2 * x + 1, width - 1) * channels;
            for (int c = 0; c < channels; ++c) {
                int sum = row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c];
                dst[x * channels + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}
} // namespace

GpuTexture::GpuTexture() {
    glGenTextures(1, &_texture);
}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &_texture);
}

void GpuTexture::Upload(int width, int height, Format format, const uint8_t* pixels, bool smooth, bool repeat,
                        bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool alpha = format == Format::Alpha8;
#if defined(__EMSCRIPTEN__)
    // WebGL2 has no texture swizzle: a coverage-only image goes up as white with that coverage as alpha.
    std::vector<uint8_t> expanded;
    if (alpha) {
        expanded.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i)
            expanded[i * 4 + 3] = pixels[i];
        pixels = expanded.data();
        alpha = false;
    }
#endif
    int channels = alpha ? 1 : 4;
    _opaque = true;
    for (size_t i = static_cast<size_t>(channels - 1), n = static_cast<size_t>(width) * height * channels;
         i < n && _opaque; i += static_cast<size_t>(channels))
        _opaque = pixels[i] == 255;
    GLint internal = alpha ? GL_R8 : GL_RGBA8;
    GLenum layout = alpha ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
#if !defined(__EMSCRIPTEN__)
    if (alpha) {
        GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
#endif
    if (mipmaps) {
        // Made here rather than by glGenerateMipmap: Mesa's software renderer compiles a blit program for
        // it, a quarter of a second on the first texture of each format.
        std::vector<uint8_t> level, next;
        const uint8_t* src = pixels;
        int w = width, h = height;
        for (int i = 1; w > 1 || h > 1; ++i) {
            HalveInto(src, w, h, channels, next);
            level.swap(next);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, layout, GL_UNSIGNED_BYTE, level.data());
            src = level.data();
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : 0);
    GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    // Bilinear within the nearest mip level: trilinear filtering costs the software rasteriser twice as much.
    GLint min = mipmaps ? (smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _width = width;
    _height = height;
}

void GpuTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _texture);
}

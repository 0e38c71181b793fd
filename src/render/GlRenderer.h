#pragma once
// Draws the loaded scenes with OpenGL: a FrameSystem whose OnRender draws one frame into the window.
// Order: opaque meshes (lit by one directional light plus ambient), then blended things sorted back to
// front (faded meshes, trails, lines, particles, sprites, world labels), then world-space canvases, then
// the screen-space canvases on top. The view comes from the main Camera (or the default view).
// Lives inside the window's GL context: create it after the Window and destroy it before.
#include "platform/Engine.h"
#include "render/Bitmap.h"
#include "render/RenderView.h"

#include <memory>
#include <string>
#include <vector>

class Window;
class GlyphAtlas;

namespace detail {
// The renderer's shader bodies (without the version line), for checks that they build as GLSL ES 3.00 too.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};
std::vector<ShaderSource> RendererShaderSources();
} // namespace detail

class GlRenderer final : public FrameSystem {
public:
    // What the last frame cost; uploads count since the renderer was made.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int opaqueItems = 0;
        int blendedItems = 0;
        int uiBatches = 0;
        int meshUploads = 0;   // whole meshes sent to the GPU (new mesh or changed triangles)
        int vertexUpdates = 0; // vertex data re-sent for a changed shape (blend-shape weights)
        int textureUploads = 0;
    };

    // Builds the shader programs and the glyph atlas; nullptr with a reason in error. window may be
    // nullptr when the caller renders with Render(width, height) itself.
    static std::unique_ptr<GlRenderer> Create(Window* window, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the window's drawable size (does nothing without a window).
    void OnRender() override;
    // Drops every cached GPU copy of meshes and textures.
    void OnReset() override;

    // Draws the current scenes into the bound framebuffer at width x height pixels.
    void Render(int width, int height);
    // Blocks until the GPU (or the software rasteriser) has finished every command sent so far.
    void WaitForGpu() const;
    // The pixels of the last frame drawn (top row first, alpha forced opaque).
    Bitmap ReadPixels() const;

    const Stats& stats() const;
    const RenderView& lastView() const;
    const GlyphAtlas& atlas() const;

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Window* _window = nullptr;
};

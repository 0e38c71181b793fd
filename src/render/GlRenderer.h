#pragma once
// Draws the loaded scenes with OpenGL: a FrameSystem whose OnRender draws one frame into the window.
// Lives inside the window's GL context: create it after the Window and destroy it before.
//
// A frame runs three passes over one shared RenderContext (shaders, GPU caches, glyph atlas, view, light):
//   ScenePass  (ScenePass.h)  the view and light from the scene; meshes as draw items; then every item,
//                             opaque ones front to back (lit by one directional light plus ambient), blended
//                             ones back to front.
//   StreamPass (StreamPass.h) geometry rebuilt each frame — lines, trails, particles, sprites, world labels
//                             — streamed into one buffer and handed to the scene pass as draw items.
//   UiPass     (UiPass.h)     world-space canvases in the scene, then the screen-space canvases on top.
// The view comes from the main Camera (or the default view).
//
// Adding a renderer kind (a new Renderer subclass in platform/graphics):
//   1. Write the pass member that turns one renderer into draw items, for example
//      `void StreamPass::AddRope(const RopeRenderer& r)` — stream its geometry into the pass's buffer and
//      finish with AddItem (StreamPass), or upload a Mesh through the context's cache and Add a DrawItem
//      (ScenePass::AddMeshItems does this).
//   2. Give it an entry in that pass's AddEntries: `table.Add<RopeRenderer, &StreamPass::AddRope>(*this);`.
// The renderers are walked once per frame in creation order and each goes to its kind's entry
// (RendererTable.h); a kind without an entry is skipped with a warning. No other file changes.
#include "platform/Engine.h"
#include "platform/graphics/FrameDrawing.h"
#include "render/Bitmap.h"
#include "render/RenderStats.h"
#include "render/RenderView.h"
#include "render/ShaderLibrary.h"

#include <memory>
#include <string>

class Window;
class GlyphAtlas;

class GlRenderer final : public FrameSystem {
public:
    // What the last frame cost; uploads count since the renderer was made.
    using Stats = RenderStats;

    // Bakes the glyph atlas; nullptr with a reason in error. Each shader variant is built the first time a
    // frame draws with it. window may be nullptr when the caller renders with Render(width, height) itself.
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
    // While a renderer lives, the picture-only work of the frame (the stacks' culling) is done.
    FrameDrawing::Scope _drawing;
};

/*
 * Owns the shared render context and the passes, and takes each frame through them in a fixed
 * order: gather, upload, draw the scene, draw the UI, then tidy the GPU cache. The UI is gathered
 * before the scene is drawn, because the scene asks it which rows are covered, but it is drawn
 * afterwards so that it lands on top. Size, view and statistics live in the context, so ReadPixels
 * and the accessors report on the last Render.
 */
#include "render/GlRenderer.h"

#include "platform/graphics/Renderer.h"
#include "render/RenderContext.h"
#include "render/RendererTable.h"
#include "render/ScenePass.h"
#include "render/StreamPass.h"
#include "render/UiPass.h"
#include "render/Window.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <filesystem>

namespace {
constexpr float AtlasBakeHeight = 64.0f;
constexpr int AtlasSize = 1024;
} // namespace

// The context must stay the first member: the passes are built with references to it, and members
// are destroyed in reverse order, so it also outlives them.
struct GlRenderer::Impl {
    RenderContext context;
    ScenePass scene{context};
    StreamPass stream{context, scene};
    UiPass ui{context};
    RendererTable table;

    Impl() {
        scene.AddEntries(table);
        stream.AddEntries(table);
    }
};

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(Window* window, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->_window = window;
    RenderContext& c = r->_impl->context;
    // The bold face sits beside the regular one (fonts-dejavu-core ships both).
    std::string bold =
        std::filesystem::path(SHELLSTACK_FONT_PATH).replace_filename("DejaVuSans-Bold.ttf").string();
    // An empty path makes Load bake the regular face alone, so a missing bold file is not an
    // error.
    if (!std::filesystem::exists(bold)) bold.clear();
    if (!c.atlas.Load(SHELLSTACK_FONT_PATH, AtlasBakeHeight, AtlasSize, error, bold)) return nullptr;
    c.atlasTexture.Upload(c.atlas.width(), c.atlas.height(), GpuTexture::Format::Alpha8,
                          c.atlas.pixels().data(), true, false, true);
    return r;
}

void GlRenderer::OnRender() {
    if (_window) Render(_window->drawableWidth(), _window->drawableHeight());
}

void GlRenderer::OnReset() {
    _impl->context.cache.Clear();
}

void GlRenderer::Render(int width, int height) {
    Impl& m = *_impl;
    RenderContext& c = m.context;
    c.frame++;
    c.stats = Stats();
    // A minimised window can report a size of 0; clamping to 1 keeps divisions by the size, such
    // as an aspect ratio, defined.
    c.width = std::max(width, 1);
    c.height = std::max(height, 1);
    c.cache.BeginFrame(c.frame);

    // Gather: every renderer to its kind's pass, in creation order; then send the streamed geometry once.
    m.scene.Begin();
    // Both passes start empty before the walk, since Collect adds to them.
    m.stream.Begin();
    for (const Renderer* r : Renderer::enabledRenderers())
        m.table.Collect(*r);
    m.stream.Upload();
    m.ui.Gather();

    // Rows an opaque screen widget spans edge to edge (a banner's strip) hide the whole scene there.
    m.scene.Draw(m.ui.CoveredBelow(), m.ui.CoveredFrom());
    m.ui.Draw();
    // A depth mask left off would also stop a later glClear from clearing the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    c.cache.Evict();
    // These counters run on in the cache and the shader library, so they are copied after the
    // reset above instead of starting at zero each frame.
    c.stats.meshUploads = c.cache.meshUploads();
    c.stats.vertexUpdates = c.cache.vertexUpdates();
    c.stats.textureUploads = c.cache.textureUploads();
    c.stats.shaderVariants = c.shaders.builtCount();
}

void GlRenderer::WaitForGpu() const {
    glFinish();
}

Bitmap GlRenderer::ReadPixels() const {
    const RenderContext& c = _impl->context;
    Bitmap image(c.width, c.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
    image.FlipVertically();
    // Byte 3 is the first pixel's alpha, and every fourth byte after it is the next one's.
    for (size_t i = 3; i < image.bytes().size(); i += 4)
        image.bytes()[i] = 255;
    return image;
}

const GlRenderer::Stats& GlRenderer::stats() const {
    return _impl->context.stats;
}
const RenderView& GlRenderer::lastView() const {
    return _impl->context.view;
}
const GlyphAtlas& GlRenderer::atlas() const {
    return _impl->context.atlas;
}

#include "render/UiPass.h"

#include "platform/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/DrawItem.h"

#include <algorithm>
#include <cmath>

namespace {
GlyphAtlas::Align HorizontalOf(Text::Alignment a) {
    int column = static_cast<int>(a) % 3;
    return column == 0   ? GlyphAtlas::Align::Start
           : column == 1 ? GlyphAtlas::Align::Center
                         : GlyphAtlas::Align::End;
}
GlyphAtlas::Align VerticalOf(Text::Alignment a) {
    int row = static_cast<int>(a) / 3;
    return row == 0   ? GlyphAtlas::Align::Start
           : row == 1 ? GlyphAtlas::Align::Center
                      : GlyphAtlas::Align::End;
}
} // namespace

void UiPass::Draw() {
    _batches.clear();
    _buffer.Clear();
    for (Canvas* c : Canvas::WorldCanvases())
        Collect(*c, false);
    int worldBatches = static_cast<int>(_batches.size());
    for (Canvas* c : Canvas::ScreenCanvasesInDrawOrder())
        Collect(*c, true);
    _c.stats.uiBatches = static_cast<int>(_batches.size());
    if (_batches.empty()) return;
    _buffer.Upload();
    DrawBatches(_c.view.viewProjection, 0, worldBatches);
    glDisable(GL_DEPTH_TEST);
    Matrix4x4 screen = glm::ortho(0.0f, static_cast<float>(_c.width), 0.0f, static_cast<float>(_c.height),
                                  -10000.0f, 10000.0f);
    DrawBatches(screen, worldBatches, static_cast<int>(_batches.size()));
}

bool UiPass::IsText(const Graphic& g) {
    auto [it, added] = _isText.try_emplace(std::type_index(typeid(g)), false);
    if (added) it->second = dynamic_cast<const Text*>(&g) != nullptr;
    return it->second;
}

void UiPass::Collect(const Canvas& canvas, bool screen) {
    canvas.Refresh();
    for (Graphic* g : canvas.GetGraphicsInDrawOrder()) {
        std::optional<Rect> clip = screen ? g->clipRect() : std::nullopt;
        const Matrix4x4& toWorld = g->transform()->localToWorldMatrix();
        if (IsText(*g))
            AddText(static_cast<const Text&>(*g), toWorld, g->tint(), clip);
        else
            AddMesh(*g, toWorld, g->tint(), clip);
    }
}

void UiPass::AddText(const Text& text, const Matrix4x4& toWorld, const Color& tint,
                     std::optional<Rect> clip) {
    if (text.text().empty()) return;
    int first = _buffer.indexCount();
    Rect rect = text.rectTransform()->rect();
    GlyphAtlas::LayoutOptions o;
    o.fontSize = static_cast<float>(text.fontSize());
    o.boxMin = rect.min();
    o.boxSize = rect.size();
    o.horizontal = HorizontalOf(text.alignment());
    o.vertical = VerticalOf(text.alignment());
    o.wrap = text.wrap();
    o.lineHeight = o.fontSize * text.lineSpacing();
    o.bold = text.fontStyle() == Text::FontStyle::Bold;
    _quads.clear();
    _c.atlas.Layout(text.text(), o, _quads);
    // Without a bold face, bold is the regular glyphs drawn twice, a little apart.
    float bold = o.bold && !_c.atlas.hasBold() ? o.fontSize * 0.04f : 0.0f;
    _buffer.AppendGlyphs(_quads, toWorld, Multiply(text.color(), tint), bold);
    AddBatch(&_c.atlasTexture, false, clip, first, _buffer.indexCount() - first);
}

void UiPass::AddMesh(const Graphic& g, const Matrix4x4& toWorld, const Color& tint,
                     std::optional<Rect> clip) {
    const UIMesh& mesh = g.mesh();
    if (mesh.indices.empty()) return;
    int first = _buffer.indexCount();
    Color materialColor = Color::White();
    const GpuTexture* texture = nullptr;
    if (const Texture2D* picture = g.mainTexture()) texture = _c.cache.TextureOf(picture);
    if (const auto& m = g.material()) {
        materialColor = m->color();
        if (!texture && m->mainTexture()) texture = _c.cache.TextureOf(m->mainTexture().get());
    }
    const GpuTexture* white = _c.cache.white();
    if (!texture) texture = white;
    uint32_t base = static_cast<uint32_t>(_buffer.vertices.size());
    Color multiply = Multiply(tint, materialColor);
    bool solid = texture == white;
    for (const UIVertex& uv : mesh.vertices) {
        GpuVertex v;
        v.position = Vector3(toWorld * Vector4(uv.position, 1.0f));
        v.uv = uv.uv;
        v.SetColor(Multiply(uv.color, multiply));
        solid = solid && v.color[3] == 255;
        _buffer.vertices.push_back(v);
    }
    for (uint32_t i : mesh.indices)
        if (i < mesh.vertices.size()) _buffer.indices.push_back(base + i);
    int count = _buffer.indexCount() - first;
    count -= count % 3;
    _buffer.indices.resize(static_cast<size_t>(first + count));
    AddBatch(texture, solid, clip, first, count);
}

void UiPass::AddBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first, int count) {
    if (count <= 0) return;
    if (!_batches.empty()) {
        Batch& last = _batches.back();
        bool sameClip = last.clipped == clip.has_value() && (!clip || last.clip == *clip);
        if (last.texture == texture && last.opaque == solid && sameClip && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    Batch b;
    b.texture = texture;
    b.opaque = solid;
    b.clipped = clip.has_value();
    if (clip) b.clip = *clip;
    b.first = first;
    b.count = count;
    _batches.push_back(b);
}

void UiPass::DrawBatches(const Matrix4x4& viewProj, int begin, int end) {
    Matrix4x4 identity(1.0f);
    // Set up on first use in this call: a variant nothing here needs is never built.
    bool ready[2] = {false, false};
    int current = -1;
    int blending = -1;
    for (int i = begin; i < end; ++i) {
        const Batch& b = _batches[static_cast<size_t>(i)];
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            int x0 = static_cast<int>(std::floor(b.clip.xMin())),
                y0 = static_cast<int>(std::floor(b.clip.yMin()));
            int x1 = static_cast<int>(std::ceil(b.clip.xMax())),
                y1 = static_cast<int>(std::ceil(b.clip.yMax()));
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.opaque != (blending == 0)) {
            blending = b.opaque ? 0 : 1;
            if (b.opaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        int index = b.texture != _c.cache.white() ? 1 : 0;
        ShaderLibrary::Variant* variant = _c.shaders.Get(false, index == 1);
        if (!variant) continue;
        if (index != current) {
            variant->program.Use();
            current = index;
        }
        if (!ready[index]) {
            const ShaderLocations& loc = variant->locations;
            glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniformMatrix4fv(loc.model, 1, GL_FALSE, &identity[0][0]);
            glUniform4f(loc.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
            glUniform4f(loc.color, 1.0f, 1.0f, 1.0f, 1.0f);
            glUniform1i(loc.texture, 0);
            glUniform4f(loc.fogRange, 0.0f, 0.0f, 0.0f, 0.0f); // the scene's fog stays off the canvases
            ready[index] = true;
        }
        b.texture->Bind(0);
        _buffer.gpu.Draw(b.first, b.count);
        _c.stats.drawCalls++;
        _c.stats.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

/*
 * Gathers canvas widgets into one vertex and index buffer, split into batches, and draws those in
 * order. Gather visits the world canvases and then the screen ones; Collect sends each widget to
 * AddText or AddMesh, and AddBatch joins neighbours that can share a draw call. Opaque meshes on
 * screen canvases also go through NoteCover, which works out the covered rows. Draw reads the
 * batches, the uploaded buffer and the split count that Gather left, so it must follow Gather in
 * the same frame.
 */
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
#include <cstdlib>

namespace {
// Relies on the alignments being numbered row by row, three to a row: value 5 gives column 5 % 3 =
// 2, End, and in VerticalOf row 5 / 3 = 1, Center.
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

void UiPass::Gather() {
    _batches.clear();
    _buffer.Clear();
    _coveredBelow = 0;
    // Together with the 0 above this means nothing is covered: [0, 0) and [height, height) are
    // both empty.
    _coveredFrom = _c.height;
    for (Canvas* c : Canvas::WorldCanvases())
        Collect(*c, false);
    _worldBatches = static_cast<int>(_batches.size());
    for (Canvas* c : Canvas::ScreenCanvasesInDrawOrder())
        Collect(*c, true);
    _c.stats.uiBatches = static_cast<int>(_batches.size());
    if (!_batches.empty()) _buffer.Upload();
}

void UiPass::Draw() {
    if (_batches.empty()) return;
    int worldBatches = _worldBatches;
    DrawBatches(_c.view.viewProjection, 0, worldBatches);
    glDisable(GL_DEPTH_TEST);
    // One unit per pixel with the origin at the bottom left, the same space in which clip
    // rectangles reach glScissor and NoteCover compares with the frame size.
    Matrix4x4 screen = glm::ortho(0.0f, static_cast<float>(_c.width), 0.0f, static_cast<float>(_c.height),
                                  -10000.0f, 10000.0f);
    DrawBatches(screen, worldBatches, static_cast<int>(_batches.size()));
}

// The dynamic_cast runs once for each concrete type; the static_cast in Collect depends on this
// answer.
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
        if (IsText(*g)) {
            AddText(static_cast<const Text&>(*g), toWorld, g->tint(), clip);
        } else {
            int first = _buffer.indexCount();
            // AddMesh stands first so that it runs for world widgets too; only the cover check is
            // limited to the screen.
            if (AddMesh(*g, toWorld, g->tint(), clip) && screen)
                NoteCover(first, _buffer.indexCount() - first, clip);
        }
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
    // At font size 20 without a bold face, the second copy lies 0.8 units to the right.
    _buffer.AppendGlyphs(_quads, toWorld, Multiply(text.color(), tint), bold);
    AddBatch(&_c.atlasTexture, false, clip, first, _buffer.indexCount() - first);
}

bool UiPass::AddMesh(const Graphic& g, const Matrix4x4& toWorld, const Color& tint,
                     std::optional<Rect> clip) {
    const UIMesh& mesh = g.mesh();
    if (mesh.indices.empty()) return false;
    int first = _buffer.indexCount();
    Color materialColor = Color::White();
    const GpuTexture* texture = nullptr;
    // The widget's own texture comes first, then its material's, then white.
    if (const Texture2D* picture = g.mainTexture()) texture = _c.cache.TextureOf(picture);
    if (const auto& m = g.material()) {
        materialColor = m->color();
        if (!texture && m->mainTexture()) texture = _c.cache.TextureOf(m->mainTexture().get());
    }
    const GpuTexture* white = _c.cache.white();
    if (!texture) texture = white;
    uint32_t base = static_cast<uint32_t>(_buffer.vertices.size());
    Color multiply = Multiply(tint, materialColor);
    // A texture without a translucent texel under fully opaque colours is drawn without blending: the
    // same pixels, and it hides what lies under it.
    bool solid = texture->opaque();
    for (const UIVertex& uv : mesh.vertices) {
        GpuVertex v;
        v.position = Vector3(toWorld * Vector4(uv.position, 1.0f));
        v.uv = uv.uv;
        v.SetColor(Multiply(uv.color, multiply));
        // Tests the stored byte, so one vertex below 255 makes the whole widget blended.
        solid = solid && v.color[3] == 255;
        _buffer.vertices.push_back(v);
    }
    for (uint32_t i : mesh.indices)
        if (i < mesh.vertices.size()) _buffer.indices.push_back(base + i);
    int count = _buffer.indexCount() - first;
    // Only whole triangles stay, for example 6 of 8 indices: a leftover would shift every triangle
    // that a later widget adds to the same batch.
    count -= count % 3;
    _buffer.indices.resize(static_cast<size_t>(first + count));
    AddBatch(texture, solid, clip, first, count);
    return solid && count > 0;
}

void UiPass::NoteCover(int first, int count, std::optional<Rect> clip) {
    if (count != 6) return;
    // Two triangles over the four corners of one rectangle, sharing a diagonal.
    const uint32_t* idx = _buffer.indices.data() + first;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 6; ++k) {
        const Vector3& p = _buffer.vertices[idx[k]].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Numbers a corner by two bits, 1 for right and 2 for top, or gives -1 elsewhere. Exact
    // comparison works because the bounds were copied from these same positions.
    auto corner = [&](uint32_t i) {
        const Vector3& p = _buffer.vertices[i].position;
        bool atX = p.x == x0 || p.x == x1, atY = p.y == y0 || p.y == y1;
        return atX && atY ? (p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0) : -1;
    };
    int a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = corner(idx[k]);
        b[k] = corner(idx[k + 3]);
        if (a[k] < 0 || b[k] < 0) return;
    }
    // Each triangle has three different corners; the one each leaves out must be opposite corners.
    auto missing = [](const int* t) {
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return -1;
        // The corner numbers add up to 6, so a triangle on 0, 1 and 3 leaves out 2.
        return 6 - t[0] - t[1] - t[2];
    };
    int ma = missing(a), mb = missing(b);
    // Opposite corners differ in both bits: 1 ^ 2 and 0 ^ 3 are 3, while neighbours give 1 or 2.
    if (ma < 0 || mb < 0 || (ma ^ mb) != 3) return;
    if (clip) {
        x0 = std::max(x0, clip->xMin()), y0 = std::max(y0, clip->yMin());
        x1 = std::min(x1, clip->xMax()), y1 = std::min(y1, clip->yMax());
    }
    if (x0 > 0.0f || x1 < static_cast<float>(_c.width)) return;
    // Rows whose pixel centres lie inside the rectangle are covered; one row of margin for rounding.
    if (y0 <= 0.0f) _coveredBelow = std::max(_coveredBelow, static_cast<int>(std::floor(y1 - 0.5f)));
    if (y1 >= static_cast<float>(_c.height))
        _coveredFrom = std::min(_coveredFrom, static_cast<int>(std::ceil(y0 + 0.5f)));
}

void UiPass::AddBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first, int count) {
    if (count <= 0) return;
    if (!_batches.empty()) {
        Batch& last = _batches.back();
        bool sameClip = last.clipped == clip.has_value() && (!clip || last.clip == *clip);
        // Only the last batch can grow, because the drawing order must hold, and only without a
        // gap: indices 0 to 5 followed by first = 6 and count = 12 make one batch of 18.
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
            // Rounds outwards to whole pixels: 10.2 to 20.5 becomes 10 to 21, so 11 wide. An
            // inverted rectangle gets size 0, since GL rejects negative sizes.
            int x0 = static_cast<int>(std::floor(b.clip.xMin())),
                y0 = static_cast<int>(std::floor(b.clip.yMin()));
            int x1 = static_cast<int>(std::ceil(b.clip.xMax())),
                y1 = static_cast<int>(std::ceil(b.clip.yMax()));
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // While blending is still -1, a blended batch makes no GL call here, which is why blending
        // must be on at entry.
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
        // Uniforms stay with their program, so once per call is enough even when variants
        // alternate; the next call sends them again for its own viewProj. The writes go to the
        // current program, hence after Use.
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
    // Leaves blending on, as the first batch of the next call expects.
    glEnable(GL_BLEND);
}

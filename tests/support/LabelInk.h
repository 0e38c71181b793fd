#pragma once
// Reads a text label off a picture of the window: was it drawn, in its place, saying what it should?
// The label is laid out again with the renderer's own glyph atlas and drawn on the CPU (a reference
// render of the same text at the same spot). Every glyph's solid middle must show in the picture in the
// label's colour, and around the text little of that colour may lie where no glyph is: a missing label,
// one drawn elsewhere, or another text in its place fails.
//
//   const LabelInk ink = ReadLabelInk(picture, *label, loop.renderer()->atlas());
//   EXPECT_TRUE(ink.drawn) << ink.why;
//   EXPECT_FALSE(ReadLabelInk(picture, *label, atlas, "LEVEL 3").drawn);   // not what is on screen
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/Bitmap.h"
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

struct LabelInk {
    bool drawn = false;
    std::string why; // what failed first
    int core = 0;    // pixels of the reference render inside a glyph's strokes
    int matched = 0; // of those, painted in the label's colour in the picture
    int stray = 0;   // pixels in the label's colour near the text, away from every glyph
};

namespace LabelInkDetail {

struct Reference {
    const GlyphAtlas& atlas;
    std::vector<GlyphAtlas::Quad> quads;
    Matrix4x4 toWorld{1.0f};
    Matrix4x4 toLocal{1.0f};
    float boldOffset = 0.0f;

    // The atlas's coverage (0..1) at a uv, sampled bilinearly as the GPU does.
    float Sample(Vector2 uv) const {
        const int w = atlas.width(), h = atlas.height();
        const float x = uv.x * static_cast<float>(w) - 0.5f;
        const float y = uv.y * static_cast<float>(h) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        auto at = [&](int px, int py) {
            px = std::clamp(px, 0, w - 1);
            py = std::clamp(py, 0, h - 1);
            return static_cast<float>(atlas.pixels()[static_cast<size_t>(py * w + px)]) / 255.0f;
        };
        const float top = at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx;
        const float bottom = at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx;
        return top * (1.0f - fy) + bottom * fy;
    }
    // Coverage of the whole text at a window point (pixels, y up).
    float Coverage(Vector2 window) const {
        const Vector2 local(toLocal * Vector4(window, 0.0f, 1.0f));
        float best = 0.0f;
        const int passes = boldOffset > 0.0f ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (const GlyphAtlas::Quad& q : quads) {
                const Vector2 p = local - Vector2(static_cast<float>(pass) * boldOffset, 0.0f);
                if (p.x < q.min.x || p.y < q.min.y || p.x > q.max.x || p.y > q.max.y) continue;
                const Vector2 f = (p - q.min) / (q.max - q.min);
                best = std::max(best, Sample(q.uvMin + f * (q.uvMax - q.uvMin)));
            }
        return best;
    }
    // A quad's box in window pixels (x from the left, rows from the top), widened by `grow` pixels.
    void PixelBox(const GlyphAtlas::Quad& q, int height, int grow, int& x0, int& r0, int& x1, int& r1) const {
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (Vector2 c : {q.min, q.max, Vector2(q.min.x, q.max.y), Vector2(q.max.x + boldOffset, q.min.y)}) {
            const Vector2 w(toWorld * Vector4(c, 0.0f, 1.0f));
            lo[0] = std::min(lo[0], w.x), lo[1] = std::min(lo[1], w.y);
            hi[0] = std::max(hi[0], w.x), hi[1] = std::max(hi[1], w.y);
        }
        x0 = static_cast<int>(std::floor(lo[0])) - grow;
        x1 = static_cast<int>(std::ceil(hi[0])) + grow;
        r0 = height - static_cast<int>(std::ceil(hi[1])) - grow;
        r1 = height - static_cast<int>(std::floor(lo[1])) + grow;
    }
};

inline bool Near(const Bitmap::Pixel& p, const Color& c, int tolerance) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return std::abs(p.r - channel(c.r)) <= tolerance && std::abs(p.g - channel(c.g)) <= tolerance &&
           std::abs(p.b - channel(c.b)) <= tolerance;
}

} // namespace LabelInkDetail

// text: the text to look for (the label's own when empty); shift: moves the reference by window pixels.
inline LabelInk ReadLabelInk(const Bitmap& picture, const Text& label, const GlyphAtlas& atlas,
                             std::string_view text = {}, Vector2 shift = {0.0f, 0.0f}) {
    using namespace LabelInkDetail;
    constexpr float CoreCoverage = 0.9f;
    constexpr int Tolerance = 56;
    constexpr float MatchShare = 0.8f;
    LabelInk out;
    const Color tint = label.tint();
    const Color colour{label.color().r * tint.r, label.color().g * tint.g, label.color().b * tint.b,
                       label.color().a * tint.a};
    if (colour.a < 0.95f) {
        out.why = "the label is see-through; its colour in the picture depends on what lies under it";
        return out;
    }
    Reference ref{atlas, {}, {}, {}, 0.0f};
    // Reading the rect's world corners brings its layout, and so its matrix, up to date.
    (void)label.rectTransform()->worldRect();
    const Rect rect = label.rectTransform()->rect();
    GlyphAtlas::LayoutOptions o;
    o.fontSize = static_cast<float>(label.fontSize());
    o.boxMin = rect.min();
    o.boxSize = rect.size();
    // Alignments run row by row: upper, middle, lower; left, centre, right in each row.
    const int alignment = static_cast<int>(label.alignment());
    constexpr GlyphAtlas::Align Along[] = {GlyphAtlas::Align::Start, GlyphAtlas::Align::Center,
                                           GlyphAtlas::Align::End};
    o.horizontal = Along[alignment % 3];
    o.vertical = Along[alignment / 3];
    o.wrap = label.wrap();
    o.lineHeight = o.fontSize * label.lineSpacing();
    o.bold = label.fontStyle() == Text::FontStyle::Bold;
    atlas.Layout(text.empty() ? std::string_view(label.text()) : text, o, ref.quads);
    ref.boldOffset = o.bold && !atlas.hasBold() ? o.fontSize * 0.04f : 0.0f;
    ref.toWorld =
        glm::translate(Matrix4x4(1.0f), Vector3(shift, 0.0f)) * label.transform()->localToWorldMatrix();
    ref.toLocal = glm::inverse(ref.toWorld);
    if (ref.quads.empty()) {
        out.why = "nothing to draw";
        return out;
    }

    const int width = picture.width(), height = picture.height();
    auto centre = [height](int x, int row) {
        return Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(height - row) - 0.5f);
    };
    // Pixels of the label's colour away from every glyph (a pixel of slack for antialiasing).
    auto strayIn = [&](int x0, int r0, int x1, int r1) {
        int stray = 0;
        for (int row = std::max(r0, 0); row < std::min(r1, height); ++row)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                if (!Near(picture.At(x, row), colour, Tolerance)) continue;
                bool nearGlyph = false;
                for (int dy = -1; dy <= 1 && !nearGlyph; ++dy)
                    for (int dx = -1; dx <= 1 && !nearGlyph; ++dx)
                        nearGlyph = ref.Coverage(centre(x + dx, row + dy)) > 0.3f;
                if (!nearGlyph) ++stray;
            }
        return stray;
    };
    // Every glyph's strokes must show, and little of the colour may lie in its box beside them.
    for (const GlyphAtlas::Quad& q : ref.quads) {
        int x0, r0, x1, r1;
        ref.PixelBox(q, height, 0, x0, r0, x1, r1);
        int core = 0, matched = 0;
        for (int row = std::max(r0, 0); row < std::min(r1, height); ++row)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                if (ref.Coverage(centre(x, row)) < CoreCoverage) continue;
                ++core;
                if (Near(picture.At(x, row), colour, Tolerance)) ++matched;
            }
        out.core += core;
        out.matched += matched;
        const std::string where =
            "a glyph at window pixel (" + std::to_string(x0) + ", " + std::to_string(r0) + ")";
        if (core >= 6 && static_cast<float>(matched) < MatchShare * static_cast<float>(core) &&
            out.why.empty())
            out.why = where + " shows " + std::to_string(matched) + " of its " + std::to_string(core) +
                      " stroke pixels";
        const int stray = core >= 6 ? strayIn(x0, r0, x1, r1) : 0;
        if (stray > std::max(6, core / 25) && out.why.empty())
            out.why =
                where + " has " + std::to_string(stray) + " pixels of the label's colour beside its strokes";
    }
    if (out.core == 0 && out.why.empty()) out.why = "the text lies off the picture or is too small to read";
    // Around the whole text (another text may be longer).
    int x0 = width, r0 = height, x1 = 0, r1 = 0;
    for (const GlyphAtlas::Quad& q : ref.quads) {
        int left, top, right, bottom;
        ref.PixelBox(q, height, 4, left, top, right, bottom);
        x0 = std::min(x0, left), r0 = std::min(r0, top), x1 = std::max(x1, right), r1 = std::max(r1, bottom);
    }
    out.stray = strayIn(x0, r0, x1, r1);
    const int strayAllowed = std::max(8, out.core / 20);
    if (out.stray > strayAllowed && out.why.empty())
        out.why =
            std::to_string(out.stray) + " pixels of the label's colour lie around the text where no glyph is";
    out.drawn = out.why.empty();
    return out;
}

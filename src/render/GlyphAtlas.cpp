/*
 * Bakes one or two font faces into a single one-channel bitmap and turns UTF-8 text into
 * positioned quads that point into it. Load must succeed first; until then Measure returns zero
 * and Layout adds nothing. Text is decoded to code points, split into lines by BreakLines, and
 * then each code point is looked up with Find and placed along a pen. Measure and Layout share
 * these steps, so their line breaks agree for the same width. Glyph metrics stay in baked pixels
 * and are scaled by fontSize / bakeHeight on use.
 */
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace {
// Both ends are inclusive, so a range holds last - first + 1 code points.
struct Range {
    char32_t first, last;
};
constexpr Range BakedRanges[] = {
    {0x20, 0x7E},     // ASCII
    {0xA0, 0xFF},     // Latin-1
    {0x2010, 0x2027}, // dashes, quotes, bullet, ellipsis
    {0x20AC, 0x20AC}, // euro
    {0x2190, 0x2193}, // arrows
    {0xFFFD, 0xFFFD}, // replacement character
};
} // namespace

namespace {
// The info keeps a raw pointer into data, so data must not be changed or freed while info is in
// use.
struct FontFile {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

bool ReadFont(const std::string& path, FontFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return false;
    }
    out.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype trusts its input: look at the file's signature before handing it over.
    auto tagIs = [&](const char* tag) {
        // Compares exactly four bytes instead of using string functions, because one of the tags
        // contains zero bytes. Files under 12 bytes, the size of the font header, fail here.
        return out.data.size() >= 12 && std::equal(tag, tag + 4, out.data.begin());
    };
    bool sfnt = tagIs("\x00\x01\x00\x00") || tagIs("true") || tagIs("OTTO") || tagIs("ttcf");
    if (!sfnt ||
        !stbtt_InitFont(&out.info, out.data.data(), stbtt_GetFontOffsetForIndex(out.data.data(), 0))) {
        error = "not a TrueType font: " + path;
        return false;
    }
    return true;
}
} // namespace

bool GlyphAtlas::Load(const std::string& fontPath, float bakeHeight, int atlasSize, std::string& error,
                      const std::string& boldFontPath) {
    FontFile fonts[2];
    int faces = boldFontPath.empty() ? 1 : 2;
    if (!ReadFont(fontPath, fonts[0], error)) return false;
    if (faces == 2 && !ReadFont(boldFontPath, fonts[1], error)) return false;

    int width = atlasSize, height = atlasSize * faces;
    // Packing goes into a local buffer and the members are written only after the last possible
    // failure, so a failed Load leaves an earlier atlas intact.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the one pixel of padding keeps filtered sampling from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr)) {
        error = "cannot start packing the glyph atlas";
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    std::vector<std::vector<stbtt_packedchar>> packed[2];
    for (int f = 0; f < faces; ++f) {
        std::vector<stbtt_pack_range> ranges;
        for (const Range& r : BakedRanges) {
            // Growing the outer vector moves the inner ones but not their heap storage, so the
            // chardata pointers taken below stay valid.
            packed[f].emplace_back(r.last - r.first + 1);
            stbtt_pack_range pr{};
            pr.font_size = bakeHeight;
            pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
            pr.num_chars = static_cast<int>(r.last - r.first + 1);
            pr.chardata_for_range = packed[f].back().data();
            ranges.push_back(pr);
        }
        // Returns zero when any glyph found no room; the context must then be ended here too, as
        // it owns allocations.
        if (!stbtt_PackFontRanges(&pack, fonts[f].data.data(), 0, ranges.data(),
                                  static_cast<int>(ranges.size()))) {
            stbtt_PackEnd(&pack);
            error = "glyph atlas of " + std::to_string(atlasSize) + " pixels is too small for " +
                    std::to_string(bakeHeight) + " pixel glyphs";
            return false;
        }
    }
    stbtt_PackEnd(&pack);

    // Both faces share the regular face's vertical metrics, so bold and regular lines stack alike.
    float scale = stbtt_ScaleForPixelHeight(&fonts[0].info, bakeHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&fonts[0].info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale;
    // The descent is negative below the baseline, which is why text heights are computed as ascent
    // - descent.
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(lineGap) * scale;

    // Clears both faces, so loading again without a bold font leaves no old bold glyphs behind.
    for (Face& face : _faces)
        face = Face();
    for (int f = 0; f < faces; ++f) {
        Face& face = _faces[f];
        for (size_t r = 0; r < std::size(BakedRanges); ++r) {
            for (size_t i = 0; i < packed[f][r].size(); ++i) {
                const stbtt_packedchar& c = packed[f][r][i];
                // The packed tables follow the order of BakedRanges, so entry i of range r is the
                // code point first + i.
                char32_t cp = BakedRanges[r].first + static_cast<char32_t>(i);
                // Code points the font lacks come out as the empty notdef box; keep them out so the
                // fallback shows.
                if (cp != ' ' && cp != 0xA0 &&
                    stbtt_FindGlyphIndex(&fonts[f].info, static_cast<int>(cp)) == 0)
                    continue;
                Glyph g;
                g.codepoint = cp;
                g.uv0 = {c.x0 / static_cast<float>(width), c.y0 / static_cast<float>(height)};
                g.uv1 = {c.x1 / static_cast<float>(width), c.y1 / static_cast<float>(height)};
                // stb_truetype offsets grow downwards while glyph boxes grow upwards, so the signs
                // flip and top and bottom swap: yoff -40 and yoff2 10 become min.y -10 and max.y
                // 40.
                g.min = {c.xoff, -c.yoff2};
                g.max = {c.xoff2, -c.yoff};
                g.advance = c.xadvance;
                face.glyphs.push_back(g);
            }
        }
        // Find uses a binary search and depends on this order, whatever order the ranges are
        // listed in.
        std::sort(face.glyphs.begin(), face.glyphs.end(),
                  [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
        // Must follow the sort, because the fallback is stored as an index.
        for (size_t i = 0; i < face.glyphs.size(); ++i)
            if (face.glyphs[i].codepoint == U'?') face.fallback = static_cast<int>(i);
    }
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
    _bakeHeight = bakeHeight;
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint, bool bold) const {
    const Face& face = _faces[bold && hasBold() ? 1 : 0];
    auto it = std::lower_bound(face.glyphs.begin(), face.glyphs.end(), codepoint,
                               [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
    if (it != face.glyphs.end() && it->codepoint == codepoint) return &*it;
    return face.fallback >= 0 ? &face.glyphs[static_cast<size_t>(face.fallback)] : nullptr;
}

float GlyphAtlas::LineHeight(float fontSize) const {
    if (_bakeHeight <= 0.0f) return fontSize;
    // The scale chosen in Load makes ascent - descent equal the bake height, so a font without a
    // line gap gives back fontSize.
    return (_ascent - _descent + _lineGap) * fontSize / _bakeHeight;
}

std::u32string GlyphAtlas::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
        // continuation byte or an invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is replaced byte by byte: a final E2 82 gives
        // two U+FFFD.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                good = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is decoded by itself:
            // C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float GlyphAtlas::LineWidth(const std::u32string& line, float scale, bool bold) const {
    float w = 0.0f;
    for (char32_t cp : line)
        if (const Glyph* g = Find(cp, bold)) w += g->advance * scale;
    return w;
}

std::vector<std::u32string> GlyphAtlas::BreakLines(const std::u32string& text, float scale, float maxWidth,
                                                   bool bold) const {
    std::vector<std::u32string> lines;
    std::u32string current;
    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.push_back(current);
            current.clear();
        } else if (cp != U'\r') {
            // Carriage returns are dropped, so CR LF breaks the line once.
            current.push_back(cp);
        }
    }
    // Pushed even when empty, so the result has at least one line and callers can subtract 1 from
    // its size.
    lines.push_back(current);
    if (maxWidth <= 0.0f) return lines;

    std::vector<std::u32string> wrapped;
    for (const std::u32string& line : lines) {
        std::u32string rest = line;
        while (LineWidth(rest, scale, bold) > maxWidth) {
            // The last space that keeps the head within the width; a single long word stays whole.
            size_t cut = std::u32string::npos;
            // With glyphs 10 wide and a limit of 75, "aaa bbb ccc" has heads of 30 and 70, so it
            // is cut at the second space.
            for (size_t i = rest.find(U' '); i != std::u32string::npos; i = rest.find(U' ', i + 1)) {
                if (LineWidth(rest.substr(0, i), scale, bold) > maxWidth) break;
                cut = i;
            }
            // A cut at 0 would add an empty line for a leading space.
            if (cut == std::u32string::npos || cut == 0) break;
            wrapped.push_back(rest.substr(0, cut));
            // Skips the space itself, so the next line does not start with it.
            rest = rest.substr(cut + 1);
        }
        wrapped.push_back(rest);
    }
    return wrapped;
}

Vector2 GlyphAtlas::Measure(std::string_view utf8, float fontSize, float maxWidth, bool bold) const {
    if (_bakeHeight <= 0.0f) return Vector2(0.0f);
    float scale = fontSize / _bakeHeight;
    auto lines = BreakLines(DecodeUtf8(utf8), scale, maxWidth, bold);
    float w = 0.0f;
    for (const auto& line : lines)
        w = std::max(w, LineWidth(line, scale, bold));
    // The first line takes ascent - descent and each further one adds a baseline distance.
    float h = (_ascent - _descent) * scale + static_cast<float>(lines.size() - 1) * LineHeight(fontSize);
    return {w, h};
}

void GlyphAtlas::Layout(std::string_view utf8, const LayoutOptions& o, std::vector<Quad>& out) const {
    if (_bakeHeight <= 0.0f || utf8.empty()) return;
    float scale = o.fontSize / _bakeHeight;
    auto lines = BreakLines(DecodeUtf8(utf8), scale, o.wrap ? o.boxSize.x : 0.0f, o.bold);
    float lineHeight = o.lineHeight > 0.0f ? o.lineHeight : LineHeight(o.fontSize) * o.lineSpacing;
    float blockHeight = (_ascent - _descent) * scale + static_cast<float>(lines.size() - 1) * lineHeight;

    // A zero-size box also works: for text 40 wide the offsets are 0, -20 and -40, which starts,
    // centres or ends it at boxMin.
    auto offset = [](Align a, float space, float used) {
        return a == Align::Start ? 0.0f : a == Align::Center ? (space - used) * 0.5f : space - used;
    };
    // Top of the text block, y up: Start = at the box's top.
    float top = o.boxMin.y + o.boxSize.y - offset(o.vertical, o.boxSize.y, blockHeight);
    float baseline = top - _ascent * scale;
    for (const auto& line : lines) {
        float x = o.boxMin.x + offset(o.horizontal, o.boxSize.x, LineWidth(line, scale, o.bold));
        for (char32_t cp : line) {
            const Glyph* g = Find(cp, o.bold);
            if (!g) continue;
            // A glyph with an empty box, such as a space, makes no quad but still advances the
            // pen.
            if (g->max.x > g->min.x && g->max.y > g->min.y) {
                Quad q;
                q.min = {x + g->min.x * scale, baseline + g->min.y * scale};
                q.max = {x + g->max.x * scale, baseline + g->max.y * scale};
                // v grows downwards and y upwards, so the quad's lower corner takes the larger v.
                q.uvMin = {g->uv0.x, g->uv1.y};
                q.uvMax = {g->uv1.x, g->uv0.y};
                out.push_back(q);
            }
            x += g->advance * scale;
        }
        baseline -= lineHeight;
    }
}

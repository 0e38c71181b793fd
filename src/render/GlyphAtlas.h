#pragma once
// One baked glyph atlas of a TrueType font (stb_truetype) and the text layout on top of it. CPU only: the
// renderer uploads pixels() as a one-channel texture. Layout works in "text units" where fontSize is the
// line's em height; y grows upwards, so the same quads serve the UI (pixels) and world labels (units).
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GlyphAtlas {
public:
    struct Glyph {
        char32_t codepoint = 0;
        Vector2 uv0{0.0f}, uv1{0.0f}; // top-left and bottom-right in the atlas (v grows downwards)
        Vector2 min{0.0f}, max{0.0f}; // box relative to the pen on the baseline, y up, in baked pixels
        float advance = 0.0f;         // in baked pixels
    };
    struct Quad {
        Vector2 min, max;     // y up
        Vector2 uvMin, uvMax; // uv of min and max corners
    };
    enum class Align { Start, Center, End }; // horizontal: left/center/right; vertical: top/middle/bottom

    struct LayoutOptions {
        float fontSize = 32.0f;
        // The box the text is placed in (min corner, size); a zero size anchors the text at min.
        Vector2 boxMin{0.0f};
        Vector2 boxSize{0.0f};
        Align horizontal = Align::Start;
        Align vertical = Align::Start;
        bool wrap = false;        // break lines at spaces to fit boxSize.x
        bool bold = false;        // the bold face, when one was loaded
        float lineSpacing = 1.0f; // multiplies the font's own line height
        float lineHeight = 0.0f;  // baseline to baseline; when positive it replaces the font's line height
    };

    // Bakes the printable ASCII and Latin-1 ranges and common punctuation of the font at bakeHeight pixels,
    // and of a bold face when boldFontPath is given (the atlas is then atlasSize x 2 * atlasSize).
    bool Load(const std::string& fontPath, float bakeHeight, int atlasSize, std::string& error,
              const std::string& boldFontPath = "");
    bool loaded() const { return !_faces[0].glyphs.empty(); }
    bool hasBold() const { return !_faces[1].glyphs.empty(); }

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    float bakeHeight() const { return _bakeHeight; }

    // The glyph of a code point, or the fallback '?' (nullptr only when nothing is loaded). Without a bold
    // face, bold asks give the regular glyphs.
    const Glyph* Find(char32_t codepoint, bool bold = false) const;
    // Distance between baselines at fontSize.
    float LineHeight(float fontSize) const;
    // Width of the widest line and the height of all lines at fontSize.
    Vector2 Measure(std::string_view utf8, float fontSize, float maxWidth = 0.0f, bool bold = false) const;
    // Appends one quad per visible glyph.
    void Layout(std::string_view utf8, const LayoutOptions& options, std::vector<Quad>& out) const;

    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Face {
        std::vector<Glyph> glyphs; // sorted by code point
        int fallback = -1;
    };
    std::vector<std::u32string> BreakLines(const std::u32string& text, float scale, float maxWidth,
                                           bool bold) const;
    float LineWidth(const std::u32string& line, float scale, bool bold) const;

    int _width = 0;
    int _height = 0;
    float _bakeHeight = 0.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f; // baked pixels
    std::vector<uint8_t> _pixels;
    Face _faces[2]; // regular, bold
};

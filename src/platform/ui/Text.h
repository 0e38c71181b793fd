#pragma once
// A text label in a rect. The renderer lays the glyphs out (one font for the whole game): lines break
// at '\n' and, when wrapping, at spaces before the rect's width; each line is fontSize × lineSpacing
// canvas units high; the block is placed in the rect by alignment. The label draws in color() × tint().
// Text fills no vertices of its own (mesh() is empty): its look is the renderer's business.
#include "platform/ui/Graphic.h"

#include <string>

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    enum class FontStyle { Normal, Bold };

    Text();
    Text(const Text& other) = default;

    const std::string& text() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    // Glyph height in canvas units; values below 1 read as 1.
    int fontSize() const { return _fontSize; }
    void SetFontSize(int value) { _fontSize = value < 1 ? 1 : value; }
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style) { _fontStyle = style; }
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment value) { _alignment = value; }
    // Line height as a multiple of fontSize.
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float value) { _lineSpacing = value; }
    // Break lines at the rect's width (otherwise lines run past it).
    bool wrap() const { return _wrap; }
    void SetWrap(bool value) { _wrap = value; }

    // 0 (left/bottom) .. 1 (right/top) placement of the text block for the alignment.
    Vector2 alignmentPivot() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::string _text;
    int _fontSize = 40;
    FontStyle _fontStyle = FontStyle::Normal;
    Alignment _alignment = Alignment::UpperLeft;
    float _lineSpacing = 1.0f;
    bool _wrap = true;
};

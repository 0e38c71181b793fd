#pragma once
// A text label in the world (numbers above runners, obstacles and gates). The text lies in the object's
// local xy plane, read from -z (facing the camera behind it), lines separated by '\n'.
// Size: one line is lineHeight() = characterSize * fontSize / 10 world units tall (fontSize 0 counts as
// 10), so the defaults give lines 1 unit tall; lines are lineSpacing line heights apart.
// anchor() says which point of the text block sits at the object's origin; alignment() lines up the lines
// within the block.
#include "platform/Math.h"
#include "platform/graphics/Renderer.h"

#include <string>

class TextMesh final : public Renderer {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Alignment { Left, Center, Right };

    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 0 ? 0 : size; }
    float characterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    Anchor anchor() const { return _anchor; }
    void SetAnchor(Anchor anchor) { _anchor = anchor; }
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    // Multiplies the material colour (white text when there is no material).
    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    float lineHeight() const;
    int lineCount() const;
    // Offset from the origin to the text block's lower-left corner, for a block of the given size.
    Vector2 AnchorOffset(const Vector2& blockSize) const;
    // A box estimated with an average glyph width of 0.6 line heights; the renderer measures exactly.
    Bounds localBounds() const override;

private:
    std::string _text;
    int _fontSize = 0;
    float _characterSize = 1.0f;
    float _lineSpacing = 1.0f;
    Anchor _anchor = Anchor::MiddleCenter;
    Alignment _alignment = Alignment::Center;
    Color _color = Color::White();
};

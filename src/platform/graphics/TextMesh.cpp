/*
 * Estimates a text block's size from its lines and places the block around the origin by its
 * anchor.
 */
#include "platform/graphics/TextMesh.h"

#include <algorithm>

namespace {
constexpr float AverageGlyphWidth = 0.6f; // in line heights, for the bounds estimate
} // namespace

float TextMesh::lineHeight() const {
    return _characterSize * static_cast<float>(_fontSize == 0 ? 10 : _fontSize) / 10.0f;
}

// A trailing newline counts as one more, empty line.
int TextMesh::lineCount() const {
    if (_text.empty()) return 0;
    return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

// Relies on the enum running row by row, three anchors to a row. MiddleCenter is index 4, so
// column 1 and row 1 put a 4 x 1 block's corner at (-2, -0.5).
Vector2 TextMesh::AnchorOffset(const Vector2& blockSize) const {
    int index = static_cast<int>(_anchor);
    int column = index % 3; // left, centre, right
    int row = index / 3;    // upper, middle, lower
    return {-blockSize.x * 0.5f * static_cast<float>(column),
            -blockSize.y * 0.5f * static_cast<float>(2 - row)};
}

Bounds TextMesh::localBounds() const {
    int lines = lineCount();
    if (lines == 0) return Bounds();
    size_t longest = 0, run = 0;
    for (char c : _text) {
        // UTF-8 continuation bytes do not start a glyph.
        if (c == '\n') {
            longest = std::max(longest, run);
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            run++;
        }
    }
    // The last line has no newline to close it, so its run is counted here.
    longest = std::max(longest, run);
    float h = lineHeight();
    Vector2 size(static_cast<float>(longest) * AverageGlyphWidth * h,
                 h + static_cast<float>(lines - 1) * h * _lineSpacing);
    Vector2 lowerLeft = AnchorOffset(size);
    return Bounds(Vector3(lowerLeft + size * 0.5f, 0.0f), Vector3(size, 0.0f));
}

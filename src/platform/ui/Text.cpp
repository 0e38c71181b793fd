/*
 * Gives labels a dark grey default and maps alignment to a placement point.
 */
#include "platform/ui/Text.h"

Text::Text() {
    SetColor({0.2f, 0.2f, 0.2f, 1.0f});
}

Vector2 Text::alignmentPivot() const {
    // Relies on the enum's row-by-row order: LowerCenter is 7, giving {0.5, 0}.
    int index = static_cast<int>(_alignment);
    int column = index % 3, row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
}

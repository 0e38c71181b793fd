#pragma once
// Kept on every stack piece: the two shaping tweens (thickness, growth) of the piece's last reshaping and
// the frame they were made in, so a reshaping later in the same frame retargets them instead of looking
// them up or stacking more tweens on the same weights.
#include "platform/Component.h"
#include "platform/tween/Tween.h"

#include <cstdint>

class StackShell final : public Component {
public:
    Tween Thickness;
    Tween Growth;
    uint64_t ShapedInFrame = ~0ull;
};

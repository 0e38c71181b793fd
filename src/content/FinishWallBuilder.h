#pragma once
// The finish wall at the end of a course, with the end-game strip's templates (floor tile with its
// multiplier labels, obstacle slot hanging on a rope, cash pile, record sign, jump pad) and the
// distance-record sign along the course.
#include "platform/Math.h"

#include <vector>

class GameObject;

namespace FinishWallBuilder {
inline constexpr float StripWidth = 7.0f;

// Templates (inactive, outside every scene), made once per process.
// A 13-unit floor tile (drawn; the strip's floor box lies under all tiles): a finish-ground trigger at
// its start and two lying labels.
GameObject* FloorTile();
// A slot: two posts and the obstacle between them: a coloured panel with its number, hanging from a
// rope pinned to the posts, with the rope's solver, updater and cutter (markers above the rope) and a
// burst effect.
GameObject* ObstacleSlot();
// Three bundles of banknote bodies side by side (children 0, 1, 2) behind a trigger across the strip.
GameObject* CashPile();

// The colours of the obstacle groups, one per cash pile passed.
const std::vector<Color>& ObstacleColors();

// The finish wall across the road at z, facing the runner, with the strip behind it, the end-game
// record sign and the jump pad. runner (optional) carries the point the jump pad drops in front of.
GameObject* AddFinishWall(float z, GameObject* runner = nullptr);
// The distance-record sign beside the road; it finds the runner itself.
GameObject* AddHighScoreSign();
} // namespace FinishWallBuilder

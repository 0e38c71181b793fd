#pragma once
// The skill canvas of a level scene: the offer pop-up, the end-game skill panel and the end-game upgrade
// panel, each in its own hidden group below one SkillCanvasManager.
class GameObject;

namespace SkillCanvasBuilder {
// Sorting order of the canvas: above the HUD, below an ad.
inline constexpr int SortingOrder = 100;
// Adds the canvas to the scene being built; returns its root (which holds the SkillCanvasManager).
GameObject* Build();
} // namespace SkillCanvasBuilder

#pragma once
// The in-game HUD canvas of a level scene: level number and money at the top, the tap-to-start hint and
// the two upgrade buttons while the runner waits, the privacy button and the vibration toggle, and the
// hidden banner strip at the bottom, all below one InGameUIManager.
class GameObject;

namespace HudCanvasBuilder {
// Below the level-end screen and the offers.
inline constexpr int SortingOrder = 10;
// Adds the canvas to the scene being built; returns its root (which holds the InGameUIManager).
GameObject* Build();
// The pool of floating income labels beside the runner. They wait out of sight below the road until a
// pickup shows one (the pool writes their text when the level starts).
GameObject* BuildIncomePool();
} // namespace HudCanvasBuilder

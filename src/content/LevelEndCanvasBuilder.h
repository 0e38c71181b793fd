#pragma once
// The level-end canvas of a level scene: the win panel (winnings on the multiplier wheel, claim and
// no-thanks, the gift meter with its free fill, the leaderboard) and the restart panel, revealed by the
// canvas's animator, below one EndGameUIManager. Also the "Gifts" and "Whites" picture folders.
class GameObject;

namespace LevelEndCanvasBuilder {
// Above the HUD, below the offers (the new-pen offer opens over the wheel).
inline constexpr int SortingOrder = 50;
// Registers the "Gifts" folder (one background per gift skin, then one meter picture per skin, in skin
// order) and the "Whites" folder (one silhouette per skin).
void Register();
// Adds the canvas to the scene being built; returns its root (which holds the EndGameUIManager).
GameObject* Build();
} // namespace LevelEndCanvasBuilder

#pragma once
// The drawing demonstrations, each a named scene with a row of buttons to the others and back to the game:
// a drawing pad with its colour-and-width board, a walker whose legs are the last stroke, walls that stay
// until cleared, and strokes that fall as bodies.
namespace DrawingDemoScenes {

inline constexpr const char* PadScene = "Drawing Pad";
inline constexpr const char* WalkerScene = "Walker Demo";
inline constexpr const char* WallsScene = "Walls Demo";
inline constexpr const char* PhysicsScene = "Physics Demo";

// Adds the four scenes to the scene manager.
void Register();

} // namespace DrawingDemoScenes

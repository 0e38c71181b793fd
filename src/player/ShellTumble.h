#pragma once
// Sends a shell knocked off the stack tumbling away: it hops off to one side and somersaults once
// backwards on the way down, coming to rest lying flat (world angles (-90, 0, 0)) at restY. Game-time
// tweens on the shell itself, so a shell destroyed mid-tumble just ends it.
#include "platform/Math.h"

class Transform;

namespace ShellTumble {
inline constexpr float Seconds = 0.6f;
inline constexpr float HopHeight = 1.2f;

// side is -1 (left) or +1 (right); the shell lands sideways by sideDistance.
void Start(Transform* shell, float side, float restY, float sideDistance = 1.2f);

// Alternates sides down the shells knocked off by one hit (index from the top).
inline float SideFor(int index) {
    return index % 2 == 0 ? 1.0f : -1.0f;
}
} // namespace ShellTumble

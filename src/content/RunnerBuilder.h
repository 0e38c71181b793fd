#pragma once
// Builds the runner (the pen with its stack, pen tips, trails, particles and trigger volumes) into the
// scene being built.
#include "platform/Math.h"

class GameObject;

namespace RunnerBuilder {
// The number of gift pen tips under the skin holder; one per "PenTipMats" material.
inline constexpr int GiftSkinCount = 5;

GameObject* Build(const Vector3& position);
} // namespace RunnerBuilder

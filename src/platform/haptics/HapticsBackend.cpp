/*
 * Maps each pulse kind to fixed motor strengths and a duration in seconds; a value outside the
 * enum gives zero strength for zero seconds.
 */
#include "platform/haptics/HapticsBackend.h"

HapticsBackend::Rumble HapticsBackend::RumbleFor(Haptics::Kind kind) {
    switch (kind) {
    case Haptics::Kind::LightImpact:
        return {0.0f, 0.35f, 0.04f};
    case Haptics::Kind::MediumImpact:
        return {0.3f, 0.6f, 0.06f};
    case Haptics::Kind::HeavyImpact:
        return {0.9f, 0.9f, 0.09f};
    case Haptics::Kind::SoftImpact:
        return {0.4f, 0.1f, 0.08f};
    case Haptics::Kind::Failure:
        return {0.8f, 0.3f, 0.25f};
    }
    return {0.0f, 0.0f, 0.0f};
}

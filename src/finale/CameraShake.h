#pragma once
// Shakes the view for a moment when the runner is hit. On the camera object beside its CameraBrain: the
// brain rewrites the camera's pose every frame, so the shake is an offset the brain adds on top
// (CameraBrain::SetShakeOffset), driven by a game-time tween and back at exactly zero when it ends.
#include "finale/HitWatch.h"
#include "platform/Component.h"
#include "platform/Math.h"

class CameraShake : public Behaviour {
public:
    static constexpr float Amplitude = 0.22f; // world units at the start of the shake
    static constexpr float Seconds = 0.3f;

    // Starts a shake now (a running one starts over).
    void Shake();
    bool shaking() const { return _shaking; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(float f);
    HitWatch _hits;
    bool _shaking = false;
};

#pragma once
// Turns a horizontal finger drag into a smoothed sideways factor: the drag per frame in reference-screen
// pixels (the game's 1080-pixel-wide reference screen, so the same fraction of any screen gives the same
// swerve), positive to the right, eased towards the latest drag (and towards 0 when the finger is up) by
// dt · 10 per frame.
#include "platform/Component.h"

class SwerveInputSystem : public Behaviour {
public:
    // The width the swerve tuning is made for: the canvases' reference width.
    static constexpr float ReferenceScreenWidth = 1080.0f;

    float MoveFactorX() const { return _moveFactorX; }

    // Reference-screen pixels for a distance in pixels of the current screen, and back.
    static float ToReferencePixels(float screenPixels);
    static float ToScreenPixels(float referencePixels);

protected:
    void Update() override;

private:
    float _lastFrameFingerPositionX = 0.0f;
    float _moveFactorX = 0.0f;
};

#pragma once
// Turns a horizontal finger drag into a smoothed sideways factor: pixels of drag per frame, positive to
// the right, eased towards the latest drag (and towards 0 when the finger is up) by dt · 10 per frame.
#include "platform/Component.h"

class SwerveInputSystem : public Behaviour {
public:
    float MoveFactorX() const { return _moveFactorX; }

protected:
    void Update() override;

private:
    float _lastFrameFingerPositionX = 0.0f;
    float _moveFactorX = 0.0f;
};

#pragma once
// Turns its object about the world's vertical axis at a steady rate (coins).
#include "platform/Component.h"

class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90.0f;

protected:
    void Update() override;
};

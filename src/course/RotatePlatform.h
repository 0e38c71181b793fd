#pragma once
// A platform that turns about the vertical axis for ever, 60 degrees every 3 s.
#include "platform/Component.h"

class RotatePlatform : public Behaviour {
protected:
    void Start() override;
};

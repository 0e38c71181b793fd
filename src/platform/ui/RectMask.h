#pragma once
// Clips the graphics below it to its own rect (screen-aligned bounds of its world corners): the
// renderer scissors them and pointer hits outside it do not count. Masks nest by intersection.
#include "platform/Component.h"

class RectMask final : public Behaviour {
public:
    RectMask() = default;
    RectMask(const RectMask& other) = default;

protected:
    void Awake() override;
};

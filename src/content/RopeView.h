#pragma once
// Draws the Rope on the same object as camera-facing lines, one per strand, through the LineRenderers
// on this object's children (a strand beyond the last line is not drawn; unused lines are emptied).
// The lines follow the rope after every frame's physics and Update; a frozen rope that has not moved
// since it was last drawn is not read again, and nothing is read while nothing draws the frames (headless).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Rope;

class RopeView : public Behaviour {
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Rope> _rope;
    bool _drawnFrozen = false;
    int _drawnLinks = -1;
    Vector3 _drawnAt{0.0f};
};

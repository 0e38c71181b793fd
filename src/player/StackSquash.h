#pragma once
// Squashes the runner's body when pieces join it: the body flattens and widens, springs back past its
// shape once and settles exactly at its resting scale. On the runner (beside its PlayerController, whose
// count it watches); one squash at a time, so a group joining piece by piece gives one squash, not a
// stutter. Game-time tweens on this component.
#include "platform/Component.h"
#include "platform/Object.h"

class Transform;

class StackSquash : public Behaviour {
public:
    // The transform that squashes (the runner's body: it carries the pen and the stack).
    Ref<Transform> body;

    static constexpr float Depth = 0.2f;  // share of its height the body loses at the deepest point
    static constexpr float Widen = 0.12f; // share of its width it gains then
    static constexpr float Seconds = 0.32f;

    bool squashing() const { return _squashing; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(float f);
    int _last = -1;
    bool _squashing = false;
};

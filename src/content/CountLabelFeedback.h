#pragma once
// Makes a count label answer its count: it pops (a quick scale punch) when the count rises and shakes
// sideways when it falls. Runs on the runtime's tweens (game time); the label's resting scale and place
// come back exactly when each punch ends, and a new change cuts the last punch short at its rest first.
#include "platform/Component.h"

#include <functional>

class CountLabelFeedback : public Behaviour {
public:
    // Where the count is read each frame (the runner's PlayerLevel).
    std::function<int()> count;

    static constexpr float PopScale = 0.35f;
    static constexpr float PopSeconds = 0.25f;
    static constexpr float ShakeDistance = 0.35f;
    static constexpr float ShakeSeconds = 0.4f;

protected:
    void LateUpdate() override;

private:
    int _last = -1;
};

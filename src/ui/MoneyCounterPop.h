#pragma once
// The money counter's coin pops whenever the player's money grows (a pickup on the course, a claim), so a
// glance at the HUD shows money coming in. It watches the record's money once a frame rather than any one
// event, so every source of money counts; spending does not pop it.
#include "platform/Component.h"

class MoneyCounterPop : public Behaviour {
public:
    MoneyCounterPop() = default;
    MoneyCounterPop(const MoneyCounterPop& other) = default;

    static constexpr float PopScale = 0.3f;
    static constexpr float PopSeconds = 0.3f;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    float _last = 0.0f;
};

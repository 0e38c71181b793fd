#pragma once
// Confetti when the level is won: two cannons beside the runner fire bursts of coloured paper (one
// particle system per colour, square flakes) that rise, spread and flutter down. One per level scene;
// the particles have their own fixed seeds, so they draw nothing from the game's random numbers.
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

class WinConfetti : public Behaviour {
public:
    static constexpr int FlakesPerColour = 28;

    // Fires the cannons at position (the runner's feet); returns the cannons' holder, named "Confetti".
    static GameObject* Fire(const Vector3& position);

    static const EventBinding<WinConfetti> _busBindings[];

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Won();
    bool _fired = false;
};

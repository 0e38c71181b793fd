#pragma once
// Floating income labels beside the runner: a fixed pool of label objects placed in the scene, shown in
// turn for 0.75 s each time money changes, so a burst of pickups creates no objects. The labels read the
// income of one pickup ("7.0$"), written when the level starts.
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

class GameObject;
class Transform;

class ParticlePool : public Behaviour {
public:
    ParticlePool() = default;
    ParticlePool(const ParticlePool& other) = default;

    // Writes the record's income on every label of the pool (the first text on each object or its active
    // descendants), one decimal and "$".
    void SetInComeAmount();
    // Shows the front label one unit right of and half a unit above the runner, and puts it back at the end
    // of the pool, hidden, 0.75 s later. An empty pool shows nothing.
    void ShowIncome();

    // The label objects, front first; set in the scene. Each stands active until it is first shown.
    std::vector<Ref<GameObject>> _incomeParticles;

    float incomeAmount() const { return _incomeAmount; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static const EventBinding<ParticlePool> _busBindings[];

    float _incomeAmount = 0.0f;
    Ref<Transform> _incomePos;
};

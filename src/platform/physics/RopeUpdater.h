#pragma once
// Drives a RopeSolver: while both are enabled the solver's ropes take part in every fixed physics step
// (Time::FixedDeltaTime on scaled time). The solver is the one given, or else the first found on this
// object, its parents, then its children when the updater wakes.
#include "platform/Component.h"

class RopeSolver;

class RopeUpdater final : public Behaviour {
public:
    RopeUpdater() = default;
    RopeUpdater(const RopeUpdater& other);

    RopeSolver* solver() const;
    void SetSolver(RopeSolver* solver);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Drive();
    void Release();

    Ref<RopeSolver> _solver;
    Ref<RopeSolver> _driving; // the solver this updater counts itself on while enabled
};

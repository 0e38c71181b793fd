/*
 * Counts itself as a driver on one solver while enabled, with _driving recording which solver was
 * counted so that the same one is released.
 */
#include "platform/physics/RopeUpdater.h"

#include "platform/GameObject.h"
#include "platform/physics/RopeSolver.h"

RopeUpdater::RopeUpdater(const RopeUpdater& other) : Behaviour(other), _solver(other._solver) {}

RopeSolver* RopeUpdater::solver() const {
    return _solver.Get();
}

void RopeUpdater::SetSolver(RopeSolver* solver) {
    bool driving = static_cast<bool>(_driving);
    // Released before the swap, so the old solver loses its driver before the new one gains it.
    Release();
    _solver = solver;
    if (driving || isActiveAndEnabled()) Drive();
}

void RopeUpdater::Awake() {
    if (_solver) return;
    _solver = GetComponentInParent<RopeSolver>();
    if (!_solver) _solver = GetComponentInChildren<RopeSolver>(true);
}

void RopeUpdater::OnEnable() {
    Drive();
}
void RopeUpdater::OnDisable() {
    Release();
}

void RopeUpdater::Drive() {
    // An updater already counted must not add itself twice.
    if (_driving || !isActiveAndEnabled()) return;
    if (RopeSolver* s = _solver.Get()) {
        _driving = s;
        s->AddDriver();
    }
}

void RopeUpdater::Release() {
    if (RopeSolver* s = _driving.Get()) s->RemoveDriver();
    _driving = nullptr;
}

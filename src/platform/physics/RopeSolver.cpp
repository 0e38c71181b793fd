/*
 * Keeps a list of ropes, passes them its settings and tells them to refresh whenever its enabled
 * state or its driver count changes. Ropes enter through Join and go through Leave, while
 * RopeUpdater raises and lowers the driver count. simulating combines both conditions, which is
 * why either change ends in Refresh.
 */
#include "platform/physics/RopeSolver.h"

#include "platform/GameObject.h"
#include "platform/physics/Rope.h"

#include <algorithm>

// The copy starts with no ropes and no drivers; copying the list would put one rope in two groups.
RopeSolver::RopeSolver(const RopeSolver& other)
    : Behaviour(other), _damping(other._damping), _iterations(other._iterations) {}

void RopeSolver::SetDamping(float value) {
    _damping = std::clamp(value, 0.0f, 1.0f);
}
void RopeSolver::SetIterations(int value) {
    _iterations = std::max(1, value);
}

void RopeSolver::ApplySettings() {
    for (Rope* rope : ropes())
        rope->ApplySolverSettings();
}

bool RopeSolver::simulating() const {
    return isActiveAndEnabled() && _drivers > 0;
}

std::vector<Rope*> RopeSolver::ropes() const {
    std::vector<Rope*> out;
    for (const Ref<Rope>& r : _ropes)
        if (Rope* rope = r.Get()) out.push_back(rope);
    return out;
}

void RopeSolver::OnEnable() {
    // Ropes that woke before this solver existed join it now.
    for (Rope* rope : GetComponentsInChildren<Rope>())
        if (!rope->_solver && rope->isActiveAndEnabled() &&
            rope->GetComponentInParent<RopeSolver>() == this) {
            rope->_solver = this;
            Join(*rope);
        }
    Refresh();
}
void RopeSolver::OnDisable() {
    Refresh();
}

void RopeSolver::Join(Rope& rope) {
    // A second Join neither duplicates the entry nor hands the settings over again.
    for (const Ref<Rope>& r : _ropes)
        if (r.Get() == &rope) return;
    _ropes.emplace_back(&rope);
    rope.ApplySolverSettings();
}

void RopeSolver::Leave(Rope& rope) {
    // Entries whose rope is gone are swept out in the same pass.
    _ropes.erase(std::remove_if(_ropes.begin(), _ropes.end(),
                                [&](const Ref<Rope>& r) { return !r.Get() || r.Get() == &rope; }),
                 _ropes.end());
}

void RopeSolver::AddDriver() {
    _drivers++;
    Refresh();
}

void RopeSolver::RemoveDriver() {
    _drivers = std::max(0, _drivers - 1);
    Refresh();
}

void RopeSolver::Refresh() {
    for (Rope* rope : ropes())
        rope->Refresh();
}

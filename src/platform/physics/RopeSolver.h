#pragma once
// Owns a group of ropes: every Rope whose nearest RopeSolver (on its object or above) is this one. The
// group simulates only while this solver is enabled on an active object and an enabled RopeUpdater
// drives it; otherwise its ropes hang frozen, moving rigidly with their objects and simulating nothing.
#include "platform/Component.h"

#include <vector>

class Rope;
class RopeUpdater;

class RopeSolver final : public Behaviour {
public:
    RopeSolver() = default;
    RopeSolver(const RopeSolver& other);

    // Share of node velocity lost per step, 0 (none) to 1 (all). Takes effect on ApplySettings.
    float damping() const { return _damping; }
    void SetDamping(float value);
    // Constraint passes per step; more keeps ropes from stretching. Takes effect on ApplySettings.
    int iterations() const { return _iterations; }
    void SetIterations(int value);
    // Hands the current settings to every rope of the group.
    void ApplySettings();

    bool simulating() const;
    std::vector<Rope*> ropes() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rope;
    friend class RopeUpdater;
    void Join(Rope& rope);
    void Leave(Rope& rope);
    void AddDriver();
    void RemoveDriver();
    void Refresh();

    float _damping = 0.0f;
    int _iterations = 8;
    std::vector<Ref<Rope>> _ropes;
    int _drivers = 0;
};

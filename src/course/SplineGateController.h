#pragma once
// A gate that shows a price in stack pieces. A runner carrying at least that many passes onto the spline
// path above the gate (passing costs nothing); one carrying fewer crashes into the door and is thrown
// back. Every contact is judged again.
#include "core/GameLayers.h"
#include "course/CourseElement.h"
#include "platform/Object.h"

class PlayerController;
class SplineComputer;
class SpriteRenderer;
class TextMesh;

class SplineGateController : public CourseElement {
public:
    // Any kind but Money lets the runner keep swerving on the path.
    enum class GateTypes { Money = 0, Bonus = 1, Challange = 2, Booster = 3 };

    float _cost = 0.0f;
    Ref<TextMesh> _costText;
    Ref<SpriteRenderer> _moneySprite;
    GateTypes _gateType = GateTypes::Money;

    SplineGateController() : CourseElement(Kind::Gate) {}
    SplineGateController(const SplineGateController&) = default;

    // The door flashes red, the money icon flashes and the gate shakes.
    void CarCrashDoor();
    SplineComputer* splinePath() const;

protected:
    void Start() override;
    void Update() override;
    void OnContact(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    Ref<PlayerController> _playerController;
    Ref<SplineComputer> _splineComputer;
};

#pragma once
// The runner's looks apart from the stack: which pen tip shows (default, gift skin or the knife), the
// colour of the pen trail and pen tip, the main trail, the side particles on spline paths, and the
// choice of the next gift skin.
#include "core/GameEvent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "player/CustomGradient.h"

#include <functional>

class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class Transform;

class PlayerVfxController : public Behaviour {
public:
    // Scene-set parts.
    Ref<ParticleSystem> _rightRoofParticle;
    Ref<ParticleSystem> _leftRoofParticle;
    Ref<TrailRenderer> _trailRenderer;
    Ref<TrailRenderer> _penTrail;
    CustomGradient _myGradient;
    Ref<Transform> _skinHolder;
    Ref<GameObject> _defaultPenTip;
    Ref<MeshRenderer> _defaultMesh;
    Ref<Transform> _knifePenTip;

    void ChangeTrailColor(const Color& targetColor);
    // Shows the side particles at ±xPos and stops the main trail.
    void SetParticlePositions(float xPos);
    void EndRoof();
    // Sets the main trail's emitting flag.
    void DisableTrail(bool status);
    // Moves the next gift to the next skin not yet equipped.
    void SetGiftIndex();
    // Swaps the pen tip for the knife; callback(true) when the knife has landed.
    void UseKnife(std::function<void(bool)> callback);
    void CloseKnife();

    GameObject* currentPenTip() const { return _currentPenTip.Get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The bus events this component hears while enabled.
    static const EventBinding<PlayerVfxController> _busBindings[];
    Ref<GameObject> _currentPenTip;
};

#pragma once
// An enemy runner: a pen with its own stack and a count label. It shows green when the runner's count is
// at least its own (a tie goes to the runner), its start colour with a red label otherwise; walks along
// +z at 2 units per second while the runner runs within 40 units of it (starting its spline path, if it
// has one, the first time); and fights the runner on contact. A runner that wins takes over all its
// pieces and knocks its pen tip off; one that loses pays two pieces, bounces back (with at least two
// pieces) and may meet it again 0.2 s later.
#include "core/GameLayers.h"
#include "course/CourseElement.h"
#include "platform/Math.h"
#include "platform/Object.h"

class CapsuleCollider;
class MeshRenderer;
class PlayerController;
class SkinnedMeshRenderer;
class TextMesh;
class Transform;

class EnemyController : public CourseElement {
public:
    // The enemy's count: shown on its label and compared with the runner's.
    int EnemyLevel = 10;
    Ref<Transform> _stackHolder;
    // The piece template (outside the scene).
    Ref<Transform> _stackSpawnTransform;
    // Holder of the body; raised as the pen tip grows.
    Ref<Transform> _meshHolder;
    // Carries a kinematic body (until the defeat) and a mesh collider.
    Ref<SkinnedMeshRenderer> _penTipSkin;

    EnemyController() : CourseElement(Kind::Enemy) {}
    EnemyController(const EnemyController&) = default;

    bool isDead() const { return _isDead; }
    bool isHit() const { return _isHit; }
    // Pieces built: EnemyLevel clamped to [0, the visible-stack cap].
    int fakeLevel() const { return _fakeLevel; }

protected:
    void Start() override;
    void Update() override;
    void OnContact(Collider& other) override;

private:
    void BuildStack();
    void ShapeStack();
    void Defeat(PlayerController& player);

    static constexpr int _playerLayer = GameLayers::Player;
    static constexpr int _rigLayer = GameLayers::RunnerRig;
    static constexpr int _rigFinishLayer = GameLayers::StripRig;
    static constexpr int _knockedTipLayer = GameLayers::FlungEnemyPenTip;
    static constexpr float _wakeDistance = 40.0f;
    static constexpr float _walkSpeed = 2.0f;

    Ref<TextMesh> _stackText;
    Ref<CapsuleCollider> _capsuleCollider;
    Ref<MeshRenderer> _mainMeshRenderer;
    Color _startColor = Color::White();
    Ref<PlayerController> _playerController;
    Ref<Transform> _playerTransform;
    int _fakeLevel = 0;
    bool _isDead = false;
    bool _isHit = false;
    bool _isSplineFollowStart = false;
};

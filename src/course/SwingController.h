#pragma once
// A swing that picks the runner up, carries it 28 units forward while the player tilts it by dragging
// (never beyond 30 degrees either way), and drops it back on the road 5 units beyond where the ride
// ended, at the height it arrived at. It takes the runner once. A ride that ends once the level is lost
// or won leaves everything as it is.
#include "core/GameLayers.h"
#include "course/CourseElement.h"
#include "platform/Object.h"

class PlayerController;
class PlayerVfxController;
class SkinnedMeshRenderer;
class SwerveInputSystem;
class Transform;

class SwingController : public CourseElement {
public:
    // The seat whose growth weight is matched to the runner's top shell.
    Ref<SkinnedMeshRenderer> _swingSkinMesh;

    SwingController() : CourseElement(Kind::Swing) {}
    SwingController(const SwingController&) = default;

    bool isHit() const { return _isHit; }
    float playerCachedY() const { return _playerCachedY; }

protected:
    void Update() override;
    void OnContact(Collider& other) override;

private:
    void Ride();
    void Release();

    static constexpr int _playerLayer = GameLayers::Player;
    static constexpr float _maxTilt = 30.0f;
    bool _isHit = false;
    float _playerCachedY = 0.0f;
    Ref<SwerveInputSystem> _swerveInputSystem;
    Ref<PlayerController> _playerController;
    Ref<PlayerVfxController> _playerVfxController;
};

#pragma once
// A damaging obstacle: stands still or moves in one of its patterns, and takes pieces off the runner's
// stack on its first contact. A bumper obstacle also throws the runner into a hop and does not fade.
#include "core/GameLayers.h"
#include "course/CourseElement.h"
#include "platform/Routine.h"

class ObstacleController : public CourseElement {
public:
    enum class ObstacleType {
        Stay = 0,
        MoveHorizontal = 1,
        Vertical = 2,
        GroundToUp = 3,
        AxObstacle = 4,
        RotateLab = 5
    };

    ObstacleType _obstacleType = ObstacleType::Stay;
    // Seconds before the movement starts; the periodic moves wait it out a second time.
    float _moveStartDelay = 0.0f;
    bool _isBumper = false;
    int _givenDamageAmount = 1;

    ObstacleController() : CourseElement(Kind::Obstacle) {}
    ObstacleController(const ObstacleController&) = default;

    // The periodic moves: to _startYPos and back, at 2 and 1.65 units per second.
    void UpnDown();
    void GroundToUp();

    bool isHit() const { return _isHit; }
    float startYPos() const { return _startYPos; }

protected:
    void Start() override;
    void OnContact(Collider& other) override;

private:
    Routine StartMoving();
    void StartGroundToUp();

    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
    float _startYPos = 0.0f;
};

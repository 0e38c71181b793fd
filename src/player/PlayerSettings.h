#pragma once
// The runner's swerve tuning, authored with the level content.
class PlayerSettings {
public:
    PlayerSettings() = default;
    PlayerSettings(float speed, float swerveSpeed, float maxSwerveAmount, float rotationSpeed)
        : _speed(speed), _swerveSpeed(swerveSpeed), _maxSwerveAmount(maxSwerveAmount), _rotationSpeed(rotationSpeed) {}

    // Not used by the movement: the forward speed comes from remote tuning.
    float MovementSpeed() const { return _speed; }
    // Sideways world units per unit of drag factor (pixels per frame) per second.
    float SwerveSpeed() const { return _swerveSpeed; }
    // Half-width of the road: the largest distance from x = 0.
    float MaxSwerveAmount() const { return _maxSwerveAmount; }
    // How fast the body tilts towards the swerve.
    float RotationSpeed() const { return _rotationSpeed; }

private:
    float _speed = 8.2f;
    float _swerveSpeed = 0.55f;
    float _maxSwerveAmount = 2.75f;
    float _rotationSpeed = 0.35f;
};

#pragma once
// The real camera the renderer draws from: its object's transform is the eye (position and rotation;
// scale is ignored) and it looks along its own +z with +y up, so a world point to the camera's +x
// shows on the right of the screen. The aspect ratio is the screen's (input/Screen.h).
//
// Coordinates: screen points are in pixels with the origin at the bottom-left corner; viewport points
// run from (0, 0) at the bottom-left to (1, 1) at the top-right. In both, z is the distance in front of
// the camera along its forward axis (negative behind it).
//
// Matrices for the renderer: viewMatrix() maps world space into an OpenGL-style eye space (x right,
// y up, looking down −z; the world's left-handed view is turned right-handed by flipping z), and
// projectionMatrix() maps eye space to clip space with depth −1 at the near plane and +1 at the far one.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/camera/Ray.h"

class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    // The first camera tagged "MainCamera" that is enabled on an active object, in creation order.
    static Camera* main();

    // Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view's height in world units (orthographic only).
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
    // Screen width over height.
    float aspect() const;

    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z of the point is its distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // A ray from the near plane through a screen or viewport point (x, y; z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

private:
    // Camera-space offset (x right, y up, z forward) of the viewport point (x, y) at depth z.
    Vector3 ViewportToCamera(const Vector3& viewport) const;

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
};

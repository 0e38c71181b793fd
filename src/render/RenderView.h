#pragma once
// Where the frame is seen from: the camera's pose and lens turned into GL matrices. The world is x right,
// y up, z forward and the view is left-handed: a camera with no rotation looks along +z with +x on the
// right of the screen and +y at the top.
#include "platform/Math.h"

struct RenderView {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    float aspect = 9.0f / 16.0f;   // width / height

    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Matrix4x4 viewProjection{1.0f};

    // Recomputes the matrices from the fields above.
    void Update();
    Vector3 forward() const;
    // Screen position in pixels (origin bottom-left) and, in z, the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world, int width, int height) const;

    // The view used when the scene has no camera: behind and above the origin, looking down the road.
    static RenderView Default(float aspect);
};

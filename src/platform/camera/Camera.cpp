/*
 * Converts between world space, the camera's own axes, and viewport and screen points, and builds
 * the renderer's matrices from the same settings. The point conversions don't use the matrices:
 * they work directly in camera space with z forward, so a change to the projection has to be made
 * in both places. Screen variants only scale by the screen size and pass through the viewport
 * ones. ViewportToCamera is the inverse step that both world points and rays are built on.
 */
#include "platform/camera/Camera.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/input/Screen.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {
// Keeps a division by depth finite for points on the camera's plane, preserving the side.
float SafeDepth(float z) {
    constexpr float tiny = 1e-6f;
    if (std::fabs(z) >= tiny) return z;
    return z < 0.0f ? -tiny : tiny;
}
} // namespace

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

float Camera::aspect() const {
    // A screen without height counts as square, which avoids dividing by zero.
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                                : 1.0f;
}

Matrix4x4 Camera::viewMatrix() const {
    const Transform* t = transform();
    // The inverse of the camera's placement: move the eye to the origin first, then undo the
    // rotation. The conjugate is the inverse only for a unit quaternion.
    Matrix4x4 worldToCamera =
        glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(Matrix4x4(1.0f), -t->position());
    // A point 5 units ahead has z = +5 in camera space and -5 after this flip.
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (_orthographic)
        return glm::ortho(-_orthographicSize * a, _orthographicSize * a, -_orthographicSize,
                          _orthographicSize, _near, _far);
    return glm::perspective(_fieldOfView * Mathf::Deg2Rad, a, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    Vector3 local = glm::conjugate(t->rotation()) * (world - t->position());
    float a = aspect();
    Vector2 ndc;
    if (_orthographic) {
        ndc = {local.x / (_orthographicSize * a), local.y / _orthographicSize};
    } else {
        // The view's half height at depth 1. At 60 degrees it is about 0.577, so a point 10 ahead
        // and 5.77 up lands on the top edge, at viewport y = 1.
        float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
        float z = SafeDepth(local.z);
        ndc = {local.x / (z * tanHalf * a), local.y / (z * tanHalf)};
    }
    // Returns the true depth, not the adjusted one, so the sign still tells whether the point is
    // behind the camera. In perspective, x and y come out mirrored for such points.
    return {0.5f + 0.5f * ndc.x, 0.5f + 0.5f * ndc.y, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ViewportToCamera(const Vector3& viewport) const {
    float a = aspect();
    Vector2 ndc{2.0f * viewport.x - 1.0f, 2.0f * viewport.y - 1.0f};
    if (_orthographic) return {ndc.x * _orthographicSize * a, ndc.y * _orthographicSize, viewport.z};
    float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The offset grows with depth in perspective, while the orthographic one above is the same at
    // every depth.
    return {ndc.x * tanHalf * a * viewport.z, ndc.y * tanHalf * viewport.z, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::width()),
                                 screen.y / static_cast<float>(Screen::height()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform* t = transform();
    Ray ray;
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    // Orthographic rays are all parallel. In perspective the direction goes from the eye through
    // the point at depth 1, and the origin at the near plane lies on that same line.
    ray.direction = _orthographic
                        ? t->forward()
                        : glm::normalize(t->rotation() * ViewportToCamera({viewport.x, viewport.y, 1.0f}));
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(Screen::width()),
                               screen.y / static_cast<float>(Screen::height()), 0.0f});
}

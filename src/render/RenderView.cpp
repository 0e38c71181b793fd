/*
 * Turns a camera's pose and lens into matrices and projects world points with them; Update must
 * run after a field changes, since WorldToScreenPoint reads the stored viewProjection.
 */
#include "render/RenderView.h"

#include "platform/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>

void RenderView::Update() {
    Matrix4x4 pose = glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(rotation);
    // GL looks down -z; our cameras look down +z. The mirror keeps +x on the right of the screen.
    view = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    if (orthographic) {
        float h = orthographicSize;
        projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    } else {
        projection = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
    }
    viewProjection = projection * view;
}

Vector3 RenderView::forward() const {
    return rotation * Vec3::forward;
}

Vector3 RenderView::WorldToScreenPoint(const Vector3& world, int width, int height) const {
    Vector4 clip = viewProjection * Vector4(world, 1.0f);
    // Keeps the division finite for a point in the camera's own plane, where a perspective w is 0.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    Vector3 ndc = Vector3(clip) / w;
    float depth = glm::dot(world - position, forward());
    // Maps -1..1 to pixels: ndc.x = 0 at width 800 gives 400.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(height), depth};
}

RenderView RenderView::Default(float aspect) {
    RenderView v;
    v.position = {0.0f, 8.0f, -10.0f};
    // Looks from (0, 8, -10) to (0, 0, 6), about 27 degrees down.
    v.rotation = Mathf::LookRotation(Vector3(0.0f, 0.0f, 6.0f) - v.position);
    v.aspect = aspect;
    v.Update();
    return v;
}

/*
 * Records each child renderer's z range once in Start, then compares the ranges with the camera's
 * z in every LateUpdate. Stretches added or moved afterwards are not picked up.
 */
#include "content/StretchCulling.h"

#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"

void StretchCulling::Start() {
    _stretches.clear();
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        Bounds b = renderer->bounds();
        _stretches.push_back({renderer, b.center.z - b.extents.z, b.center.z + b.extents.z});
    }
    LateUpdate();
}

void StretchCulling::LateUpdate() {
    if (!_view) {
        Camera* camera = Camera::main();
        if (!camera) return;
        _view = camera->transform();
    }
    const float z = _view->position().z;
    // With the camera at z 100, a stretch shows if it ends at 85 or beyond and begins by 240.
    for (Stretch& s : _stretches)
        if (MeshRenderer* r = s.renderer.Get()) r->SetEnabled(s.z1 >= z - Behind && s.z0 <= z + Ahead);
}

int StretchCulling::shownCount() const {
    int shown = 0;
    for (const Stretch& s : _stretches)
        if (const MeshRenderer* r = s.renderer.Get()) shown += r->enabled();
    return shown;
}

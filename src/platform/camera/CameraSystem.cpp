/*
 * Moves every active virtual camera and then runs every active brain, once per frame, from the
 * late tween call. Cameras go first so that their poses are settled before a brain runs. The order
 * of the camera list also feeds Live(), where it breaks ties in priority.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/Time.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

namespace detail {

CameraSystem& CameraSystem::Instance() {
    // The lambda runs on the first call only, so the engine gets a single registration; the static
    // is a reference to a heap object, so no destructor runs at exit.
    static CameraSystem& system = []() -> CameraSystem& {
        auto* created = new CameraSystem;
        Engine::AddSystem(created, Priority);
        return *created;
    }();
    return system;
}

namespace {
template <class T> void Erase(std::vector<Ref<T>>& list, const T& item) {
    // Matching by id drops every entry for the object, so adding it twice still leaves one.
    ObjectId id = item.id();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.id() == id; }),
               list.end());
}
} // namespace

void CameraSystem::Add(VirtualCamera& camera) {
    Erase(_cameras, camera);
    _cameras.emplace_back(&camera);
}

void CameraSystem::Remove(VirtualCamera& camera) {
    Erase(_cameras, camera);
}

void CameraSystem::Add(CameraBrain& brain) {
    Erase(_brains, brain);
    _brains.emplace_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
    Erase(_brains, brain);
}

VirtualCamera* CameraSystem::Live() const {
    VirtualCamera* live = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        // With priorities 10, 20, 20 in list order the third camera wins, because >= lets a later
        // equal replace an earlier one.
        if (!live || camera->priority() >= live->priority()) live = camera;
    }
    return live;
}

void CameraSystem::OnTweens(bool late) {
    if (!late) return;
    float dt = Time::DeltaTime();
    // No game code runs in here, so neither list changes during the loops.
    for (size_t i = 0; i < _cameras.size(); ++i)
        if (VirtualCamera* camera = _cameras[i].Get(); camera && camera->isActiveAndEnabled())
            camera->UpdatePose(dt);
    for (size_t i = 0; i < _brains.size(); ++i)
        if (CameraBrain* brain = _brains[i].Get(); brain && brain->isActiveAndEnabled())
            brain->UpdateCamera(dt);
}

void CameraSystem::OnReset() {
    _cameras.clear();
    _brains.clear();
}

} // namespace detail

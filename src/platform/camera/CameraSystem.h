#pragma once
// Internal: the frame system that keeps the active virtual cameras and brains and runs them once per
// frame in the late tween phase, after the tween system (which registers at a lower priority), so
// targets moved by Update, LateUpdate and late tweens are framed where they end the frame. Virtual
// cameras are updated first, in activation order, then every brain.
#include "platform/Engine.h"
#include "platform/Object.h"

#include <vector>

class CameraBrain;
class VirtualCamera;

namespace detail {
class CameraSystem final : public FrameSystem {
public:
    static constexpr int Priority = 1000;

    // Registered with the engine on first use; lives until the process ends.
    static CameraSystem& Instance();

    // Adding again moves a camera to the end: it becomes the most recently activated.
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    VirtualCamera* Live() const;

    void OnTweens(bool late) override;
    void OnReset() override;

private:
    CameraSystem() = default;

    std::vector<Ref<VirtualCamera>> _cameras; // activation order, oldest first
    std::vector<Ref<CameraBrain>> _brains;
};
} // namespace detail

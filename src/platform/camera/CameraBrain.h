#pragma once
// Sits on the real camera's object and shows the live VirtualCamera (see VirtualCamera::Live) by writing
// its pose to this object's transform once per frame, after every Update, LateUpdate and late tween (the
// camera system's late tween phase), so the renderer draws the final pose of the frame.
//
// When the live camera changes, the brain blends position (linear) and rotation (spherical) from the
// outgoing pose to the incoming camera over the switch's blend: the default blend (ease in-out over 2 s)
// or a custom one for that pair. The blend starts at weight 0 in the frame the brain sees the switch and
// advances by scaled frame time. While the outgoing camera stays active its pose keeps moving during the
// blend; once it is off, the blend starts from its last pose. A switch during a blend starts the new
// blend from the pose shown at that moment. The first camera a brain shows is a cut.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/camera/VirtualCamera.h"

#include <string>
#include <vector>

namespace detail {
class CameraSystem;
}

class CameraBrain : public Behaviour {
public:
    struct Blend {
        enum class Style { Cut, Linear, EaseInOut, EaseIn, EaseOut };
        Style style = Style::EaseInOut;
        float time = 2.0f; // seconds; 0 or less is a cut

        // Weight of the incoming camera at progress (elapsed / time, clamped to [0, 1]).
        float Weight(float progress) const;
    };

    CameraBrain() = default;
    CameraBrain(const CameraBrain&) = default;

    const Blend& defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const Blend& blend) { _defaultBlend = blend; }
    // The blend for switches from the camera object named from to the one named to; "*" matches any
    // name. An exact pair beats (from, "*"), which beats ("*", to); otherwise the default applies.
    void SetCustomBlend(std::string from, std::string to, const Blend& blend);
    Blend BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // An offset (world units) added to the shown position every frame on top of the live pose, for
    // shakes: it never enters a blend's starting pose, so setting it back to zero leaves no trace.
    Vector3 shakeOffset() const { return _shakeOffset; }
    void SetShakeOffset(const Vector3& offset) { _shakeOffset = offset; }

    // The camera this brain shows (the incoming one while blending), or nullptr.
    VirtualCamera* activeVirtualCamera() const { return _live.Get(); }
    bool isBlending() const { return _blending; }
    // Seconds into the current blend (0 when not blending).
    float blendElapsed() const { return _blending ? _elapsed : 0.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::CameraSystem;
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct CustomBlend {
        std::string from, to;
        Blend blend;
    };

    void UpdateCamera(float deltaTime);
    static Pose PoseOf(const VirtualCamera& camera);

    Blend _defaultBlend;
    std::vector<CustomBlend> _customBlends;
    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _outgoing;
    Pose _fromPose;
    Pose _output;
    Vector3 _shakeOffset{0.0f};
    bool _hasOutput = false;
    bool _blending = false;
    float _elapsed = 0.0f;
    Blend _activeBlend;
};

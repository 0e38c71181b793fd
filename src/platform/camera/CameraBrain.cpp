/*
 * Follows the live virtual camera and writes its pose, or a mix during a blend, to this object's
 * transform. UpdateCamera compares the live camera with the one it saw last; a difference looks up
 * a blend and stores the starting pose, and later calls advance it. The last pose shown, without
 * the shake, is kept as the start for the next blend.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/CameraSystem.h"

// At a quarter of the way, linear gives 0.25, ease in-out about 0.156, ease in 0.0625 and ease out
// 0.4375.
float CameraBrain::Blend::Weight(float progress) const {
    float t = Mathf::Clamp01(progress);
    switch (style) {
    case Style::Cut:
        return 1.0f;
    case Style::Linear:
        return t;
    case Style::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    case Style::EaseIn:
        return t * t;
    case Style::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return 1.0f;
}

void CameraBrain::SetCustomBlend(std::string from, std::string to, const Blend& blend) {
    for (CustomBlend& custom : _customBlends)
        if (custom.from == from && custom.to == to) {
            // Replacing the entry in place keeps at most one blend per pair.
            custom.blend = blend;
            return;
        }
    _customBlends.push_back({std::move(from), std::move(to), blend});
}

CameraBrain::Blend CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string none;
    const std::string& fromName = from ? from->name() : none;
    const std::string& toName = to ? to->name() : none;
    const Blend* anyTo = nullptr;
    const Blend* fromAny = nullptr;
    for (const CustomBlend& custom : _customBlends) {
        bool fromMatches = custom.from == fromName, toMatches = custom.to == toName;
        if (fromMatches && toMatches) return custom.blend;
        // Wildcard matches are only remembered here, since an exact pair may still follow later in
        // the list.
        if (fromMatches && custom.to == "*" && !fromAny) fromAny = &custom.blend;
        if (custom.from == "*" && toMatches && !anyTo) anyTo = &custom.blend;
    }
    if (fromAny) return *fromAny;
    if (anyTo) return *anyTo;
    return _defaultBlend;
}

void CameraBrain::OnEnable() {
    // Forgetting the earlier state makes the first camera after enabling a cut, instead of a blend
    // from an old pose.
    _live = nullptr;
    _outgoing = nullptr;
    _hasOutput = false;
    _blending = false;
    detail::CameraSystem::Instance().Add(*this);
}

void CameraBrain::OnDisable() {
    detail::CameraSystem::Instance().Remove(*this);
}

CameraBrain::Pose CameraBrain::PoseOf(const VirtualCamera& camera) {
    return {camera.transform()->position(), camera.transform()->rotation()};
}

void CameraBrain::UpdateCamera(float deltaTime) {
    VirtualCamera* live = VirtualCamera::Live();
    VirtualCamera* previous = _live.Get();
    if (live != previous) {
        Blend blend = live ? BlendFor(previous, live) : Blend{};
        bool blends = live && _hasOutput && blend.style != Blend::Style::Cut && blend.time > 0.0f;
        if (blends) {
            // Mid-blend the outgoing pose is the mix on screen now; otherwise the previous camera,
            // followed while it stays active.
            _outgoing = _blending ? nullptr : previous;
            // Starting from the last pose shown keeps the picture from jumping, even when a blend
            // is interrupted.
            _fromPose = _output;
            _activeBlend = blend;
            _elapsed = 0.0f;
        }
        _blending = blends;
        // Time is added only from the next call on, so the frame of the switch shows weight 0.
        _live = live;
    } else if (_blending) {
        _elapsed += deltaTime;
        // Frame times summed in floats fall a hair short of round durations.
        if (_elapsed >= _activeBlend.time - 1e-4f) _blending = false;
    }
    // With no live camera the transform stays where it was. The output is kept too, so the next
    // camera can blend in from that pose.
    if (!live) return;

    Pose pose = PoseOf(*live);
    if (_blending) {
        // Once the outgoing camera is off, _fromPose keeps the last pose read from it.
        if (VirtualCamera* outgoing = _outgoing.Get(); outgoing && outgoing->isActiveAndEnabled())
            _fromPose = PoseOf(*outgoing);
        float w = _activeBlend.Weight(_elapsed / _activeBlend.time);
        pose.position = Mathf::Lerp(_fromPose.position, pose.position, w);
        pose.rotation = Mathf::Slerp(_fromPose.rotation, pose.rotation, w);
    }
    transform()->SetPositionAndRotation(pose.position + _shakeOffset, pose.rotation);
    // Stored without the shake offset, which is applied to the transform only.
    _output = pose;
    _hasOutput = true;
}

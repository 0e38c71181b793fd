#pragma once
// A settings asset for the camera rig: one offset, kept for authoring; the rig does not read it.
#include "platform/Math.h"

class CameraSettings {
public:
    Vector3 _cameraOffset{0.0f};
    const Vector3& CameraOffset() const { return _cameraOffset; }
};

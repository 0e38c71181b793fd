/*
 * Starts one endless linear tween whose loops each add another 60 degrees.
 */
#include "course/RotatePlatform.h"

#include "platform/tween/Tweens.h"

void RotatePlatform::Start() {
    Tweens::Rotate(transform(), Vector3(0.0f, 60.0f, 0.0f), 3.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, Tween::LoopType::Incremental);
}

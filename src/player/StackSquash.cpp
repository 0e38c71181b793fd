#include "player/StackSquash.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

#include <cmath>

void StackSquash::LateUpdate() {
    const PlayerController* player = GetComponent<PlayerController>();
    if (!player || !body) return;
    const int now = player->PlayerLevel;
    const int last = _last;
    _last = now;
    if (last < 0 || now <= last || _squashing) return;
    _squashing = true;
    Tweens::To(
        this, [] { return 0.0f; }, [this](float f) { Apply(f); }, 1.0f, Seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { _squashing = false; });
}

void StackSquash::Apply(float f) {
    Transform* t = body.Get();
    if (!t) return;
    // One and a half swings: down, back up past rest, a little down again; the swing dies out by the end.
    const float swing = std::sin(2.0f * Mathf::PI * 1.5f * f) * (1.0f - f);
    t->SetLocalScale(Vector3(1.0f + Widen * swing, 1.0f - Depth * swing, 1.0f + Widen * swing));
}

void StackSquash::OnDisable() {
    Tweens::Kill(this);
    _squashing = false;
    if (Transform* t = body.Get()) t->SetLocalScale(Vec3::one);
}

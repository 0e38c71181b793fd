#include "player/ShellTumble.h"

#include "platform/Mathf.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"

namespace ShellTumble {

void Start(Transform* shell, float side, float restY, float sideDistance) {
    if (!shell) return;
    Tweens::Kill(shell);
    const Vector3 from = shell->position();
    const Vector3 end(from.x + side * sideDistance, restY, from.z - 0.4f);
    Tweens::Jump(shell, end, HopHeight, 1, Seconds).SetEase(Ease::Linear);
    // Rotation: from the pose it had on the stack to lying flat, with a full somersault about the road's
    // cross axis added on the way (gone again at the end, so it rests exactly flat).
    const Quaternion start = shell->rotation();
    const Quaternion flat = Mathf::Euler(-90.0f, 0.0f, 0.0f);
    Tweens::To(
        shell, [] { return 0.0f; },
        [shell, start, flat](float f) {
            Quaternion spin = Mathf::AngleAxis(-360.0f * f, Vector3(1.0f, 0.0f, 0.0f));
            shell->SetRotation(spin * Mathf::Slerp(start, flat, f));
        },
        1.0f, Seconds)
        .SetEase(Ease::Linear);
}

} // namespace ShellTumble

/*
 * Compares the count with last frame's and punches the label on a change.
 */
#include "content/CountLabelFeedback.h"

#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

void CountLabelFeedback::LateUpdate() {
    if (!count) return;
    int now = count();
    int last = _last;
    _last = now;
    // The first reading only sets the baseline: _last starts at -1, so a label opening at 10 stays
    // still.
    if (last < 0 || now == last) return;
    Transform* label = transform();
    Tweens::Kill(label, true); // back at rest before the next punch measures from it
    if (now > last)
        Tweens::PunchScale(label, Vector3(PopScale), PopSeconds, 2, 0.5f);
    else
        Tweens::PunchPosition(label, Vector3(ShakeDistance, 0.0f, 0.0f), ShakeSeconds, 5, 1.0f);
}

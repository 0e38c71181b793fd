/*
 * Makes sure a waking mask has a RectTransform to clip by.
 */
#include "platform/ui/RectMask.h"

#include "platform/ui/RectTransform.h"

void RectMask::Awake() {
    RectTransform::Require(gameObject());
}

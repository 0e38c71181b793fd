/*
 * Shows the inverse of a running average of frame times, rounded up.
 */
#include "ui/fps.h"

#include "platform/Time.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

void fps::Update() {
    deltaTime += (Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    Text* text = fpsText.Get();
    // The negated test also stops NaN before the integer cast.
    if (text == nullptr || !(deltaTime > 0.0f)) return;
    text->SetText(std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime))));
}

#include "platform/graphics/RenderSettings.h"

void RenderSettings::Reset() {
    _ambientLight = Color(0.4f, 0.4f, 0.45f, 1.0f);
    _backgroundColor = Color(0.53f, 0.75f, 0.95f, 1.0f);
}

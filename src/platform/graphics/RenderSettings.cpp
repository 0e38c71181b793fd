/*
 * Repeats the defaults given to the static members in the header, so changing a default means
 * editing both places.
 */
#include "platform/graphics/RenderSettings.h"

void RenderSettings::Reset() {
    _ambientLight = Color(0.4f, 0.4f, 0.45f, 1.0f);
    _backgroundColor = Color(0.53f, 0.75f, 0.95f, 1.0f);
    _fog = false;
    _fogColor = Color(0.85f, 0.9f, 0.95f, 1.0f);
    _fogStart = 40.0f;
    _fogEnd = 150.0f;
    _skyGradient = false;
    _skyHorizon = Color(0.85f, 0.9f, 0.95f, 1.0f);
}

/*
 * Samples a hill's raised-cosine profile at evenly spaced facet ends and interpolates linearly
 * between them, so height queries follow straight facets and not the smooth curve.
 */
#include "content/RoadSection.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

int RoadSection::Facets(float length) {
    return std::max(16, static_cast<int>(std::ceil(length)));
}

float RoadSection::Curve(float length, float height, float along) {
    if (length <= 0.0f || height == 0.0f) return 0.0f;
    const float t = std::clamp(along / length, 0.0f, 1.0f);
    return height * 0.5f * (1.0f - std::cos(2.0f * Mathf::PI * t));
}

float RoadSection::Surface(float length, float height, float along) {
    if (length <= 0.0f || height == 0.0f) return 0.0f;
    const int facets = Facets(length);
    const float step = length / static_cast<float>(facets);
    const float at = std::clamp(along, 0.0f, length);
    // The piece's far end would index one facet too many: at length 40, along 40 gives 40, held to
    // 39.
    const int i = std::min(facets - 1, static_cast<int>(at / step));
    const float z0 = step * static_cast<float>(i);
    const float y0 = Curve(length, height, z0), y1 = Curve(length, height, z0 + step);
    return y0 + (y1 - y0) * std::clamp((at - z0) / step, 0.0f, 1.0f);
}

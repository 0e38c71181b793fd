#pragma once
// Our small picture comparison: two pictures of the same size differ at a pixel when any of its red,
// green or blue values differs by more than a per-pixel tolerance, and the comparison passes when the
// share of such pixels stays under a limit. A picture can be shrunk first (box filter) so that an edge
// moved by a pixel, or a rasteriser rounding differently, averages away, while a thing that appears,
// vanishes or changes colour still shows.
#include "render/Bitmap.h"

#include <cstddef>
#include <string>

namespace ImageDiff {

struct Tolerance {
    int perPixel = 24;             // 0..255, on any of red, green, blue
    double differingShare = 0.015; // of all pixels
};

struct Result {
    bool sameSize = false;
    size_t differing = 0;
    double share = 1.0; // differing / all pixels (1 when the sizes differ)
    int worst = 255;    // the largest channel difference met
    bool Within(const Tolerance& t) const { return sameSize && share <= t.differingShare; }
    std::string Describe() const;
};

// Every factor x factor block averaged into one pixel (the picture's size must divide by factor; what is
// left over at the right and bottom edges is dropped).
Bitmap Shrink(const Bitmap& picture, int factor);

Result Compare(const Bitmap& expected, const Bitmap& actual, int perPixel);

// For review: the expected picture dimmed, with the pixels that differ beyond perPixel in red.
Bitmap Highlight(const Bitmap& expected, const Bitmap& actual, int perPixel);

} // namespace ImageDiff

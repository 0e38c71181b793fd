/*
 * Measures how far two pictures differ in colour, and draws where. A caller that wants small
 * shifts forgiven shrinks both pictures first, since the comparison takes them as they are.
 * Counting and highlighting use the same channel difference and the same strict limit, so for
 * pictures of one size and one limit the red pixels are the counted ones. Nothing is kept between
 * calls, and the pictures passed in are not changed.
 */
#include "look/ImageDiff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ImageDiff {

namespace {
// The largest of the three differences, not their sum; alpha is left out. Grey 100 against (100,
// 125, 100) gives 25.
int ChannelDifference(Bitmap::Pixel a, Bitmap::Pixel b) {
    return std::max(
        {std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
}
} // namespace

std::string Result::Describe() const {
    if (!sameSize) return "the pictures differ in size";
    char text[128];
    std::snprintf(text, sizeof text, "%zu pixels differ (%.2f %%), the worst by %d", differing, share * 100.0,
                  worst);
    return text;
}

Bitmap Shrink(const Bitmap& picture, int factor) {
    if (factor <= 1) return picture;
    // Whole division drops the remainder: at factor 4 a picture 10 wide becomes 2 wide, and
    // columns 8 and 9 are never read.
    const int w = picture.width() / factor, h = picture.height() / factor;
    Bitmap out(w, h);
    const int n = factor * factor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    Bitmap::Pixel p = picture.At(x * factor + dx, y * factor + dy);
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            // Adding n / 2 rounds to the nearest value instead of down: at factor 4 a sum of 1608
            // gives 1616 / 16 = 101, where plain division gives 100. Alpha is set to opaque
            // whatever the source had.
            out.Set(x, y,
                    {static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                     static_cast<uint8_t>((b + n / 2) / n), 255});
        }
    return out;
}

Result Compare(const Bitmap& expected, const Bitmap& actual, int perPixel) {
    Result result;
    // The untouched result has sameSize false, so it passes no tolerance. Empty pictures leave
    // here too, which keeps the share below from dividing by zero.
    if (expected.width() != actual.width() || expected.height() != actual.height() || expected.empty())
        return result;
    result.sameSize = true;
    // The default is 255, which the maximum below could never bring down.
    result.worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            int d = ChannelDifference(expected.At(x, y), actual.At(x, y));
            result.worst = std::max(result.worst, d);
            if (d > perPixel) ++result.differing;
        }
    result.share = static_cast<double>(result.differing) /
                   (static_cast<double>(expected.width()) * static_cast<double>(expected.height()));
    return result;
}

Bitmap Highlight(const Bitmap& expected, const Bitmap& actual, int perPixel) {
    Bitmap out(expected.width(), expected.height());
    const bool comparable = expected.width() == actual.width() && expected.height() == actual.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            Bitmap::Pixel e = expected.At(x, y);
            // The size test comes first, so actual is not read at places it may not have; with
            // other sizes the whole picture turns red.
            if (!comparable || ChannelDifference(e, actual.At(x, y)) > perPixel)
                out.Set(x, y, {255, 0, 0, 255});
            else
                out.Set(x, y,
                        {static_cast<uint8_t>(e.r / 3), static_cast<uint8_t>(e.g / 3),
                         static_cast<uint8_t>(e.b / 3), 255});
        }
    return out;
}

} // namespace ImageDiff

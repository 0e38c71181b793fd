// The picture comparison itself: what counts as a differing pixel, the share it reports, how shrinking
// averages a one-pixel shift away but keeps a thing that appeared, and pictures of other sizes.
#include "look/ImageDiff.h"

#include <gtest/gtest.h>

namespace {
Bitmap Filled(int w, int h, Bitmap::Pixel p) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, p);
    return b;
}
// Fills from x0, y0 up to but not including x1, y1, so the area is (x1 - x0) by (y1 - y0). Nothing
// is clipped: the rectangle must lie inside the picture.
void Paint(Bitmap& b, int x0, int y0, int x1, int y1, Bitmap::Pixel p) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            b.Set(x, y, p);
}
constexpr Bitmap::Pixel Grey{100, 100, 100, 255};
} // namespace

TEST(ImageDiffTest, CountsThePixelsThatDifferBeyondTheTolerance) {
    struct Case {
        const char* name;
        Bitmap::Pixel paint;
        size_t differing;
    };
    // Against grey 100 and a limit of 24, the second paint is off by 20 at most and passes, while
    // the third is off by 25 on green alone and counts.
    const Case cases[] = {
        {"identical", Grey, 0},
        {"within the tolerance on every channel", {120, 80, 110, 255}, 0},
        {"just past it on one channel", {100, 125, 100, 255}, 40},
        {"a different colour", {250, 20, 20, 255}, 40},
    };
    const Bitmap expected = Filled(20, 10, Grey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap actual = expected;
        Paint(actual, 2, 2, 10, 7, c.paint); // 8 x 5 = 40 pixels
        ImageDiff::Result r = ImageDiff::Compare(expected, actual, 24);
        ASSERT_TRUE(r.sameSize);
        EXPECT_EQ(r.differing, c.differing);
        EXPECT_DOUBLE_EQ(r.share, static_cast<double>(c.differing) / 200.0);
        // Of 200 pixels a share of 0.1 allows 20, so the 40 painted ones fail it; 0.25 allows 50,
        // so every case passes. Within looks only at the share: the 24 has no effect here.
        EXPECT_EQ(r.Within({24, 0.1}), c.differing <= 20);
        EXPECT_EQ(r.Within({24, 0.25}), true);
    }
}

// Both pictures hold 200 pixels of one colour and the tolerance lets everything through, so only
// the shape can fail them. Two empty pictures are refused as well.
TEST(ImageDiffTest, PicturesOfAnotherSizeNeverPass) {
    ImageDiff::Result r = ImageDiff::Compare(Filled(20, 10, Grey), Filled(10, 20, Grey), 255);
    EXPECT_FALSE(r.sameSize);
    EXPECT_FALSE(r.Within({255, 1.0}));
    EXPECT_FALSE(ImageDiff::Compare(Bitmap(), Bitmap(), 255).Within({255, 1.0}));
}

TEST(ImageDiffTest, ShrinkingAveragesAShiftedEdgeAwayButKeepsANewThing) {
    // A white bar on grey, and the same bar one pixel to the right.
    Bitmap a = Filled(32, 32, Grey), shifted = a, added = a;
    Paint(a, 8, 0, 16, 32, {255, 255, 255, 255});
    Paint(shifted, 9, 0, 17, 32, {255, 255, 255, 255});
    added = a;
    Paint(added, 20, 20, 28, 28, {255, 0, 0, 255}); // something that was not there
    EXPECT_GT(ImageDiff::Compare(a, shifted, 24).differing, 0u) << "full size, the edge shows";
    const Bitmap small = ImageDiff::Shrink(a, 4);
    ASSERT_EQ(small.width(), 8);
    ASSERT_EQ(small.height(), 8);
    EXPECT_EQ(small.At(2, 0), (Bitmap::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(small.At(0, 0), Grey);
    // The bar's edges now fall inside blocks: the left one averages three white columns and one
    // grey to 216 instead of 255, the right one gets 139 instead of 100. Both are off by 39, under
    // the 48 allowed here but over the 24 used at full size.
    ImageDiff::Result edge = ImageDiff::Compare(small, ImageDiff::Shrink(shifted, 4), 48);
    EXPECT_EQ(edge.differing, 0u) << edge.Describe();
    ImageDiff::Result thing = ImageDiff::Compare(small, ImageDiff::Shrink(added, 4), 48);
    // The red square covers x and y from 20 to 27, exactly blocks 5 and 6 each way, so four shrunk
    // pixels change in full.
    EXPECT_EQ(thing.differing, 4u) << thing.Describe();
}

TEST(ImageDiffTest, TheHighlightMarksTheDifferingPixelsInRed) {
    Bitmap expected = Filled(6, 4, Grey), actual = expected;
    actual.Set(3, 1, {0, 0, 0, 255});
    Bitmap h = ImageDiff::Highlight(expected, actual, 24);
    EXPECT_EQ(h.At(3, 1), (Bitmap::Pixel{255, 0, 0, 255}));
    // An unchanged pixel is the expected one with each channel divided by three: 100 / 3 gives 33.
    EXPECT_EQ(h.At(0, 0), (Bitmap::Pixel{33, 33, 33, 255}));
}

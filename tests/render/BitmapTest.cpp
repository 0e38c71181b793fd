/*
 * Checks that an image survives a PNG write and read, that its rows can be reversed in place, that
 * access outside it has no effect, and that file failures return false.
 */
#include "render/Bitmap.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Bitmap, PngRoundTripKeepsEveryPixel) {
    Bitmap image(3, 2);
    image.Set(0, 0, {255, 0, 0, 255});
    // The low alpha matters: colours multiplied by it on the way would come back as zero.
    image.Set(2, 1, {1, 2, 3, 4});
    std::string path = std::string(SHELLSTACK_ARTIFACT_DIR) + "/bitmap-roundtrip.png";
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    Bitmap back;
    ASSERT_TRUE(Bitmap::ReadPng(path, back, error)) << error;
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.bytes(), image.bytes());
}

TEST(Bitmap, FlipVerticallyReversesTheRows) {
    Bitmap image(1, 3);
    // Each row stores its own index in red, so after the flip row 0 reads 2 and the middle row
    // still reads 1.
    for (int y = 0; y < 3; ++y)
        image.Set(0, y, {static_cast<uint8_t>(y), 0, 0, 255});
    image.FlipVertically();
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(image.At(0, y).r, 2 - y);
}

TEST(Bitmap, WritingWhereNoFileCanBeMadeFails) {
    Bitmap image(2, 2);
    std::string error;
    EXPECT_FALSE(image.WritePng("/proc/definitely/not/here.png", error));
    EXPECT_FALSE(error.empty());
    // The folder is valid here; it is the image without pixels that is refused.
    EXPECT_FALSE(Bitmap().WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/empty.png", error));
    Bitmap none;
    EXPECT_FALSE(Bitmap::ReadPng("/nonexistent.png", none, error));
}

TEST(Bitmap, PixelsOutsideReadAsClearAndIgnoreWrites) {
    Bitmap image(2, 2);
    image.Set(5, 5, {9, 9, 9, 9});
    EXPECT_EQ(image.At(5, 5), (Bitmap::Pixel{}));
    EXPECT_EQ(image.At(-1, 0), (Bitmap::Pixel{}));
}

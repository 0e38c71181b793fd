#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/graphics/Texture2D.h"

#include <gtest/gtest.h>

TEST(Texture2DTest, PixelsRoundTripRowByRowFromTheBottom) {
    Texture2D t(3, 2, Color::Black());
    uint64_t v = t.version();
    t.SetPixel(2, 1, Color(1, 0.5f, 0, 1));
    EXPECT_GT(t.version(), v);
    const auto& px = t.pixels();
    ASSERT_EQ(px.size(), 3u * 2u * 4u);
    size_t at = (1 * 3 + 2) * 4; // row 1, column 2
    EXPECT_EQ(px[at + 0], 255);
    EXPECT_EQ(px[at + 1], 128);
    EXPECT_EQ(px[at + 2], 0);
    EXPECT_NEAR(t.GetPixel(2, 1).g, 0.5f, 1.0f / 255);
    EXPECT_EQ(t.GetPixel(0, 0), Color::Black());
    EXPECT_EQ(t.GetPixel(3, 0), Color::Clear()); // outside
    t.SetPixel(-1, 0, Color::White());           // ignored
    EXPECT_EQ(t.pixels(), px);
}

TEST(Texture2DTest, SetPixels32NeedsTheWholeImage) {
    Texture2D t(2, 2);
    Debug::Capture log;
    EXPECT_FALSE(t.SetPixels32(std::vector<uint8_t>(15)));
    EXPECT_TRUE(log.Contains(Debug::Level::Error, "16 bytes"));
    EXPECT_TRUE(t.SetPixels32(std::vector<uint8_t>(16, 7)));
    EXPECT_EQ(t.pixels()[15], 7);
    Texture2D copy(t);
    EXPECT_NE(copy.id(), t.id());
    EXPECT_EQ(copy.pixels(), t.pixels());
}

namespace {
class TextAndSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }
};
} // namespace

TEST_F(TextAndSpriteTest, TextAnchorPutsTheRightPointOfTheBlockAtTheOrigin) {
    auto* text = GameObject::New("Label")->AddComponent<TextMesh>();
    text->SetText("12345");
    text->SetCharacterSize(0.5f);
    text->SetFontSize(20); // lines 1 unit tall
    EXPECT_FLOAT_EQ(text->lineHeight(), 1.0f);
    using A = TextMesh::Anchor;
    struct Case {
        A anchor;
        Vector2 lowerLeft; // for a 4 x 2 block
    };
    const Case cases[] = {
        {A::UpperLeft, {0, -2}},  {A::UpperCenter, {-2, -2}},  {A::UpperRight, {-4, -2}},
        {A::MiddleLeft, {0, -1}}, {A::MiddleCenter, {-2, -1}}, {A::MiddleRight, {-4, -1}},
        {A::LowerLeft, {0, 0}},   {A::LowerCenter, {-2, 0}},   {A::LowerRight, {-4, 0}},
    };
    for (const Case& c : cases) {
        text->SetAnchor(c.anchor);
        EXPECT_EQ(text->AnchorOffset({4, 2}), c.lowerLeft) << static_cast<int>(c.anchor);
    }
    text->SetAnchor(A::LowerLeft);
    Bounds b = text->localBounds();
    EXPECT_NEAR(b.min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 5 * 0.6f, 1e-5f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);
    text->SetText("ab\nc\n");
    EXPECT_EQ(text->lineCount(), 3);
    EXPECT_NEAR(text->localBounds().size().y, 3.0f, 1e-5f);
}

TEST_F(TextAndSpriteTest, SpriteSizeComesFromPixelsUnlessSet) {
    auto* sprite = GameObject::New("Icon")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->size(), Vector2(0, 0));
    sprite->SetSprite(std::make_shared<Texture2D>(200, 100));
    EXPECT_EQ(sprite->size(), Vector2(2, 1));
    sprite->SetPixelsPerUnit(50);
    EXPECT_EQ(sprite->size(), Vector2(4, 2));
    sprite->SetSize({1, 3});
    EXPECT_EQ(sprite->size(), Vector2(1, 3));
    sprite->transform()->SetPosition({0, 10, 0});
    EXPECT_NEAR(sprite->bounds().max().y, 11.5f, 1e-5f);
}

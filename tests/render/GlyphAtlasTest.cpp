/*
 * Checks how a font is baked into a glyph atlas and how text is decoded, measured and laid out
 * from it. The fixture tests share one atlas, loaded once for the suite, because they only query
 * it. Most layout tests go through Lay and then judge the returned quads by their outermost edges
 * instead of exact positions, with tolerances for the gap between a glyph's ink and its line. The
 * load-failure and bold tests build their own atlases, so the shared one stays loaded.
 */
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {
class GlyphAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(_atlas.Load(SHELLSTACK_FONT_PATH, 48.0f, 1024, error)) << error;
    }
    static GlyphAtlas _atlas;

    std::vector<GlyphAtlas::Quad> Lay(const std::string& text, GlyphAtlas::LayoutOptions o) {
        std::vector<GlyphAtlas::Quad> q;
        _atlas.Layout(text, o, q);
        return q;
    }
    // This and the three helpers below reduce a layout to its bounding edges. With no quads the
    // starting value comes back, 1e9 for a minimum and -1e9 for a maximum, so callers should lay
    // out text with visible glyphs.
    static float MinX(const std::vector<GlyphAtlas::Quad>& q) {
        float v = 1e9f;
        for (auto& g : q)
            v = std::min(v, g.min.x);
        return v;
    }
    static float MaxX(const std::vector<GlyphAtlas::Quad>& q) {
        float v = -1e9f;
        for (auto& g : q)
            v = std::max(v, g.max.x);
        return v;
    }
    static float MinY(const std::vector<GlyphAtlas::Quad>& q) {
        float v = 1e9f;
        for (auto& g : q)
            v = std::min(v, g.min.y);
        return v;
    }
    static float MaxY(const std::vector<GlyphAtlas::Quad>& q) {
        float v = -1e9f;
        for (auto& g : q)
            v = std::max(v, g.max.y);
        return v;
    }
};
GlyphAtlas GlyphAtlasTest::_atlas;
} // namespace

TEST_F(GlyphAtlasTest, BakesVisibleGlyphsIntoTheAtlas) {
    const auto& px = _atlas.pixels();
    // One byte of coverage per pixel: a regular face alone fills a single 1024 by 1024 square.
    EXPECT_EQ(px.size(), 1024u * 1024u);
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint8_t v) { return v > 128; }), 10000);
    const GlyphAtlas::Glyph* a = _atlas.Find(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->codepoint, U'A');
    EXPECT_GT(a->advance, 0.0f);
    EXPECT_GT(a->max.y, a->min.y);
    EXPECT_EQ(_atlas.Find(U'é')->codepoint, U'é');
}

TEST_F(GlyphAtlasTest, MissingGlyphsFallBackToAQuestionMark) {
    EXPECT_EQ(_atlas.Find(U'\u4E2D')->codepoint, U'?'); // not baked
}

TEST_F(GlyphAtlasTest, FailsCleanlyOnAMissingOrBrokenFont) {
    GlyphAtlas atlas;
    std::string error;
    // The same atlas goes through each failing load, so the later checks also show that a failure
    // leaves it unloaded. In that state Find gives null even for a plain letter, as there is no
    // baked question mark to fall back to.
    EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", 32.0f, 256, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(atlas.Load("/etc/hostname", 32.0f, 256, error));
    EXPECT_FALSE(atlas.loaded());
    EXPECT_EQ(atlas.Find(U'A'), nullptr);
    EXPECT_FALSE(atlas.Load(SHELLSTACK_FONT_PATH, 200.0f, 64, error)) << "an atlas too small must say so";
}

TEST_F(GlyphAtlasTest, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Two bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9. Some literals are split in two because a hex
    // escape takes in every hex digit that follows, so "\xAC5" would be read as one escape. In the
    // last case E2 announces three bytes but 0x28 cannot continue it: E2 becomes one replacement,
    // 0x28 is decoded afresh as a bracket, and the stray A1 becomes a second replacement.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9", U"é"},
        {"\xE2\x82\xAC"
         "5",
         U"€5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                // cut short at the end
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"}, // bad continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlyphAtlas::DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(GlyphAtlasTest, GlyphHeightFollowsTheFontSize) {
    GlyphAtlas::LayoutOptions o;
    o.fontSize = 100.0f;
    auto big = Lay("H", o);
    o.fontSize = 50.0f;
    auto small = Lay("H", o);
    ASSERT_EQ(big.size(), 1u);
    ASSERT_EQ(small.size(), 1u);
    float hb = big[0].max.y - big[0].min.y, hs = small[0].max.y - small[0].min.y;
    EXPECT_NEAR(hb / hs, 2.0f, 0.05f);
    EXPECT_GT(hb, 60.0f); // a capital is most of the em height
    EXPECT_LT(hb, 100.0f);
}

TEST_F(GlyphAtlasTest, SpacesAdvanceButDrawNothing) {
    GlyphAtlas::LayoutOptions o;
    // Quads are counted, not characters: the space adds none, yet it still moves the pen, which
    // the Measure check below confirms.
    EXPECT_EQ(Lay("a b", o).size(), 2u);
    EXPECT_TRUE(Lay("   ", o).empty());
    EXPECT_GT(_atlas.Measure("a  b", 32.0f).x, _atlas.Measure("ab", 32.0f).x);
}

TEST_F(GlyphAtlasTest, LinesArePlacedInTheBoxByAlignment) {
    using A = GlyphAtlas::Align;
    GlyphAtlas::LayoutOptions o;
    o.fontSize = 40.0f;
    o.boxMin = {100.0f, 200.0f};
    o.boxSize = {600.0f, 300.0f};
    struct Case {
        A h, v;
    };
    for (Case c : {Case{A::Start, A::Start}, Case{A::Center, A::Center}, Case{A::End, A::End}}) {
        o.horizontal = c.h;
        o.vertical = c.v;
        auto q = Lay("Wide text", o);
        // Each value is the gap between the ink and one box edge. The box spans x 100 to 700 and y
        // 200 to 500, so ink ending at x 690 leaves a right gap of 10. Y grows upwards, which
        // makes vertical Start the top edge.
        float left = MinX(q) - o.boxMin.x, right = o.boxMin.x + o.boxSize.x - MaxX(q);
        float below = MinY(q) - o.boxMin.y, above = o.boxMin.y + o.boxSize.y - MaxY(q);
        switch (c.h) {
        case A::Start:
            EXPECT_LT(left, 5.0f);
            break;
        case A::Center:
            EXPECT_NEAR(left, right, 6.0f);
            break;
        case A::End:
            EXPECT_LT(right, 5.0f);
            break;
        }
        switch (c.v) {
        case A::Start:
            EXPECT_LT(above, 15.0f);
            break;
        case A::Center:
            EXPECT_NEAR(above, below, 12.0f);
            break;
        case A::End:
            EXPECT_LT(below, 15.0f);
            break;
        }
        EXPECT_GE(below, -12.0f); // descenders may dip a little, nothing more
    }
}

TEST_F(GlyphAtlasTest, WrapsAtSpacesToFitTheWidthAndKeepsLongWordsWhole) {
    GlyphAtlas::LayoutOptions o;
    o.fontSize = 40.0f;
    o.lineHeight = 50.0f;
    // At 1.2 times one word's width, a line holds one "aaaa" but never two, so three words must
    // take three lines.
    o.boxSize = {_atlas.Measure("aaaa", 40.0f).x * 1.2f, 1000.0f};
    o.wrap = true;
    auto wrapped = Lay("aaaa aaaa aaaa", o);
    // Every line holds the same letter, so the ink spans two line steps plus the height of one
    // "a": 100 units and that height.
    EXPECT_NEAR(MaxY(wrapped) - MinY(wrapped), 2 * 50.0f + (MaxY(Lay("a", o)) - MinY(Lay("a", o))), 1.0f)
        << "three lines, fifty units apart";
    EXPECT_LE(MaxX(wrapped), o.boxSize.x + 1.0f);

    auto single = Lay("aaaaaaaaaaaaaaaa", o);
    EXPECT_NEAR(MaxY(single) - MinY(single), MaxY(Lay("a", o)) - MinY(Lay("a", o)), 0.5f);
    EXPECT_GT(MaxX(single), o.boxSize.x) << "one long word runs past the box rather than breaking";

    Vector2 two = _atlas.Measure("ab\ncd", 40.0f);
    Vector2 one = _atlas.Measure("ab", 40.0f);
    // Measure is given no layout options, so the extra line adds the font's own line height and
    // not the 50 set above.
    EXPECT_NEAR(two.y - one.y, _atlas.LineHeight(40.0f), 0.01f);
}

TEST(GlyphAtlasBold, ABoldFaceIsBakedBesideTheRegularOneAndIsWider) {
    std::string bold =
        std::filesystem::path(SHELLSTACK_FONT_PATH).replace_filename("DejaVuSans-Bold.ttf").string();
    if (!std::filesystem::exists(bold)) GTEST_SKIP() << "no bold face installed";
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(SHELLSTACK_FONT_PATH, 48.0f, 1024, error, bold)) << error;
    EXPECT_TRUE(atlas.hasBold());
    // The second face doubles the height: two squares of 1024 rows, one per face.
    EXPECT_EQ(atlas.height(), 2048);
    EXPECT_GT(atlas.Measure("LEVEL 7", 40.0f, 0.0f, true).x, atlas.Measure("LEVEL 7", 40.0f).x * 1.05f);
    EXPECT_NE(atlas.Find(U'A', true)->uv0, atlas.Find(U'A')->uv0);
    EXPECT_EQ(atlas.Find(U'\u4E2D', true)->codepoint, U'?');

    GlyphAtlas regularOnly;
    ASSERT_TRUE(regularOnly.Load(SHELLSTACK_FONT_PATH, 48.0f, 1024, error)) << error;
    EXPECT_FALSE(regularOnly.hasBold());
    // Compares pointers, so the bold request must return the very same glyph entry, not just an
    // equal one.
    EXPECT_EQ(regularOnly.Find(U'A', true), regularOnly.Find(U'A'))
        << "bold asks fall back to regular glyphs";
    // A bold path that was asked for but cannot be loaded fails the whole load, even though the
    // regular font is fine.
    EXPECT_FALSE(atlas.Load(SHELLSTACK_FONT_PATH, 48.0f, 1024, error, "/nonexistent/bold.ttf"));
}

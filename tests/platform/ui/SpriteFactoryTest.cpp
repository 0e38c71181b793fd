/*
 * Checks the pictures that the factory draws by sampling their pixels, without a canvas or a
 * scene. Cases() pairs each shape with spots that must be solid or clear, and At, CoveredShare and
 * HasSoftEdge read the sprite for one spot, for the covered area and for blended edges. Further
 * tests compare colours, names and edge-case sizes. The last one compares shared pointers, because
 * asking twice with the same arguments must return the same sprite.
 */
#include "platform/ui/SpriteFactory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
enum class Expect { Clear, Opaque };

struct Probe {
    float u, v; // where, as a share of width and height
    Expect expect;
};

struct Case {
    std::string name;
    std::shared_ptr<Sprite> sprite;
    std::vector<Probe> probes;
};

// The product is cut down to a whole pixel: 0.99 × 64 = 63.36 reads pixel 63, the last one. Shares
// must stay below 1, since 1.0 would give an index equal to the width.
Color At(const Sprite& s, float u, float v) {
    return s.GetPixel(static_cast<int>(u * s.width()), static_cast<int>(v * s.height()));
}

// A pixel counts as covered when its alpha is above one half, so a blended edge falls about evenly
// to both sides. The sprite must have at least one pixel, as the count is divided by width ×
// height.
float CoveredShare(const Sprite& s) {
    int covered = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            covered += s.GetPixel(x, y).a > 0.5f;
    // Both sides are cast to float first, as whole-number division would give 0 for anything but a
    // fully covered sprite.
    return static_cast<float>(covered) / static_cast<float>(s.width() * s.height());
}

// One pixel that is neither nearly clear nor nearly solid is enough: it shows that the outline is
// blended and not cut hard.
bool HasSoftEdge(const Sprite& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            float a = s.GetPixel(x, y).a;
            if (a > 0.1f && a < 0.9f) return true;
        }
    return false;
}

std::vector<Case> Cases() {
    using G = SpriteFactory::Glyph;
    // These two opposite corners are added to the probes of all the shapes. On a 64-pixel sprite
    // they read pixels 0 and 63.
    const Probe corners[] = {{0.01f, 0.01f, Expect::Clear}, {0.99f, 0.99f, Expect::Clear}};
    // The probes sit on the features that identify a shape. The rounded rect's first one reads
    // column 1 at half height, where the side is straight: a radius of 12 on a height of 32 leaves
    // rows 12 to 19 uncurved. The clear probes lie in gaps, such as between the arms of the plus.
    std::vector<Case> cases = {
        {"circle", SpriteFactory::Circle(64), {{0.5f, 0.5f, Expect::Opaque}, {0.5f, 0.02f, Expect::Opaque}}},
        {"rounded rect",
         SpriteFactory::RoundedRect(64, 32, 12),
         {{0.02f, 0.5f, Expect::Opaque}, {0.5f, 0.5f, Expect::Opaque}}},
        {"coin", SpriteFactory::Coin(128), {{0.5f, 0.5f, Expect::Opaque}, {0.5f, 0.97f, Expect::Opaque}}},
        {"ad icon",
         SpriteFactory::AdIcon(128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.1f, 0.5f, Expect::Opaque}, {0.5f, 0.95f, Expect::Clear}}},
        {"sword",
         SpriteFactory::SkillIcon(G::Sword, 128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.15f, 0.85f, Expect::Clear}}},
        {"shield",
         SpriteFactory::SkillIcon(G::Shield, 128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.5f, 0.03f, Expect::Clear}}},
        {"knife",
         SpriteFactory::SkillIcon(G::Knife, 128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.8f, 0.2f, Expect::Clear}}},
        {"arrow",
         SpriteFactory::SkillIcon(G::Arrow, 128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.84f, 0.84f, Expect::Opaque}}},
        {"plus",
         SpriteFactory::SkillIcon(G::Plus, 128),
         {{0.5f, 0.5f, Expect::Opaque}, {0.5f, 0.82f, Expect::Opaque}, {0.25f, 0.25f, Expect::Clear}}},
        {"x2",
         SpriteFactory::SkillIcon(G::Times2, 128),
         {{0.27f, 0.46f, Expect::Opaque}, {0.69f, 0.3f, Expect::Opaque}, {0.68f, 0.6f, Expect::Clear}}},
        {"gift", SpriteFactory::GiftBox(128), {{0.3f, 0.3f, Expect::Opaque}, {0.5f, 0.6f, Expect::Opaque}}},
    };
    for (Case& c : cases)
        c.probes.insert(c.probes.end(), std::begin(corners), std::end(corners));
    return cases;
}
} // namespace

TEST(UiSpriteFactoryTest, ShapesAreOpaqueInsideAndClearOutsideWithSoftEdges) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (const Probe& p : c.probes) {
            // The limits of 0.99 and 0.01 leave no room for edge pixels, so a probe must be placed
            // well away from an outline.
            float a = At(*c.sprite, p.u, p.v).a;
            if (p.expect == Expect::Opaque)
                EXPECT_GT(a, 0.99f) << "at " << p.u << ", " << p.v;
            else
                EXPECT_LT(a, 0.01f) << "at " << p.u << ", " << p.v;
        }
        EXPECT_TRUE(HasSoftEdge(*c.sprite));
        float share = CoveredShare(*c.sprite);
        // The probes look at a few spots only; the limits on the covered share also catch a
        // picture that is almost blank or almost full.
        EXPECT_GT(share, 0.05f);
        EXPECT_LT(share, 0.95f);
    }
}

TEST(UiSpriteFactoryTest, GlyphsAreDistinctPictures) {
    using G = SpriteFactory::Glyph;
    const G glyphs[] = {G::Sword, G::Shield, G::Knife, G::Arrow, G::Plus, G::Times2};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (G g : glyphs)
        sprites.push_back(SpriteFactory::SkillIcon(g, 64));
    // Starting j after i compares each pair once and no sprite with itself: 15 pairs for six
    // glyphs.
    for (size_t i = 0; i < sprites.size(); ++i)
        for (size_t j = i + 1; j < sprites.size(); ++j)
            EXPECT_NE(sprites[i]->texture()->pixels(), sprites[j]->texture()->pixels())
                << sprites[i]->name() << " vs " << sprites[j]->name();
}

TEST(UiSpriteFactoryTest, ColoursAreWhereTheyBelong) {
    auto coin = SpriteFactory::Coin(128);
    // The face is read left of the middle and the rim at 0.03 × 128, which is row 3.
    Color face = At(*coin, 0.3f, 0.5f), rim = At(*coin, 0.5f, 0.03f);
    EXPECT_GT(face.r, face.b + 0.5f); // gold
    EXPECT_GT(face.g, rim.g);         // the rim is darker

    auto ad = SpriteFactory::AdIcon(128);
    Color play = At(*ad, 0.5f, 0.5f), frame = At(*ad, 0.1f, 0.5f);
    EXPECT_GT(play.b, 0.95f); // the white triangle
    EXPECT_LT(frame.b, 0.2f); // the orange frame
    EXPECT_GT(frame.r, 0.95f);

    auto gift = SpriteFactory::GiftBox(128, {1, 0, 0, 1}, {0, 0, 1, 1});
    // Exact equality works because both spots lie inside flat colour, away from blended edges.
    // They share a height and differ only across: column 38 is box, column 64 is ribbon.
    EXPECT_EQ(At(*gift, 0.3f, 0.3f), Color(1, 0, 0, 1)); // the box
    EXPECT_EQ(At(*gift, 0.5f, 0.3f), Color(0, 0, 1, 1)); // the ribbon down the middle

    auto icon = SpriteFactory::SkillIcon(SpriteFactory::Glyph::Plus, 64, {0, 1, 0, 1});
    EXPECT_EQ(At(*icon, 0.5f, 0.5f), Color(0, 1, 0, 1));
}

TEST(UiSpriteFactoryTest, SizesAndNames) {
    auto square = SpriteFactory::WhiteSquare(4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(square->GetPixel(x, y), Color::White());
    EXPECT_EQ(square->name(), "WhiteSquare");
    // A size of 0 is raised to one pixel, so the sprite still has a valid width and height.
    auto tiny = SpriteFactory::Circle(0);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    // The radius of 100 is far more than a height of 10 can hold; it has to be limited without
    // changing the sprite's size, and the corner pixel must still come out clear.
    auto rect = SpriteFactory::RoundedRect(30, 10, 100);
    EXPECT_EQ(rect->width(), 30);
    EXPECT_EQ(rect->height(), 10);
    EXPECT_GT(At(*rect, 0.5f, 0.5f).a, 0.99f); // a radius past half the height makes a capsule
    EXPECT_LT(rect->GetPixel(0, 0).a, 0.01f);
    // The name is built from the glyph, here with the icon's size left at its default.
    EXPECT_EQ(SpriteFactory::SkillIcon(SpriteFactory::Glyph::Times2)->name(), "Skill_Times2");
    EXPECT_EQ(SpriteFactory::Coin(16)->pivot(), Vector2(0.5f, 0.5f));
}

// Screens are rebuilt with every level: a picture asked for again with the same arguments is the one drawn
// the first time, and any other argument draws another.
TEST(UiSpriteFactoryTest, APictureIsDrawnOncePerSetOfArguments) {
    // Comparing shared pointers compares addresses, so equality means one shared sprite and not
    // merely two that look alike.
    EXPECT_EQ(SpriteFactory::RoundedRect(120, 60, 12.0f), SpriteFactory::RoundedRect(120, 60, 12.0f));
    EXPECT_EQ(SpriteFactory::Coin(64), SpriteFactory::Coin(64));
    // The pairs from here on differ in a single argument, such as a radius of 12 against 14, so an
    // argument left out of the lookup would make the two sprites the same.
    EXPECT_NE(SpriteFactory::RoundedRect(120, 60, 12.0f), SpriteFactory::RoundedRect(120, 60, 14.0f));
    EXPECT_NE(SpriteFactory::Circle(32, {1, 0, 0, 1}), SpriteFactory::Circle(32, {0, 1, 0, 1}));
    EXPECT_NE(SpriteFactory::SkillIcon(SpriteFactory::Glyph::Sword, 64),
              SpriteFactory::SkillIcon(SpriteFactory::Glyph::Shield, 64));
    // The first colour matches on purpose: the second one alone must be enough to tell the boxes
    // apart.
    EXPECT_NE(SpriteFactory::GiftBox(64, {1, 0, 0, 1}, {1, 1, 0, 1}),
              SpriteFactory::GiftBox(64, {1, 0, 0, 1}, {0, 1, 1, 1}));
}

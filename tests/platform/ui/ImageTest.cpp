/*
 * Checks the geometry an image produces for its plain, filled and aspect-preserving forms. The
 * tests change the image or its rect transform, ask for mesh() again and measure the result with
 * Area and Bounds, so they hold whatever the order or number of triangles. The fixture's image is
 * 200 × 200 about a central pivot, which puts its local coordinates at -100 to 100 and its full
 * area at 40000.
 */
#include "UiTestScene.h"
#include "platform/ui/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace uitest;

namespace {
class UiImageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeImage(canvas, "Image", {{0, 0}, {200, 200}});
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

// Sums half the absolute cross product of two edges per triangle, so winding does not matter, but
// overlapping triangles would count twice. One half of the full quad has edges of 200 and 200,
// giving 40000 / 2 = 20000.
float Area(const UIMesh& mesh) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// The limits start inverted so that the first vertex replaces both. An empty mesh would leave them
// inverted, so call this only when there are vertices.
Rect Bounds(const UIMesh& mesh) {
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const UIVertex& v : mesh.vertices) {
        lo = glm::min(lo, Vector2(v.position));
        hi = glm::max(hi, Vector2(v.position));
    }
    return Rect::MinMax(lo, hi);
}
} // namespace

TEST_F(UiImageTest, FillAmountIsClampedToZeroOne) {
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // NaN compares false with both limits, so a plain clamp can let it through; the expected
    // result for it is 0.
    for (auto [set, expected] : cases) {
        image->SetFillAmount(set);
        EXPECT_EQ(image->fillAmount(), expected) << set;
    }
}

TEST_F(UiImageTest, SimpleImageIsOneQuadOverItsRect) {
    image->SetColor({1, 0, 0, 0.5f});
    const UIMesh& mesh = image->mesh();
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangleCount(), 2u);
    EXPECT_EQ(Bounds(mesh), Rect(-100, -100, 200, 200));
    EXPECT_FLOAT_EQ(Area(mesh), 40000.0f);
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_EQ(v.color, Color(1, 0, 0, 0.5f));
        // Texture coordinates run from 0 at local -100 to 1 at local 100.
        EXPECT_EQ(v.uv, Vector2((v.position.x + 100) / 200, (v.position.y + 100) / 200));
    }
}

TEST_F(UiImageTest, FilledImagesDrawTheirShare) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        // Horizontal fills start at 0 = left or 1 = right, vertical ones at 0 = bottom or 1 = top,
        // and radial ones at 0 = bottom, 1 = right, 2 = top, 3 = left.
        int origin;
        bool clockwise;
        float amount;
        float areaShare;
        Rect bounds; // of the drawn vertices, in local units (the rect is -100..100)
    };
    using M = Image::FillMethod;
    // The top tenth is 200 × 0.1 = 20 high and so starts at y = 80. The radial eighth from the
    // right is the triangle (0,0), (100,0), (100,100): its area is 5000, an eighth of 40000,
    // though its bounds cover a whole quadrant.
    const Case cases[] = {
        {"left quarter", M::Horizontal, 0, true, 0.25f, 0.25f, {-100, -100, 50, 200}},
        {"right quarter", M::Horizontal, 1, true, 0.25f, 0.25f, {50, -100, 50, 200}},
        {"bottom half", M::Vertical, 0, true, 0.5f, 0.5f, {-100, -100, 200, 100}},
        {"top tenth", M::Vertical, 1, true, 0.1f, 0.1f, {-100, 80, 200, 20}},
        {"radial quarter from top, clockwise", M::Radial360, 2, true, 0.25f, 0.25f, {0, 0, 100, 100}},
        {"radial quarter from top, anticlockwise", M::Radial360, 2, false, 0.25f, 0.25f, {-100, 0, 100, 100}},
        {"radial half from bottom, clockwise", M::Radial360, 0, true, 0.5f, 0.5f, {-100, -100, 100, 200}},
        {"radial eighth from right, anticlockwise", M::Radial360, 1, false, 0.125f, 0.125f, {0, 0, 100, 100}},
        {"radial full", M::Radial360, 3, true, 1.0f, 1.0f, {-100, -100, 200, 200}},
        {"radial three quarters from left", M::Radial360, 3, true, 0.75f, 0.75f, {-100, -100, 200, 200}},
    };
    image->SetType(Image::Type::Filled);
    // One image serves all the cases, so a setter that failed to mark the mesh would show up as
    // the previous case's shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UIMesh& mesh = image->mesh();
        EXPECT_NEAR(Area(mesh) / 40000.0f, c.areaShare, 1e-4f);
        ExpectRectNear(Bounds(mesh), c.bounds, 1e-3f);
        for (const UIVertex& v : mesh.vertices) {
            // The coordinates stay tied to the position in the full rect: a partial fill crops the
            // picture and does not squeeze it.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 100) / 200, 1e-5f);
        }
    }
}

TEST_F(UiImageTest, EmptyFillDrawsNothingAndRadialFillsKeepProportionOnAnyRect) {
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.0f);
    EXPECT_EQ(image->mesh().triangleCount(), 0u);

    image->rectTransform()->SetSizeDelta({400, 100});
    image->SetFillAmount(0.25f);
    // A quarter of 400 × 100 is 10000, although the rect is far from square.
    EXPECT_NEAR(Area(image->mesh()), 400 * 100 * 0.25f, 0.01f);
}

TEST_F(UiImageTest, MeshFollowsRectChangesWithoutBeingMarked) {
    EXPECT_FLOAT_EQ(Area(image->mesh()), 40000.0f);
    image->rectTransform()->SetSizeDelta({100, 50});
    EXPECT_FLOAT_EQ(Area(image->mesh()), 5000.0f);
    Screen::SetSize(540, 960); // local units stay; only the canvas scale changes
    EXPECT_FLOAT_EQ(Area(image->mesh()), 5000.0f);
}

TEST_F(UiImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    image->SetSprite(Sprite::Create("Wide", 64, 32));
    image->SetPreserveAspect(true);
    // The sprite is 2:1, so the 200-unit width is the limit and the height becomes 100, centred as
    // the pivot is.
    EXPECT_EQ(Bounds(image->mesh()), Rect(-100, -50, 200, 100));
    image->rectTransform()->SetPivot({0.5f, 0.0f});
    // With the pivot on the bottom edge, the fitted picture rests there and the spare 100 units
    // lie above it.
    EXPECT_EQ(Bounds(image->mesh()), Rect(-100, 0, 200, 100));
    image->SetPreserveAspect(false);
    EXPECT_EQ(Bounds(image->mesh()), Rect(-100, 0, 200, 200));
}

TEST_F(UiImageTest, SpriteGivesTheTextureAndNativeSize) {
    auto sprite = Sprite::Create("Icon", 48, 24);
    image->SetSprite(sprite);
    EXPECT_EQ(image->mainTexture(), sprite->texture().get());
    image->SetNativeSize();
    // Native size takes one canvas unit per sprite pixel here.
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(48, 24));
    image->SetSprite(nullptr);
    EXPECT_EQ(image->mainTexture(), nullptr);
}

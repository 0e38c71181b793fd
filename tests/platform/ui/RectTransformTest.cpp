/*
 * Checks how anchors, pivot, size delta and anchored position become a rect on the screen. The
 * tests build rects under a canvas, change the screen, the parent or the transform, and compare
 * worldRect() in pixels from the bottom-left corner; no explicit layout call is made in between.
 * Two paths are covered: layout values that place the transform, and a moved or reparented
 * transform whose new place is read back into the anchored position. MakeRect's braces give
 * position, size, minimum anchor, maximum anchor and pivot.
 */
#include "platform/ui/RectTransform.h"

#include "UiTestScene.h"
#include "platform/Transform.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {
// One screen size and the pixel rects expected on it, written as x, y, width, height.
struct ScreenCase {
    const char* name;
    int width, height;
    Rect topRight; // 200 × 100 at (-20, -30) from the top-right corner, pivot at its top-right
    Rect centre;   // 300 × 200, 100 units above the centre
    Rect banner;   // stretched along the bottom edge, 150 units high
};

class UiRectLayoutTest : public UiTest {};
} // namespace

TEST_F(UiRectLayoutTest, AnchorsPivotsAndScalingPlaceWidgetsInScreenPixels) {
    // Canvas matching width: 1 px per unit at 1080 wide, 0.5 at 540, 1920/1080 on the wide screen,
    // where the canvas is 1080 × 607.5 units.
    const float w = 1920.0f / 1080.0f;
    // On the reference screen the corner widget starts at 1080 - 20 - 200 = 860 and 1920 - 30 -
    // 100 = 1790. The wide canvas is 607.5 units high, so there the same sum gives 607.5 - 30 -
    // 100 = 477.5 units before scaling.
    const ScreenCase cases[] = {
        {"reference", 1080, 1920, {860, 1790, 200, 100}, {390, 960, 300, 200}, {0, 0, 1080, 150}},
        {"half", 540, 960, {430, 895, 100, 50}, {195, 480, 150, 100}, {0, 0, 540, 75}},
        {"wide",
         1920,
         1080,
         {860 * w, 477.5f * w, 200 * w, 100 * w},
         {390 * w, 303.75f * w, 300 * w, 200 * w},
         {0, 0, 1920, 150 * w}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* topRight = MakeRect(canvas, "TopRight", {{-20, -30}, {200, 100}, {1, 1}, {1, 1}, {1, 1}});
    RectTransform* centre = MakeRect(canvas, "Centre", {{0, 100}, {300, 200}});
    // The anchors span the full width, so a size delta of 0 in x means as wide as the canvas,
    // while 150 in y is a plain height.
    RectTransform* banner = MakeRect(canvas, "Banner", {{0, 0}, {0, 150}, {0, 0}, {1, 0}, {0.5f, 0}});

    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rects are made once and not touched again; the screen change alone has to move them.
        Screen::SetSize(c.width, c.height);
        ExpectRectNear(topRight->worldRect(), c.topRight, 0.01f);
        ExpectRectNear(centre->worldRect(), c.centre, 0.01f);
        ExpectRectNear(banner->worldRect(), c.banner, 0.01f);
        // The layout values in canvas units do not change with the screen.
        EXPECT_EQ(topRight->anchoredPosition(), Vector2(-20, -30));
        EXPECT_EQ(banner->rect().size(), Vector2(canvas->rectTransform()->rect().width, 150));
    }
}

TEST_F(UiRectLayoutTest, MatchingHeightKeepsTheCanvasTallOnAWideScreen) {
    Canvas* canvas = MakeCanvas();
    canvas->SetMatchWidthOrHeight(1.0f);
    RectTransform* topRight = MakeRect(canvas, "TopRight", {{-20, -30}, {200, 100}, {1, 1}, {1, 1}, {1, 1}});
    Screen::SetSize(1920, 1080);
    // Matching the height gives 1080 / 1920 = 0.5625 px per unit. The widget's left edge lies 20 +
    // 200 = 220 units from the right side, and its bottom 30 + 100 = 130 units from the top.
    const float s = 1080.0f / 1920.0f;
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1920.0f, 1e-3f);
    ExpectRectNear(topRight->worldRect(), {1920 - 220 * s, 1080 - 130 * s, 200 * s, 100 * s}, 0.01f);
}

TEST_F(UiRectLayoutTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {{0, 0}, {400, 400}});
    RectTransform* corner = MakeRect(panel, "Corner", {{-10, -10}, {50, 50}, {1, 1}, {1, 1}, {1, 1}});
    // Stretched over the panel with a size delta of -20, it is inset by 10 on each side.
    RectTransform* fill = MakeRect(panel, "Fill", {{0, 0}, {-20, -20}, {0, 0}, {1, 1}});
    // The panel's top-right corner is at (740, 1160). Going in 10 for the offset and 50 for the
    // size gives the 60.
    ExpectRectNear(corner->worldRect(), {1080 / 2 + 200 - 60, 960 + 200 - 60, 50, 50});

    panel->SetSizeDelta({600, 200});
    ExpectRectNear(corner->worldRect(), {540 + 300 - 60, 960 + 100 - 60, 50, 50});
    // The 600 × 200 panel less 20 each way is 580 × 180.
    ExpectRectNear(fill->worldRect(), {540 - 290, 960 - 90, 580, 180});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(UiRectLayoutTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {{0, 0}, {400, 400}});
    RectTransform* box = MakeRect(panel, "Box", {{30, 40}, {100, 50}});
    box->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(box->anchoredPosition(), Vector2(30, 40));
    // The unchanged (30, 40) now counts from the panel's bottom-left corner at (340, 760), and the
    // central pivot takes off half the box, 50 and 25.
    ExpectRectNear(box->worldRect(), {340 + 30 - 50, 760 + 40 - 25, 100, 50});
    box->SetPivot({0, 0});
    // With the pivot at the box's own bottom-left corner, nothing is taken off any more.
    ExpectRectNear(box->worldRect(), {340 + 30, 760 + 40, 100, 50});
}

TEST_F(UiRectLayoutTest, MovingTheTransformMovesTheRectAndSurvivesAResize) {
    // Tweens move widgets through their Transform in screen pixels; the rect follows and the move is
    // kept in anchoredPosition when the screen changes afterwards.
    Canvas* canvas = MakeCanvas();
    RectTransform* coin = MakeRect(canvas, "Coin", {{0, 0}, {100, 100}, {0.5f, 1}, {0.5f, 1}});
    coin->transform()->SetPosition({600, 1700, 0});
    // The anchor is the middle of the canvas's top edge, (540, 1920), so (600, 1700) reads back as
    // (60, -220).
    EXPECT_NEAR(coin->anchoredPosition().x, 60.0f, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition().y, -220.0f, 1e-3f);
    ExpectRectNear(coin->worldRect(), {550, 1650, 100, 100});

    Screen::SetSize(540, 1200); // the canvas becomes 1080 × 2400 units
    EXPECT_NEAR(coin->anchoredPosition().x, 60.0f, 1e-3f);
    EXPECT_NEAR(coin->anchoredPosition().y, -220.0f, 1e-3f);
    // At half scale the coin's centre is 270 + 30 = 300 across and 110 px below the top, and its
    // half size is 25 px.
    ExpectRectNear(coin->worldRect(), {275, 1200 - 110 - 25, 50, 50});
}

TEST_F(UiRectLayoutTest, ReparentingKeepsTheWorldPlacement) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeRect(canvas, "Left", {{-300, 0}, {200, 800}});
    RectTransform* right = MakeRect(canvas, "Right", {{300, 0}, {400, 400}});
    RectTransform* item = MakeRect(left, "Item", {{0, 100}, {50, 50}, {0.5f, 1}, {0.5f, 1}});
    Rect before = item->worldRect();
    // Passing true keeps the world position, so the anchored position must be worked out afresh
    // against the new parent: the centre at (240, 1460) is (-600, 300) from the top middle of
    // Right, (840, 1160).
    item->transform()->SetParent(right->transform(), true);
    ExpectRectNear(item->worldRect(), before);
    // Later resizes of the new parent move it by its anchors from there.
    right->SetSizeDelta({400, 600});
    // The parent grows by 200 about its centre, so its top edge, where the item is anchored, rises
    // by 100.
    ExpectRectNear(item->worldRect(), {before.x, before.y + 100, 50, 50});
}

TEST_F(UiRectLayoutTest, ReparentingWithLocalValuesKeepsTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeRect(canvas, "Left", {{-300, 0}, {200, 800}});
    RectTransform* right = MakeRect(canvas, "Right", {{300, 0}, {400, 400}});
    RectTransform* item = MakeRect(left, "Item", {{-10, -10}, {50, 50}, {1, 1}, {1, 1}, {1, 1}});
    // Passing false keeps the local layout values, so the item jumps to the matching corner of the
    // new parent.
    item->transform()->SetParent(right->transform(), false);
    EXPECT_EQ(item->anchoredPosition(), Vector2(-10, -10));
    ExpectRectNear(item->worldRect(), {1040 - 60, 1160 - 60, 50, 50}); // right's top-right corner
}

TEST_F(UiRectLayoutTest, APrefabCopiedUnderACanvasSitsAtItsAnchors) {
    Prefab prefab("Popup");
    // The prefab is laid out before it has any canvas above it; its placement is checked on the
    // copy.
    RectTransform* root = RectTransform::Require(prefab.root());
    root->SetAnchors({1, 1}, {1, 1});
    root->SetPivot({1, 1});
    root->SetSizeDelta({300, 0});
    root->SetAnchoredPosition({-50, -50});
    RectTransform* body = RectTransform::Create("Body", prefab.root()->transform());
    body->SetAnchors({0, 0}, {1, 1});
    body->SetSizeDelta({-20, -20});
    MakeRect(body, "Close", {{0, 0}, {40, 40}, {1, 1}, {1, 1}, {1, 1}});

    Canvas* canvas = MakeCanvas();
    GameObject* copy = Instantiate(prefab.root(), canvas->transform());
    auto* copyRoot = copy->GetComponent<RectTransform>();
    copyRoot->SetAnchors({1, 0}, {1, 1}); // stretched down the right edge of the screen
    // The height is the canvas's 1920 plus a size delta of 0, hung from a pivot 50 below the top,
    // so the rect reaches 50 below the screen. Its left edge is 1080 - 50 - 300.
    ExpectRectNear(copyRoot->worldRect(), {1080 - 350, -50, 300, 1920});
    RectTransform* close = copy->transform()->Find("Body/Close")->gameObject()->GetComponent<RectTransform>();
    // The 60 is the root's offset of 50 plus the body's inset of 10; the button's own 40 comes on
    // top.
    ExpectRectNear(close->worldRect(), {1080 - 60 - 40, 1920 - 60 - 40, 40, 40});
}

TEST_F(UiRectLayoutTest, OffsetsSetTheEdgesOfAStretchedRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {{0, 0}, {400, 400}});
    RectTransform* inner = MakeRect(panel, "Inner", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
    inner->SetOffsetMin({10, 20});
    inner->SetOffsetMax({-30, -40});
    // The offsets are measured from the two anchor corners: x runs from 350 to 710 and y from 780
    // to 1120.
    ExpectRectNear(inner->worldRect(), {340 + 10, 760 + 20, 360, 340});
    EXPECT_EQ(inner->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(inner->offsetMax(), Vector2(-30, -40));
    // Axis 0 is the width. The anchors span 400 units there, so a width of 100 means a size delta
    // of -300.
    inner->SetSizeWithCurrentAnchors(0, 100);
    EXPECT_FLOAT_EQ(inner->rect().width, 100.0f);
}

TEST_F(UiRectLayoutTest, RotationAndScaleOfTheTransformShapeTheRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect(canvas, "Box", {{0, 0}, {200, 200}});
    box->transform()->SetLocalScale({2, 0.5f, 1});
    // Scaling works about the central pivot: 400 × 100 around (540, 960).
    ExpectRectNear(box->worldRect(), {340, 910, 400, 100});

    box->transform()->SetLocalScale({1, 1, 1});
    box->transform()->SetLocalEulerAngles({0, 0, 45});
    // Half the square's diagonal is 100 × √2, about 141.4, so 140 above the centre is just inside.
    // The point (95, 95) is outside because 95 + 95 = 190 exceeds that.
    EXPECT_TRUE(box->ContainsWorldPoint({540, 960 + 140}));      // the diamond's upper tip
    EXPECT_FALSE(box->ContainsWorldPoint({540 + 95, 960 + 95})); // an old corner, now outside
    // A zero scale cannot be inverted to bring the point into local space; even the centre must
    // then count as outside.
    box->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(box->ContainsWorldPoint({540, 960}));
}

TEST_F(UiRectLayoutTest, ANewRectStartsAtItsAnchorsAndAMovedOneStaysPut) {
    Canvas* canvas = MakeCanvas();
    RectTransform* fresh = RectTransform::Create("Fresh", canvas->transform());
    fresh->SetSizeDelta({10, 10});
    fresh->SetAnchors({0, 1}, {0, 1});
    EXPECT_EQ(fresh->anchoredPosition(), Vector2(0, 0));
    // The anchor is the top-left corner (0, 1920), and the central pivot takes off half of 10.
    ExpectRectNear(fresh->worldRect(), {-5, 1915, 10, 10});

    GameObject* moved = GameObject::New("Moved", canvas->transform());
    moved->transform()->SetPosition({100, 200, 0});
    // Adding the image brings a rect transform to an object that already has a place. The place is
    // kept and expressed from the canvas centre as (-440, -760).
    RectTransform* rt = moved->AddComponent<Image>()->rectTransform();
    EXPECT_EQ(Vector2(rt->transform()->position()), Vector2(100, 200));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100 - 540, 200 - 960));
}

TEST_F(UiRectLayoutTest, RectWithoutAParentRectUsesItsSizeDelta) {
    RectTransform* loose = RectTransform::Create("Loose");
    loose->SetSizeDelta({30, 40});
    loose->SetPivot({0, 0});
    // There is no parent rect for the anchors to span, so the size delta is the whole size.
    EXPECT_EQ(loose->rect(), Rect(0, 0, 30, 40));
    // Require hands back the rect transform the object already has.
    EXPECT_EQ(RectTransform::Require(loose->gameObject()), loose);
}

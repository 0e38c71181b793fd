/*
 * Checks how a canvas turns screen size into a scale and a layout, and in what order canvases and
 * their graphics are drawn. Screen::SetSize, canvas settings and hand-made moves change the
 * inputs, and the tests then read rects, Transforms or draw lists without running a frame, so
 * those reads must bring the layout up to date themselves. Expected positions are in pixels for
 * screen-space canvases and in world units for world-space ones.
 */
#include "UiTestScene.h"
#include "platform/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
class UiCanvasTest : public UiTest {};

// Keeps the order of the input, so comparing the result also compares draw order.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
    std::vector<std::string> out;
    for (const Graphic* g : graphics)
        out.push_back(g->name());
    return out;
}
} // namespace

TEST_F(UiCanvasTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The two ratios are width / 1080 and height / 1920, and match moves from the first to the
    // second. For 1920x1080 they are 1.7778 and 0.5625; halfway in log space is the root of their
    // product, 1, where a plain average would give 1.17. For 1170x2532 it is the root of 1.08333 *
    // 1.31875, or 1.19526.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},      {540, 960, 0.0f, 0.5f},        {540, 960, 1.0f, 0.5f},
        {1920, 1080, 0.0f, 1.777778f}, {1920, 1080, 1.0f, 0.5625f},   {1920, 1080, 0.5f, 1.0f},
        {1170, 2532, 0.5f, 1.195260f}, {1170, 2532, 0.0f, 1.083333f},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The rect is in canvas units, so units times scale must give the pixels back. At 540x960
        // the scale is 0.5 and the rect stays 1080 by 1920.
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.height), 0.01f);
        ExpectRectNear(canvas->rectTransform()->worldRect(),
                       {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0.01f);
    }
}

TEST_F(UiCanvasTest, OutOfRangeSettingsFallBackToSaneValues) {
    Canvas* canvas = MakeCanvas();
    canvas->SetMatchWidthOrHeight(3.0f);
    // Match is clamped to 0..1, so 3 becomes 1.
    EXPECT_EQ(canvas->matchWidthOrHeight(), 1.0f);
    canvas->SetReferenceResolution({0, -5});
    // A resolution with a side that is not positive is replaced as a whole by 1080 by 1920, which
    // keeps the scale's divisions valid.
    EXPECT_EQ(canvas->referenceResolution(), Vector2(1080, 1920));
    Screen::SetSize(0, 0); // a minimised window
    // With no screen area the ratios would be 0, which has no logarithm, so the scale is 1 while
    // the rect shrinks to nothing.
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(0, 0));
}

TEST_F(UiCanvasTest, GraphicsDrawInHierarchyOrderSkippingHiddenOnes) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage(canvas, "Back");
    MakeImage(back, "BackChild");
    Image* hidden = MakeImage(canvas, "Hidden");
    MakeImage(hidden, "UnderHidden");
    // An inactive object takes its children out of the list too, so UnderHidden is missing as
    // well.
    hidden->gameObject()->SetActive(false);
    Image* off = MakeImage(canvas, "Off");
    off->SetEnabled(false);
    RectTransform* nestedRect = MakeRect(canvas, "Nested");
    auto* nested = nestedRect->gameObject()->AddComponent<Canvas>();
    MakeImage(nestedRect, "InNested");
    MakeRect(canvas, "Front")->gameObject()->AddComponent<Text>();

    EXPECT_EQ(Names(canvas->GetGraphicsInDrawOrder()),
              (std::vector<std::string>{"Back", "BackChild", "InNested", "Front"}));
    // Switching off a nested canvas hides everything below it, though the InNested image itself is
    // still enabled.
    nested->SetEnabled(false);
    EXPECT_EQ(Names(canvas->GetGraphicsInDrawOrder()),
              (std::vector<std::string>{"Back", "BackChild", "Front"}));
    // The nested canvas is not a root and never listed on its own.
    EXPECT_EQ(Canvas::ScreenCanvasesInDrawOrder(), std::vector<Canvas*>{canvas});
}

TEST_F(UiCanvasTest, CanvasesDrawBySortingOrderThenEnableOrder) {
    Canvas* hud = MakeCanvas("Hud", 5);
    Canvas* popup = MakeCanvas("Popup", 10);
    Canvas* background = MakeCanvas("Background", -1);
    Canvas* alsoHud = MakeCanvas("AlsoHud", 5);
    // Lower sorting orders come first, so later entries draw on top. Hud and AlsoHud share 5 and
    // keep the order in which they were enabled.
    EXPECT_EQ(Canvas::ScreenCanvasesInDrawOrder(), (std::vector<Canvas*>{background, hud, alsoHud, popup}));
    popup->SetEnabled(false);
    hud->gameObject()->SetActive(false);
    EXPECT_EQ(Canvas::ScreenCanvasesInDrawOrder(), (std::vector<Canvas*>{background, alsoHud}));
}

TEST_F(UiCanvasTest, WorldSpaceCanvasKeepsItsOwnPlacementAndTakesNoHits) {
    Canvas* world = MakeCanvas("Label");
    world->SetRenderMode(Canvas::RenderMode::WorldSpace);
    world->transform()->SetPosition({3, 1, 10});
    // A scale of 0.01 makes the 200 by 100 canvas 2 by 1 world units. Around (3, 1) it spans x 2
    // to 4 and y 0.5 to 1.5, which gives the corner values below.
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    world->rectTransform()->SetSizeDelta({200, 100});
    Image* image = MakeImage(world, "Back", {{0, 0}, {200, 100}});

    EXPECT_EQ(world->transform()->position(), Vector3(3, 1, 10));
    EXPECT_EQ(world->scaleFactor(), 1.0f);
    EXPECT_EQ(world->rectTransform()->rect().size(), Vector2(200, 100));
    auto corners = image->rectTransform()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 1.5f, 1e-4f);
    EXPECT_TRUE(Canvas::ScreenCanvasesInDrawOrder().empty());
    EXPECT_EQ(Canvas::WorldCanvases(), std::vector<Canvas*>{world});
    // The point is the canvas centre in world coordinates; with no screen canvas present, nothing
    // may be hit there.
    EXPECT_EQ(EventSystem::RaycastTopmost({3, 1}), nullptr);
}

TEST_F(UiCanvasTest, GraphicsFindTheirRootCanvas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* nestedRect = MakeRect(canvas, "Nested");
    nestedRect->gameObject()->AddComponent<Canvas>();
    Image* image = MakeImage(nestedRect, "Image");
    Image* loose = RectTransform::Create("Loose")->gameObject()->AddComponent<Image>();
    // The search goes past the nested canvas to the outermost one, and gives null when no canvas
    // is above the graphic.
    EXPECT_EQ(image->canvas(), canvas);
    EXPECT_EQ(loose->canvas(), nullptr);
}

TEST_F(UiCanvasTest, CollectingGraphicsBringsTheirTransformsUpToDate) {
    // The renderer draws each mesh with the graphic's Transform matrix, so after a resize the draw list
    // must leave every Transform where the anchors now put it.
    Canvas* canvas = MakeCanvas();
    // Stretched along the top edge with a height of 200 and its pivot on that edge, so on a
    // 2400-unit canvas it covers y 2200 to 2400.
    RectTransform* panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 200}, {0, 1}, {1, 1}, {0.5f, 1}});
    Image* badge = MakeImage(panel, "Badge", {{-60, -100}, {80, 80}, {1, 0.5f}, {1, 0.5f}});
    Screen::SetSize(720, 1600); // the canvas becomes 1080 × 2400 units
    // This call has to do the placing. Reading a rect before it could place the badge first and
    // hide a stale Transform.
    ASSERT_EQ(canvas->GetGraphicsInDrawOrder(), std::vector<Graphic*>{badge});
    Vector3 p = badge->transform()->position();
    // The badge hangs from the middle of the panel's right side, (1080, 2300), offset by (-60,
    // -100) to (1020, 2200) units. Times 2/3 that is (680, 1466.67) pixels.
    EXPECT_NEAR(p.x, (1080 - 60) * (720.0f / 1080), 1e-3f);
    EXPECT_NEAR(p.y, (2400 - 100 - 100) * (720.0f / 1080), 1e-3f);
}

TEST_F(UiCanvasTest, TheDrawWalkPlacesEveryRectAsItsOwnReadWould) {
    // Two copies of one nested layout (stretched, corner-anchored, pivoted, moved by hand, under a plain
    // object without a rect): one is placed by the draw-order walk, the other by reading each rect on its
    // own. They must agree exactly, after every change of the screen or of the canvas.
    struct Tree {
        Canvas* canvas;
        std::vector<Transform*> nodes;
    };
    auto build = [](const std::string& name) {
        Tree tree{MakeCanvas(name), {}};
        RectTransform* bar = MakeRect(tree.canvas, "Bar", {{0, -40}, {-80, 160}, {0, 1}, {1, 1}, {0.5f, 1}});
        RectTransform* badge =
            MakeRect(bar, "Badge", {{-30, 0}, {120, 120}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}});
        RectTransform* label = MakeRect(badge, "Label", {{5, -5}, {-10, -10}, {0, 0}, {1, 1}});
        GameObject* plain = GameObject::New("Plain", bar->transform());
        RectTransform* loose = MakeRect(plain->transform(), "Loose", {{10, 10}, {50, 50}, {0, 0}, {0, 0}});
        RectTransform* moved = MakeRect(tree.canvas, "Moved", {{0, 0}, {200, 80}, {0.5f, 0}, {0.5f, 0}});
        // Moves the rect through its Transform rather than its anchored position, so both ways of
        // placing must take the manual move into account.
        moved->transform()->SetLocalPosition({33, 44, 0});
        for (RectTransform* rt : {bar, badge, label, loose, moved})
            rt->gameObject()->AddComponent<Image>();
        // Both trees list their nodes in the same order, because the comparison pairs them by
        // index. Plain is included although it has no rect, as Loose is placed beneath it.
        tree.nodes = {tree.canvas->transform(), bar->transform(),   badge->transform(), label->transform(),
                      plain->transform(),       loose->transform(), moved->transform()};
        return tree;
    };
    Tree walked = build("Walked"), read = build("Read");
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        // The walk is what places the first tree, so it runs before any position is read. All five
        // images must be found, including Loose beneath the plain object.
        EXPECT_EQ(walked.canvas->GetGraphicsInDrawOrder().size(), 5u);
        // The rects are read for their effect, the result being dropped. The draw walk must not be
        // used on this tree, or the walk would be compared with itself.
        for (Transform* t : read.nodes)
            if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->worldRect();
        for (size_t i = 0; i < walked.nodes.size(); ++i) {
            SCOPED_TRACE(walked.nodes[i]->name());
            EXPECT_EQ(walked.nodes[i]->localPosition(), read.nodes[i]->localPosition());
            EXPECT_EQ(walked.nodes[i]->position(), read.nodes[i]->position());
            EXPECT_EQ(walked.nodes[i]->lossyScale(), read.nodes[i]->lossyScale());
        }
    };
    compare("first placement");
    Screen::SetSize(720, 1600);
    compare("a taller screen");
    for (Tree* tree : {&walked, &read}) {
        // Matching on height changes the scale from 720 / 1080 to 1600 / 1920 = 0.8333, so the
        // canvas is 864 by 1920 units instead of 1080 by 2400.
        tree->canvas->SetMatchWidthOrHeight(1.0f);
        tree->canvas->transform()->SetPosition({5, 5, 0}); // moved by hand: the canvas takes it back
    }
    compare("the canvas matched on height and moved");
    for (Tree* tree : {&walked, &read})
        tree->canvas->SetReferenceResolution({720, 1280});
    compare("another reference resolution");
    // Half of 720 by 1600: the canvas is centred on the screen again and nothing of the manual
    // move to (5, 5) remains.
    EXPECT_EQ(walked.canvas->transform()->position(), Vector3(360, 800, 0));
}

TEST_F(UiCanvasTest, PixelRectIsTheScreenForScreenSpace) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(540, 960);
    EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, 540, 960));
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->transform()->SetPosition({10.4f, 20.6f, 0});
    canvas->rectTransform()->SetSizeDelta({100, 50});
    // The edges are rounded, not the size: -39.6 and 60.4 give -40 and 60, and -4.4 and 45.6 give
    // -4 and 46, so the width is 100 and the height 50.
    EXPECT_EQ(canvas->pixelRect(), Rect(-40, -4, 100, 50)); // -39.6 .. 60.4, -4.4 .. 45.6
}

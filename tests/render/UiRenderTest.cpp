/*
 * Builds small UI trees in code, draws a frame of each and judges the result by the pixels of the
 * returned picture. The helpers make a canvas, hang a widget on it, turn the widget's world
 * rectangle into picture rows and columns, and count pixels that pass a test. World rectangles
 * have y growing upwards while picture rows grow downwards, so each vertical position has to be
 * flipped once. Rectangles are read after a frame has been drawn. Where a test loops over cases,
 * it clears the engine or destroys the old canvas, since widgets left from one case would spoil
 * the next.
 */
#include "RenderTestSupport.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <string>

using rendertest::Near;
using rendertest::RenderTest;

namespace {
// The render mode is left at its default, which the tests rely on for a canvas laid over the
// screen with world rectangles in pixels.
Canvas* ScreenCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::New(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// A rect of size (canvas units) centred on the canvas.
template <class T>
T* Widget(Canvas* canvas, const std::string& name, Vector2 size, Vector2 position = {0.0f, 0.0f}) {
    // The default anchors are kept, so position zero means the canvas centre. Widgets of one
    // canvas draw in the order they are made, so a background panel has to be created before the
    // text or image above it.
    RectTransform* rt = RectTransform::Create(name, canvas->rectTransform()->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt->gameObject()->AddComponent<T>();
}

// The widget's rectangle in image pixels (rows from the top), shrunk by inset on every side.
struct PixelRect {
    // x0 and y0 are inside the rectangle, x1 and y1 are the first column and row past it.
    int x0, y0, x1, y1;
};
PixelRect ImageRect(const Graphic* g, int imageHeight, int inset = 0) {
    // The flip swaps the vertical edges: with imageHeight 960, a yMax of 555 becomes the first row
    // 405 and a yMin of 405 becomes the end row 555. The casts drop fractions, so an edge can be
    // off by a pixel and callers leave some slack.
    Rect r = g->rectTransform()->worldRect();
    return {static_cast<int>(r.xMin()) + inset, imageHeight - static_cast<int>(r.yMax()) + inset,
            static_cast<int>(r.xMax()) - inset, imageHeight - static_cast<int>(r.yMin()) - inset};
}

// The rectangle is not clipped to the image, so it has to lie within it; an empty or inverted one
// counts 0. Being a plain function pointer, test cannot carry captured state.
int CountIn(const Bitmap& image, PixelRect r, bool (*test)(Bitmap::Pixel)) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (test(image.At(x, y))) ++n;
    return n;
}

// All three channels must be below 90 of 255, so saturated red or blue is not dark, nor is the
// lighter fringe of a smoothed glyph.
bool Dark(Bitmap::Pixel p) {
    return p.r < 90 && p.g < 90 && p.b < 90;
}
} // namespace

TEST_F(RenderTest, AnImageFillsItsRectOnTopOfTheWorld) {
    Canvas* canvas = ScreenCanvas("HUD");
    auto* image = Widget<Image>(canvas, "Panel", {300.0f, 300.0f});
    image->SetColor(Color::Red());
    Bitmap picture = Frame();
    PixelRect r = ImageRect(image, Height);
    EXPECT_NEAR(r.x1 - r.x0, 150, 2) << "a 1080-unit canvas on a 540-pixel screen: half a pixel per unit";
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_TRUE(Near(picture.At((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2), 1.0f, 0.0f, 0.0f, 2));
    // Here the wide tolerance of 40 makes the check stricter: three pixels outside the corner,
    // even a colour merely close to red fails.
    EXPECT_FALSE(Near(picture.At(r.x0 - 3, r.y0 - 3), 1.0f, 0.0f, 0.0f, 40));
    EXPECT_FALSE(Near(picture.At(r.x1 + 3, r.y1 + 3), 1.0f, 0.0f, 0.0f, 40));
}

TEST_F(RenderTest, AWidgetsTintMultipliesItsColour) {
    auto* image = Widget<Image>(ScreenCanvas("HUD"), "Panel", {300.0f, 300.0f});
    // White is 1 in each channel, so the product is the tint itself: 1 * 0.5, 1 * 1 and 1 * 0.
    image->SetColor(Color::White());
    image->SetTint({0.5f, 1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 0.5f, 1.0f, 0.0f, 3));
}

// A filled image draws only its share, from its origin.
TEST_F(RenderTest, AFilledImageDrawsItsShareFromItsOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool lowSide; // the left (horizontal) or bottom (vertical) half is the drawn one
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, static_cast<int>(Image::OriginHorizontal::Left), true},
        {Image::FillMethod::Horizontal, static_cast<int>(Image::OriginHorizontal::Right), false},
        {Image::FillMethod::Vertical, static_cast<int>(Image::OriginVertical::Bottom), true},
        {Image::FillMethod::Vertical, static_cast<int>(Image::OriginVertical::Top), false},
    };
    for (const Case& c : cases) {
        // Without a fresh start the previous bar would still be drawn, for example filling the
        // left half while the right-origin case expects it empty.
        Engine::Reset();
        auto* bar = Widget<Image>(ScreenCanvas("HUD"), "Bar", {600.0f, 600.0f});
        bar->SetColor(Color::Green());
        bar->SetType(Image::Type::Filled);
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(0.5f);
        Bitmap picture = Frame();
        PixelRect r = ImageRect(bar, Height);
        // The bar is 600 units, about 300 pixels, so q is about 75 and the samples fall in the
        // middle of each half, far from the fill's edge at the centre.
        int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2, q = (r.x1 - r.x0) / 4;
        bool horizontal = c.method == Image::FillMethod::Horizontal;
        // Image rows grow downwards: the bottom half is at larger y.
        Bitmap::Pixel low = horizontal ? picture.At(cx - q, cy) : picture.At(cx, cy + q);
        Bitmap::Pixel high = horizontal ? picture.At(cx + q, cy) : picture.At(cx, cy - q);
        // One half must be green and the other not, so a bar drawn whole, not at all or from the
        // wrong end fails.
        EXPECT_EQ(Near(low, 0.0f, 1.0f, 0.0f, 4), c.lowSide) << "case origin " << c.origin;
        EXPECT_EQ(Near(high, 0.0f, 1.0f, 0.0f, 4), !c.lowSide) << "case origin " << c.origin;
    }
}

TEST_F(RenderTest, AHigherSortingOrderCanvasDrawsOnTopWhicheverWasMadeFirst) {
    for (bool topFirst : {true, false}) {
        Engine::Reset();
        Canvas* top = nullptr;
        Canvas* bottom = nullptr;
        if (topFirst) {
            top = ScreenCanvas("Top", 5);
            bottom = ScreenCanvas("Bottom", 1);
        } else {
            bottom = ScreenCanvas("Bottom", 1);
            top = ScreenCanvas("Top", 5);
        }
        // The top canvas's panel is made first in both rounds, so an order by widget creation
        // would leave red at the centre, where the two panels overlap.
        Widget<Image>(top, "TopPanel", {300.0f, 300.0f})->SetColor(Color::Blue());
        Widget<Image>(bottom, "BottomPanel", {600.0f, 600.0f})->SetColor(Color::Red());
        EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 0.0f, 0.0f, 1.0f, 2)) << topFirst;
    }
}

// Dark glyphs on a light panel appear inside the label's rect and nowhere when the label is empty.
TEST_F(RenderTest, TextDrawsDarkGlyphsInsideItsRect) {
    Canvas* canvas = ScreenCanvas("HUD");
    Widget<Image>(canvas, "Panel", {900.0f, 400.0f})->SetColor(Color::White());
    auto* label = Widget<Text>(canvas, "Label", {900.0f, 400.0f});
    label->SetColor(Color::Black());
    label->SetFontSize(120);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetText("LEVEL 7");
    Bitmap shown = Frame();
    // The same rectangle is used again after the text is emptied, so both counts cover the same
    // pixels.
    PixelRect r = ImageRect(label, Height);
    int inside = CountIn(shown, r, Dark);
    EXPECT_GT(inside, 200);
    // These two areas leave one row free at each edge of the label, as slack for the dropped
    // fractions. They also need a backdrop that is not itself dark.
    EXPECT_EQ(CountIn(shown, {0, 0, Width, r.y0 - 1}, Dark), 0) << "no glyph above the label";
    EXPECT_EQ(CountIn(shown, {0, r.y1 + 1, Width, Height}, Dark), 0) << "no glyph below the label";

    label->SetText("");
    // With the text gone only the white panel fills the rectangle, which shows that the dark
    // pixels counted before were glyphs.
    EXPECT_EQ(CountIn(Frame(), r, Dark), 0);
}

TEST_F(RenderTest, TextIsPlacedByItsAlignment) {
    struct Case {
        Text::Alignment alignment;
        int column; // -1 left third, 0 middle, +1 right third
        int row;    // -1 upper third, 0 middle, +1 lower third (image rows grow downwards)
    };
    const Case cases[] = {
        {Text::Alignment::UpperLeft, -1, -1},  {Text::Alignment::MiddleCenter, 0, 0},
        {Text::Alignment::LowerRight, +1, +1}, {Text::Alignment::UpperRight, +1, -1},
        {Text::Alignment::LowerLeft, -1, +1},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Canvas* canvas = ScreenCanvas("HUD");
        Widget<Image>(canvas, "Panel", {960.0f, 960.0f})->SetColor(Color::White());
        auto* label = Widget<Text>(canvas, "Label", {960.0f, 960.0f});
        label->SetColor(Color::Black());
        label->SetFontSize(90);
        label->SetAlignment(c.alignment);
        label->SetText("Hi");
        Bitmap picture = Frame();
        PixelRect r = ImageRect(label, Height);
        // The mean position of the dark pixels stands for the place of the text. In a rectangle
        // starting at column 30 and 480 wide, a mean column of 90 gives (90 - 30) / 480 = 0.125,
        // the left third.
        long sx = 0, sy = 0, n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                if (Dark(picture.At(x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // This has to stop the test before the divisions by n below, which would otherwise divide
        // by zero when no glyph was drawn.
        ASSERT_GT(n, 20) << static_cast<int>(c.alignment);
        float fx = (static_cast<float>(sx) / n - r.x0) / (r.x1 - r.x0);
        float fy = (static_cast<float>(sy) / n - r.y0) / (r.y1 - r.y0);
        // 0.2 gives -1, 0.5 gives 0 and 0.8 gives 1; a value exactly on a boundary counts as the
        // middle.
        auto third = [](float f) { return f < 1.0f / 3 ? -1 : f > 2.0f / 3 ? 1 : 0; };
        EXPECT_EQ(third(fx), c.column) << "alignment " << static_cast<int>(c.alignment) << " x " << fx;
        EXPECT_EQ(third(fy), c.row) << "alignment " << static_cast<int>(c.alignment) << " y " << fy;
    }
}

TEST_F(RenderTest, ASpriteImageIsSampledAcrossItsRect) {
    auto texture = std::make_shared<Texture2D>(2, 1, Color::White());
    // Point filtering keeps each of the two texels a flat half of the image, with no ramp from red
    // to blue between them.
    texture->SetFilterMode(Texture2D::FilterMode::Point);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Blue());
    auto* image = Widget<Image>(ScreenCanvas("HUD"), "Picture", {600.0f, 300.0f});
    image->SetSprite(std::make_shared<Sprite>("Halves", texture));
    Bitmap picture = Frame();
    PixelRect r = ImageRect(image, Height);
    // A quarter of the width in from either side is the middle of one texel's half.
    int cy = (r.y0 + r.y1) / 2, q = (r.x1 - r.x0) / 4;
    EXPECT_TRUE(Near(picture.At(r.x0 + q, cy), 1.0f, 0.0f, 0.0f, 2));
    EXPECT_TRUE(Near(picture.At(r.x1 - q, cy), 0.0f, 0.0f, 1.0f, 2));
}

// Solid widgets are drawn without blending; anything with alpha below one must still blend.
TEST_F(RenderTest, HalfTransparentWidgetsBlendOverWhatIsBelow) {
    Canvas* canvas = ScreenCanvas("HUD");
    Widget<Image>(canvas, "Below", {600.0f, 600.0f})->SetColor(Color::Red());
    auto* over = Widget<Image>(canvas, "Over", {300.0f, 300.0f});
    // Half of blue over half of red gives 0.5 * (0, 0, 1) + 0.5 * (1, 0, 0) = (0.5, 0, 0.5).
    over->SetColor({0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 0.5f, 0.0f, 0.5f, 3));
    // The same widget turns solid between two frames, so a choice to blend that was kept from the
    // first frame would leave red in the mix.
    over->SetColor(Color::Blue());
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 0.0f, 0.0f, 1.0f, 2));
}

TEST_F(RenderTest, ARectMaskClipsTheGraphicsBelowIt) {
    Canvas* canvas = ScreenCanvas("HUD");
    RectTransform* window = RectTransform::Create("Window", canvas->rectTransform()->transform());
    window->SetSizeDelta({400.0f, 400.0f});
    window->gameObject()->AddComponent<RectMask>();
    RectTransform* content = RectTransform::Create("Content", window->transform());
    // The content is 1000 units wide against the window's 400, so at half a pixel per unit it
    // reaches about 150 pixels past the mask on both sides. Without clipping, the samples 3 pixels
    // outside would be green.
    content->SetSizeDelta({1000.0f, 200.0f});
    auto* wide = content->gameObject()->AddComponent<Image>();
    wide->SetColor(Color::Green());
    Bitmap picture = Frame();
    Rect clip = window->worldRect();
    int cy = Height / 2;
    EXPECT_TRUE(Near(picture.At(static_cast<int>(clip.center().x), cy), 0.0f, 1.0f, 0.0f, 2));
    EXPECT_TRUE(Near(picture.At(static_cast<int>(clip.xMax()) - 3, cy), 0.0f, 1.0f, 0.0f, 2));
    EXPECT_FALSE(Near(picture.At(static_cast<int>(clip.xMax()) + 3, cy), 0.0f, 1.0f, 0.0f, 40))
        << "the part outside the mask is cut off";
    EXPECT_FALSE(Near(picture.At(static_cast<int>(clip.xMin()) - 3, cy), 0.0f, 1.0f, 0.0f, 40));
}

// A world-space canvas is part of the scene: drawn in perspective and hidden by what stands in front of it.
TEST_F(RenderTest, AWorldSpaceCanvasIsDrawnInTheSceneBehindNearerThings) {
    GameObject* cam = GameObject::New("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    GameObject* sign = GameObject::New("Sign");
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    // On this canvas sizes are in world units: a 4 by 4 sign at the origin, 10 in front of the
    // camera.
    canvas->rectTransform()->SetSizeDelta({4.0f, 4.0f});
    RectTransform* panel = RectTransform::Create("Panel", sign->transform());
    panel->SetSizeDelta({4.0f, 4.0f});
    panel->gameObject()->AddComponent<Image>()->SetColor(Color::Red());
    // This frame shows that the sign is visible at the centre before anything stands in front of
    // it, so the blue found there later is the wall's doing.
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f, 2));

    GameObject* wall = GameObject::New("Wall");
    // At z -2 the wall is 8 from the camera and the sign 10, so the wall has to win by depth.
    wall->transform()->SetPosition({0.0f, 0.0f, -2.0f});
    wall->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Quad(1.0f, 1.0f));
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(
        Material::Create("Wall", Material::Shader::Unlit, Color::Blue()));
    Bitmap picture = Frame();
    EXPECT_TRUE(Near(picture.At(Width / 2, Height / 2), 0.0f, 0.0f, 1.0f, 2));
    // Half the wall is 0.5 at distance 8, a ratio of 0.0625; half the panel is 2 at distance 10, a
    // ratio of 0.2. The sample 100 pixels to the side has to fall between those two edges.
    EXPECT_TRUE(Near(picture.At(Width / 2 + 100, Height / 2), 1.0f, 0.0f, 0.0f, 2)) << "beside the wall";
}

// The scene is drawn only into the rows that an opaque screen strip spanning the whole width (a banner's
// strip) leaves uncovered; what shows is the same picture as before, only the hidden rows are skipped.
TEST_F(RenderTest, AnOpaqueFullWidthStripKeepsTheSceneOutOfTheRowsItCovers) {
    GameObject* cam = GameObject::New("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    GameObject* wall = GameObject::New("Wall");
    // The wall reaches 50 to each side at a distance of 10, so it fills the view and the scene has
    // something to show in each row.
    wall->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Quad(100.0f, 100.0f));
    wall->AddComponent<MeshRenderer>()->SetSharedMaterial(
        Material::Create("Wall", Material::Shader::Unlit, Color::Red()));
    const Bitmap without = Frame();
    ASSERT_EQ(renderer().stats().sceneRows, Height);

    auto sealed = std::make_shared<Texture2D>(4, 4, Color::White());
    auto holed = std::make_shared<Texture2D>(4, 4, Color::White());
    // A single clear texel is the only difference from the other texture, so one is enough to
    // require the scene behind the strip.
    holed->SetPixel(2, 1, {1.0f, 1.0f, 1.0f, 0.0f});
    struct Case {
        const char* what;
        bool top;
        float width;      // of the canvas's 1080 units
        float alpha;      // of the strip's colour
        float degrees;    // turned about the view axis
        bool holedSprite; // a sprite with one clear texel
        bool hides;
    };
    // The first two cases cover the strip at either edge; each of the other four changes one
    // property of the first, so a failure points to the condition that was missed.
    const Case cases[] = {
        {"an opaque strip along the bottom", false, 1080.0f, 1.0f, 0.0f, false, true},
        {"an opaque strip along the top", true, 1080.0f, 1.0f, 0.0f, false, true},
        {"a strip a little short of the width", false, 1060.0f, 1.0f, 0.0f, false, false},
        {"a strip whose colour is barely translucent", false, 1080.0f, 0.98f, 0.0f, false, false},
        {"a strip turned a little", false, 1080.0f, 1.0f, 2.0f, false, false},
        {"a strip whose sprite has a clear texel", false, 1080.0f, 1.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        Canvas* canvas = ScreenCanvas(std::string("Strip ") + c.what);
        RectTransform* rt = RectTransform::Create("Strip", canvas->rectTransform()->transform());
        // Anchor and pivot share the same edge, so the strip lies flush with the bottom (0) or top
        // (1) of the canvas and extends inwards from it.
        float edge = c.top ? 1.0f : 0.0f;
        rt->SetAnchors({0.5f, edge}, {0.5f, edge});
        rt->SetPivot({0.5f, edge});
        rt->SetSizeDelta({c.width, 300.0f});
        // The turn is about the pivot, the middle of the screen edge. At 2 degrees one end lifts
        // by about 540 * sin(2) = 19 units, which uncovers a thin wedge of scene.
        rt->transform()->SetLocalRotation(glm::angleAxis(glm::radians(c.degrees), Vector3(0.0f, 0.0f, 1.0f)));
        auto* strip = rt->gameObject()->AddComponent<Image>();
        strip->SetSprite(std::make_shared<Sprite>("Strip", c.holedSprite ? holed : sealed));
        strip->SetColor({0.1f, 0.2f, 0.9f, c.alpha});
        const Bitmap picture = Frame();
        const int stripRows = 150; // 300 canvas units at half a pixel per unit
        // The strip covers 150 rows, yet the expected count drops by only 149: the scene is still
        // drawn in one row more than lies outside the strip.
        EXPECT_EQ(renderer().stats().sceneRows, c.hides ? Height - stripRows + 1 : Height) << c.what;
        // Rows of the picture from the top: the strip's and the scene's next to it.
        int inStrip = c.top ? stripRows / 2 : Height - stripRows / 2;
        // This is the first row outside the strip: row 150 under a top strip, which takes rows 0
        // to 149, or Height - 151 above a bottom one.
        int besideStrip = c.top ? stripRows : Height - stripRows - 1;
        if (c.hides) {
            EXPECT_TRUE(Near(picture.At(Width / 2, inStrip), 0.1f, 0.2f, 0.9f, 2)) << c.what;
            // The row at the seam must equal the strip-free picture exactly, at both ends and in
            // the middle, so skipping one row too many would show here.
            for (int x : {0, Width / 2, Width - 1})
                EXPECT_EQ(picture.At(x, besideStrip), without.At(x, besideStrip)) << c.what;
        }
        // The camera and wall serve all the cases, so only the canvas goes. An opaque strip left
        // standing would still hide its rows in a later case that expects the full height.
        Destroy(canvas->gameObject());
        Frame();
    }
}

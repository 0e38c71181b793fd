// The HUD and the level-end screens laid out at phone sizes from a small 480 x 800 to a tall 1080 x 2400:
// every picture on screen, every button inside the safe area (clear of a tall phone's notch and home bar
// and of the banner strip), no two buttons on top of each other, and every text big enough to read, inside
// its own rect and clear of the other texts. The texts are measured with the renderer's glyph layout.
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "render/GlyphAtlas.h"
#include "tests/ui/ScreensWorld.h"
#include "ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PhoneSize {
    int width, height;
    const char* name;
};
constexpr PhoneSize Phones[] = {
    {480, 800, "small 480x800"},    {540, 960, "540x960"},          {720, 1280, "720x1280"},
    {1080, 1920, "1080x1920"},      {1080, 2400, "tall 1080x2400"}, {1170, 2532, "tall 1170x2532"},
    {1440, 3200, "tall 1440x3200"},
};
// The smallest type a player reads at arm's length: em height in pixels, and as a share of the screen.
constexpr float MinTextPixels = 12.0f;
constexpr float MinTextShare = 0.013f;

class ScreenLayoutTest : public ScreensWorld {
protected:
    static void SetUpTestSuite() {
        std::string error;
        std::string bold =
            std::filesystem::path(SHELLSTACK_FONT_PATH).replace_filename("DejaVuSans-Bold.ttf");
        if (!std::filesystem::exists(bold)) bold.clear();
        ASSERT_TRUE(_atlas.Load(SHELLSTACK_FONT_PATH, 64.0f, 1024, error, bold)) << error;
    }
    void TearDown() override {
        ScreensWorld::TearDown();
        Screen::SetSize(1080, 1920);
    }

    static bool Inside(const Rect& inner, const Rect& outer, float slack = 1.0f) {
        return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
               inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
    }
    static bool Overlap(const Rect& a, const Rect& b, float slack = 1.0f) {
        return a.xMin() < b.xMax() - slack && b.xMin() < a.xMax() - slack && a.yMin() < b.yMax() - slack &&
               b.yMin() < a.yMax() - slack;
    }
    static std::string Describe(const Rect& r) {
        std::ostringstream s;
        s << "(" << r.xMin() << ", " << r.yMin() << ") .. (" << r.xMax() << ", " << r.yMax() << ")";
        return s.str();
    }
    static std::string NameOf(const Component* c) {
        std::string path = c->gameObject()->name();
        for (Transform* t = c->transform()->parent(); t; t = t->parent())
            path = t->gameObject()->name() + "/" + path;
        return path;
    }
    // What the reader sees of a graphic: its rect, cut by the masks above it.
    static Rect Visible(const Graphic* g) {
        Rect r = g->rectTransform()->worldRect();
        if (auto clip = g->clipRect()) {
            const Vector2 lo = glm::max(r.min(), clip->min()), hi = glm::min(r.max(), clip->max());
            r = Rect::MinMax(lo, glm::max(lo, hi));
        }
        return r;
    }
    // The box the text's glyphs cover, in screen pixels, and its em height in pixels.
    static Rect Ink(const Text& text, float& emPixels) {
        const Rect rect = text.rectTransform()->rect();
        GlyphAtlas::LayoutOptions o;
        o.fontSize = static_cast<float>(text.fontSize());
        o.boxMin = rect.min();
        o.boxSize = rect.size();
        constexpr GlyphAtlas::Align Along[] = {GlyphAtlas::Align::Start, GlyphAtlas::Align::Center,
                                               GlyphAtlas::Align::End};
        const int a = static_cast<int>(text.alignment());
        o.horizontal = Along[a % 3];
        o.vertical = Along[a / 3];
        o.wrap = text.wrap();
        o.lineHeight = o.fontSize * text.lineSpacing();
        o.bold = text.fontStyle() == Text::FontStyle::Bold;
        std::vector<GlyphAtlas::Quad> quads;
        _atlas.Layout(text.text(), o, quads);
        const Matrix4x4& m = text.transform()->localToWorldMatrix();
        Vector2 lo(1e9f), hi(-1e9f);
        for (const GlyphAtlas::Quad& q : quads)
            for (Vector2 c : {q.min, q.max}) {
                const Vector2 w(m * Vector4(c, 0.0f, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        emPixels = o.fontSize * text.transform()->lossyScale().y;
        return quads.empty() ? Rect{} : Rect::MinMax(lo, hi);
    }

    // Checks every shown widget of one canvas; banner: the banner strip's rect when it shows.
    void CheckCanvas(const Canvas* canvas, const PhoneSize& phone, const Rect* banner) {
        SCOPED_TRACE(canvas->gameObject()->name());
        (void)canvas->GetGraphicsInDrawOrder(); // brings the layout up to date
        const Rect screenRect{0.0f, 0.0f, static_cast<float>(phone.width), static_cast<float>(phone.height)};
        const Rect safe = SafeArea::Pixels();
        const float minText = std::max(MinTextPixels, MinTextShare * static_cast<float>(phone.height));

        std::vector<std::pair<const Button*, Rect>> buttons;
        std::vector<std::pair<const Text*, Rect>> texts;
        std::vector<std::pair<const Graphic*, Rect>> pictures; // in draw order, after the texts they follow
        std::vector<size_t> picturesBefore;                    // per text: pictures drawn before it
        for (const Graphic* g : canvas->GetGraphicsInDrawOrder()) {
            if (g->color().a <= 0.01f) continue;
            const Rect seen = Visible(g);
            if (seen.width <= 0.0f || seen.height <= 0.0f) continue;
            if (const auto* text = dynamic_cast<const Text*>(g)) {
                if (text->text().empty()) continue;
                float em = 0.0f;
                const Rect ink = Ink(*text, em);
                EXPECT_GE(em, minText) << NameOf(text) << " \"" << text->text() << "\" is too small to read";
                EXPECT_TRUE(Inside(ink, text->rectTransform()->worldRect(), 2.0f))
                    << NameOf(text) << " \"" << text->text() << "\" runs out of its rect: " << Describe(ink)
                    << " in " << Describe(text->rectTransform()->worldRect());
                EXPECT_TRUE(Inside(ink, safe))
                    << NameOf(text) << " \"" << text->text() << "\" leaves the safe area: " << Describe(ink);
                if (banner) {
                    EXPECT_FALSE(Overlap(ink, *banner)) << NameOf(text) << " \"" << text->text()
                                                        << "\" lies under the banner: " << Describe(ink);
                }
                texts.emplace_back(text, ink);
                picturesBefore.push_back(pictures.size());
                continue;
            }
            pictures.emplace_back(g, seen);
            EXPECT_TRUE(Inside(seen, screenRect)) << NameOf(g) << " is cut off: " << Describe(seen);
            if (const Button* b = g->GetComponent<Button>()) {
                if (!b->isActiveAndEnabled() || g->GetComponent<Graphic>() != g) continue;
                const Rect r = g->rectTransform()->worldRect();
                EXPECT_TRUE(Inside(r, safe))
                    << NameOf(b) << " leaves the safe area: " << Describe(r) << " in " << Describe(safe);
                if (banner) {
                    EXPECT_FALSE(Overlap(r, *banner))
                        << NameOf(b) << " lies under the banner: " << Describe(r);
                }
                buttons.emplace_back(b, r);
            }
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
                    << NameOf(buttons[i].first) << " and " << NameOf(buttons[j].first) << " overlap";
        // No picture drawn later hides a text, unless the text is part of it (a label on its own button).
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t k = picturesBefore[i]; k < pictures.size(); ++k) {
                const Graphic* p = pictures[k].first;
                if (texts[i].first->transform()->IsChildOf(p->transform())) continue;
                EXPECT_FALSE(Overlap(texts[i].second, pictures[k].second))
                    << NameOf(p) << " is drawn over " << NameOf(texts[i].first) << " \""
                    << texts[i].first->text() << "\"";
            }
        // A text may lie over its own shadow (the same words, a few units off), nothing else.
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[i].first->text() == texts[j].first->text()) continue;
                EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
                    << NameOf(texts[i].first) << " \"" << texts[i].first->text() << "\" and "
                    << NameOf(texts[j].first) << " \"" << texts[j].first->text() << "\" overlap";
            }
    }

    // A fresh process for the next phone.
    void Fresh() {
        TearDown();
        SetUp();
    }
    static Canvas* CanvasOf(const Component* c) { return c->gameObject()->GetComponent<Canvas>(); }
    static Rect BannerRect() { return hud()->_bannerArea->rectTransform()->worldRect(); }

    static GlyphAtlas _atlas;
};
GlyphAtlas ScreenLayoutTest::_atlas;

TEST_F(ScreenLayoutTest, TheHudFitsEveryPhoneWithTheBannerShowing) {
    for (const PhoneSize& phone : Phones) {
        SCOPED_TRACE(phone.name);
        Screen::SetSize(phone.width, phone.height);
        data().Money = 950;
        BuildScreens(2); // upgrades on offer
        hud()->OnBannerLoaded();
        Engine::Step(1.0f / 60.0f);
        const Rect banner = BannerRect();
        EXPECT_NEAR(banner.yMin(), 0.0f, 1.0f) << "the banner strip sits on the screen's lower edge";
        CheckCanvas(CanvasOf(hud()), phone, &banner);
        Fresh();
    }
}

TEST_F(ScreenLayoutTest, TheWheelScreenFitsEveryPhone) {
    for (const PhoneSize& phone : Phones) {
        SCOPED_TRACE(phone.name);
        Screen::SetSize(phone.width, phone.height);
        BuildScreens(2);
        hud()->OnBannerLoaded();
        EventManager::OnGameWin.Invoke();
        StepSeconds(3.5f); // the wheel, no thanks, the free fill and the board have all come in
        ASSERT_TRUE(Shown(EndObject("NoThanksButton")));
        ASSERT_TRUE(Shown(EndObject("FreeGiftFillButton")));
        const Rect banner = BannerRect();
        CheckCanvas(CanvasOf(screen()), phone, &banner);
        Fresh();
    }
}

TEST_F(ScreenLayoutTest, TheRestartPanelFitsEveryPhone) {
    for (const PhoneSize& phone : Phones) {
        SCOPED_TRACE(phone.name);
        Screen::SetSize(phone.width, phone.height);
        BuildScreens(2);
        EventManager::OnGameLose.Invoke();
        StepSeconds(1.6f);
        ASSERT_TRUE(Shown(EndObject("RestartPanel")));
        CheckCanvas(CanvasOf(screen()), phone, nullptr);
        Fresh();
    }
}

TEST_F(ScreenLayoutTest, OnlyPhonesTallerThanSixteenByNineKeepANotchAndAHomeBarFree) {
    struct Case {
        int width, height;
        float top, bottom;
    };
    for (const Case& c :
         {Case{1080, 1920, 0, 0}, Case{1080, 1921, 0, 0}, Case{480, 800, 0, 0}, Case{1536, 2048, 0, 0},
          Case{1080, 2400, 108, 48}, Case{1170, 2532, 114, 51}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const SafeArea::Insets in = SafeArea::For(c.width, c.height);
        EXPECT_FLOAT_EQ(in.top, c.top);
        EXPECT_FLOAT_EQ(in.bottom, c.bottom);
    }
}

} // namespace

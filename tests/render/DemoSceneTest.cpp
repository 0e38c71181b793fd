// The visual test: the "Render Demo" scene drawn in a real window at the game's window size, kept as a
// PNG artifact and checked: a full picture, the runner's shells in several colours, and the HUD's text.
#include "RenderTestSupport.h"
#include "content/RenderDemoScene.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using rendertest::RenderTest;

namespace {
// Hue in degrees, or -1 for greys, dark and washed-out pixels.
float Hue(Bitmap::Pixel p) {
    float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx < 0.2f || (mx - mn) / mx < 0.45f) return -1.0f;
    float d = mx - mn, h;
    if (mx == r)
        h = std::fmod((g - b) / d, 6.0f);
    else if (mx == g)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h *= 60.0f;
    return h < 0 ? h + 360.0f : h;
}

class DemoSceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Random::InitState(1);
        RenderDemoScene::Register();
        SceneManager::LoadScene(RenderDemoScene::Name);
        while (Time::GameTime() < 1.0f)
            Engine::Step(1.0f / 60.0f);
        _picture = renderer().ReadPixels();
    }
    Bitmap _picture;
};
} // namespace

TEST_F(DemoSceneTest, DrawsAFullPictureAndKeepsItAsAnArtifact) {
    std::string path = std::string(SHELLSTACK_ARTIFACT_DIR) + "/render-demo.png";
    std::string error;
    ASSERT_TRUE(_picture.WritePng(path, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(_picture.width(), Width);
    ASSERT_EQ(_picture.height(), Height);

    std::set<int> colours;
    std::map<int, int> counts;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            Bitmap::Pixel p = _picture.At(x, y);
            int key = (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4);
            colours.insert(key);
            counts[key]++;
        }
    EXPECT_GT(colours.size(), 80u) << "a blank or flat picture";
    int most = 0;
    for (auto& kv : counts)
        most = std::max(most, kv.second);
    EXPECT_LT(most, Width * Height / 2) << "one colour covers half the picture";
}

// Around the runner's pen the stack's rims show the shells' colours: at least four of the six hues.
TEST_F(DemoSceneTest, TheRunnersStackShowsShellsInSeveralColours) {
    GameObject* runner = GameObject::Find("Runner");
    ASSERT_NE(runner, nullptr);
    const RenderView& view = renderer().lastView();
    // A box around the stack (it is under 1 unit in radius and ends below 2.5 units).
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {0.5f, 2.5f})
            for (float dz : {-1.0f, 1.0f}) {
                Vector3 s = view.WorldToScreenPoint(runner->transform()->position() + Vector3(dx, dy, dz),
                                                    Width, Height);
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
                y1 = std::max(y1, s.y);
            }
    const std::array<float, 6> hues = {358.0f, 28.0f, 52.0f, 135.0f, 218.0f, 275.0f};
    std::array<int, 6> seen{};
    for (int y = static_cast<int>(Height - y1); y < static_cast<int>(Height - y0); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            float h = Hue(_picture.At(x, y));
            if (h < 0) continue;
            for (size_t i = 0; i < hues.size(); ++i) {
                float d = std::abs(h - hues[i]);
                if (std::min(d, 360.0f - d) < 10.0f) seen[i]++;
            }
        }
    int colours = 0;
    for (int n : seen)
        colours += n >= 15 ? 1 : 0;
    EXPECT_GE(colours, 4) << "red " << seen[0] << " orange " << seen[1] << " yellow " << seen[2] << " green "
                          << seen[3] << " blue " << seen[4] << " purple " << seen[5];
}

// The level label's glyphs are dark pixels inside its rectangle, and they go when the label is emptied.
TEST_F(DemoSceneTest, TheHudLabelShowsItsText) {
    GameObject* label = GameObject::Find("LevelLabel");
    ASSERT_NE(label, nullptr);
    Rect r = label->GetComponent<RectTransform>()->worldRect();
    auto darkInside = [&](const Bitmap& image) {
        int n = 0;
        for (int y = Height - static_cast<int>(r.yMax()); y < Height - static_cast<int>(r.yMin()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                Bitmap::Pixel p = image.At(x, y);
                if (p.r < 80 && p.g < 80 && p.b < 80) ++n;
            }
        return n;
    };
    EXPECT_GT(darkInside(_picture), 300);
    label->GetComponent<Text>()->SetText("");
    EXPECT_EQ(darkInside(Frame()), 0);
}

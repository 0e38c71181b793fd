// The first course drawn as the player sees it: the runner started by a tap, running and collecting,
// kept as a PNG artifact and checked for the stack's colours and the count above the runner.
#include "RenderTestSupport.h"
#include "content/Content.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/TextMesh.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Services.h"
#include "player/PlayerController.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using rendertest::RenderTest;

namespace {
class TestCourseRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-course-render-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        Application::SetPersistentDataPath(_dir);
        PersistData::ResetInstance();
        Services::Reset();
        Random::InitState(7);
        _input.Install();
        RegisterContent();
        UseBuiltInCourse(true);
        SceneManager::LoadScene(2);
        for (int i = 0; i < 20; ++i)
            Engine::Step(1.0f / 60.0f);
        _input.Tap(Vector2(Width * 0.5f, Height * 0.25f));
        // Straight ahead down the centre line: the groups at z 18 and 86 are collected by then.
        while (Time::GameTime() < 12.0f)
            Engine::Step(1.0f / 60.0f);
        _picture = Frame();
    }
    void TearDown() override {
        RenderTest::TearDown();
        PersistData::ResetInstance();
        Services::Reset();
        std::filesystem::remove_all(_dir);
    }

    // Screen box (in picture rows, top-down) around a world point, half size in pixels.
    struct Box {
        int x0, x1, y0, y1;
    };
    Box Around(const Vector3& world, int half) {
        Vector3 s = renderer().lastView().WorldToScreenPoint(world, Width, Height);
        int cx = static_cast<int>(s.x), cy = Height - static_cast<int>(s.y);
        return {std::max(0, cx - half), std::min(Width, cx + half), std::max(0, cy - half),
                std::min(Height, cy + half)};
    }

    ScriptedInput _input;
    std::filesystem::path _dir;
    Bitmap _picture;
};
} // namespace

TEST_F(TestCourseRenderTest, TheRunningStackShowsSeveralColoursAndTheCountAboveIt) {
    std::string error;
    ASSERT_TRUE(_picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/test-course.png", error)) << error;
    PlayerController* player = FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Run);
    ASSERT_GE(player->PlayerLevel, 9) << "two groups are on the centre line";

    // Saturated colours on the stack, whose top shows the rings of the shells inside.
    Box stack = Around(player->transform()->position() + Vector3(0.0f, 2.0f, 0.0f), 60);
    std::set<int> hues;
    for (int y = stack.y0; y < stack.y1; ++y)
        for (int x = stack.x0; x < stack.x1; ++x) {
            Bitmap::Pixel p = _picture.At(x, y);
            int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
            if (mx < 60 || mx - mn < 90) continue; // grey road, white pen, shadows
            float h;
            float d = static_cast<float>(mx - mn);
            if (mx == p.r)
                h = std::fmod((p.g - p.b) / d + 6.0f, 6.0f);
            else if (mx == p.g)
                h = (p.b - p.r) / d + 2.0f;
            else
                h = (p.r - p.g) / d + 4.0f;
            hues.insert(static_cast<int>(h * 60.0f) / 30); // 12 bins of 30 degrees
        }
    EXPECT_GE(hues.size(), 4u) << "the stack's shells should show several colours";

    // The count's white glyphs above the runner, gone when the label is emptied.
    TextMesh* label = player->GetComponentInChildren<TextMesh>();
    ASSERT_NE(label, nullptr);
    Box text = Around(label->transform()->position(), 40);
    auto bright = [&](const Bitmap& image) {
        int n = 0;
        for (int y = text.y0; y < text.y1; ++y)
            for (int x = text.x0; x < text.x1; ++x) {
                Bitmap::Pixel p = image.At(x, y);
                if (p.r > 235 && p.g > 235 && p.b > 235) ++n;
            }
        return n;
    };
    int withText = bright(_picture);
    label->SetText("");
    EXPECT_GT(withText, bright(Frame()) + 40);
}

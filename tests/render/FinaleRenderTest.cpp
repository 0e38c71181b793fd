// The finale drawn as the player sees it, one straight run down the centre line with obstacles that cost
// nothing, so the runner crosses the whole strip: at the finish wall, halfway along the strip (ropes
// hanging, the ones just hit torn) and at the last cash pile. Each picture is kept as a PNG artifact and
// checked for what must be in it.
#include "RenderTestSupport.h"
#include "content/Content.h"
#include "content/FinishWallBuilder.h"
#include "core/PersistData.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "finale/EndGameObstacle.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Services.h"
#include "player/PlayerController.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using rendertest::RenderTest;

namespace {
using States = PlayerController::PlayerStates;

class FinaleRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-finale-render-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        Application::SetPersistentDataPath(_dir);
        PersistData::ResetInstance();
        Services::Reset();
        Random::InitState(7);
        PersistData::Instance().EndGameDestroyPower = 100000; // every obstacle torn, none costs a piece
        _input.Install();
        RegisterContent();
        UseBuiltInCourse(true);
        SceneManager::LoadScene(2);
        for (int i = 0; i < 20; ++i)
            Engine::Step(1.0f / 60.0f);
        _input.Tap(Vector2(Width * 0.5f, Height * 0.25f));
    }
    void TearDown() override {
        RenderTest::TearDown();
        PersistData::ResetInstance();
        Services::Reset();
        std::filesystem::remove_all(_dir);
    }

    // Plays frames without drawing them (the strip is long) until done() or seconds have passed.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        Engine::RemoveSystem(_surface->renderer.get());
        for (int i = 0, n = static_cast<int>(seconds * 60.0f); i < n && !done(); ++i)
            Engine::Step(1.0f / 60.0f);
        Engine::AddSystem(_surface->renderer.get(), 100000);
        return done();
    }
    float RunnerZ() const { return FindObjectOfType<PlayerController>()->transform()->position().z; }
    EndGameController* wall() const { return FindObjectOfType<EndGameController>(); }

    void Keep(const Bitmap& picture, const char* name) {
        std::string error;
        ASSERT_TRUE(picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/" + name, error)) << error;
    }
    // Pixels whose hue is that of the colour (red-green-blue order kept, saturated), whatever the light.
    static int CountHue(const Bitmap& image, Color colour) {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                Bitmap::Pixel p = image.At(x, y);
                float sum = static_cast<float>(p.r + p.g + p.b);
                if (sum < 90.0f) continue;
                float cs = colour.r + colour.g + colour.b;
                if (std::abs(p.r / sum - colour.r / cs) < 0.04f &&
                    std::abs(p.g / sum - colour.g / cs) < 0.04f &&
                    std::abs(p.b / sum - colour.b / cs) < 0.04f)
                    ++n;
            }
        return n;
    }

    ScriptedInput _input;
    std::filesystem::path _dir;
};
} // namespace

TEST_F(FinaleRenderTest, TheFinishWallTheStripAndTheLastCashPile) {
    const Color rope(0.55f, 0.36f, 0.2f);
    const Color cash(0.35f, 0.78f, 0.38f);

    // The finish wall ahead, with the first numbered obstacles behind it.
    ASSERT_TRUE(StepUntil([&] { return RunnerZ() > 238.0f; }, 60.0f));
    Bitmap atWall = Frame();
    Keep(atWall, "finale-finish-wall.png");
    EXPECT_GT(CountHue(atWall, Color(0.2f, 0.75f, 0.4f)), 2000) << "the wall's green beam";
    EXPECT_GT(CountHue(atWall, FinishWallBuilder::ObstacleColors()[0]), 3000) << "the first obstacles";

    // Halfway along the strip: ropes ahead hang whole, the last ones hit are torn.
    ASSERT_TRUE(StepUntil([&] { return RunnerZ() > 250.0f + 330.0f; }, 90.0f));
    ASSERT_EQ(PlayerController::PlayerState, States::OnFinishWall);
    // A few units past the next obstacle, while its cut rope swings down.
    auto tornBehind = [&] {
        for (EndGameObstacle* o : wall()->GetComponentsInChildren<EndGameObstacle>())
            if (o->isHit() && o->rope()->Strands().size() > 1 &&
                RunnerZ() - o->transform()->position().z > 4.0f)
                return true;
        return false;
    };
    ASSERT_TRUE(StepUntil(tornBehind, 5.0f)) << "an obstacle just behind the runner hangs torn";
    Bitmap halfway = Frame();
    Keep(halfway, "finale-strip-halfway.png");
    EXPECT_GT(CountHue(halfway, rope), 150) << "ropes visible";

    // The last cash pile, just blown apart: the level is won.
    EndGameCashController* last = nullptr;
    for (EndGameCashController* pile : wall()->GetComponentsInChildren<EndGameCashController>())
        if (pile->IsLastCash) last = pile;
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(StepUntil([&] { return last->isHit(); }, 90.0f));
    int frames = 0;
    StepUntil([&] { return ++frames > 45; }, 1.0f);
    Bitmap atLast = Frame();
    Keep(atLast, "finale-last-cash-pile.png");
    EXPECT_EQ(PlayerController::PlayerState, States::Finish);
    EXPECT_GT(CountHue(atLast, cash), 800) << "banknotes in the air";
}

// The offers drawn as the player sees them, kept as PNG artifacts: the level-start pop-up over the idle
// level, and a rewarded ad's overlay over a running level it has paused, closed early by a click on
// its close button (no reward).
#include "RenderTestSupport.h"
#include "content/Content.h"
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "skills/DamageHealthController.h"
#include "skills/EndGameSkillController.h"
#include "skills/IncrementalManager.h"
#include "skills/PopupManager.h"
#include "support/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using rendertest::RenderTest;

namespace {
// Runs real game levels from a throwaway save directory, steps the engine by hand at sixty frames
// a second and checks both game state and rendered pictures. SetUp gives each test a fresh save
// location, a fixed random seed and an ad overlay with a known length; Open then writes a save and
// loads the level.
class OfferOverlayRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The process id keeps test processes running side by side out of each other's saves. The
        // directory is cleared first in case an earlier process with the same id left one behind.
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-offer-render-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        PersistData::ResetInstance();
        Services::Reset();
        Time::SetTimeScale(1.0f);
        Random::InitState(7);
        _input.Install();
        // Set after Services::Reset, so that the reset cannot undo these settings.
        Services::LocalAdsService().settings().overlay = true;
        Services::LocalAdsService().settings().adLength = 5.0f;
        RegisterContent();
    }
    void TearDown() override {
        // The game is torn down while its save directory still exists; the path is cleared and the
        // directory deleted only afterwards.
        RenderTest::TearDown();
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::filesystem::remove_all(_dir);
    }
    void Open(int level) {
        // The save has to be on disk before the scene loads. The stream is a temporary, so it is
        // flushed and closed at the end of this statement. Scenes sit one above levels: Open(5)
        // loads scene 6. Twenty steps then give the level a third of a second to settle.
        std::ofstream(_dir / "Persist Brevlon")
            << "{\"CurrentLevel\":" << level << ",\"LevelCounter\":" << level << ",\"Money\":5}";
        SceneManager::LoadScene(level + 1);
        for (int i = 0; i < 20; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // A failed write marks the test as failed but returns only from this helper, so the caller
    // carries on with its remaining checks.
    static void Keep(const Bitmap& picture, const char* name) {
        std::string error;
        ASSERT_TRUE(picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/" + name, error)) << error;
    }
    // Mean brightness (0..255) of a box of the picture (rows top-down).
    static float Brightness(const Bitmap& b, int x0, int x1, int y0, int y1) {
        // The upper bounds x1 and y1 are excluded. Each pixel counts as the plain average of its
        // channels, so (30, 60, 90) adds 60. An empty box gives 0 instead of dividing by zero.
        double sum = 0.0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Bitmap::Pixel p = b.At(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
    // The centre of a widget in picture coordinates (x, row from the top).
    Vector2 ScreenCentre(const Component* widget) const {
        Vector2 c = widget->GetComponent<RectTransform>()->worldRect().center();
        return {c.x, c.y};
    }

    ScriptedInput _input;
    std::filesystem::path _dir;
};
} // namespace

TEST_F(OfferOverlayRenderTest, TheLevelStartPopUpCoversTheIdleLevel) {
    Open(5);
    PopupManager* popup = FindObjectOfType<PopupManager>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const Bitmap picture = Frame();
    Keep(picture, "skill-popup.png");
    // The card is light in the middle; the dimmed level shows above it.
    EXPECT_GT(Brightness(picture, 200, 340, 430, 470), 200.0f);
    EXPECT_LT(Brightness(picture, 0, 540, 20, 120), 120.0f);
}

TEST_F(OfferOverlayRenderTest, ARewardedAdPausesTheRunningLevelAndItsCloseButtonEndsItWithoutTheReward) {
    Open(1);
    // The tap in the middle of the screen starts the run. The loop waits on game time, so it ends
    // only while the time scale is above zero.
    _input.Tap(Vector2(Width * 0.5f, Height * 0.5f));
    while (Time::GameTime() < 2.0f)
        Engine::Step(1.0f / 60.0f);
    ASSERT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Run);
    const Bitmap running = Frame();

    IncrementalManager::Instance()->IncreaseStackCount(true); // the HUD's free start-stack upgrade
    // Thirty steps make half a second, well short of the ad length of 5 set in SetUp, so the
    // overlay is still up when it is inspected.
    for (int i = 0; i < 30; ++i)
        Engine::Step(1.0f / 60.0f);
    GameObject* overlay = Services::LocalAdsService().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float pausedAt = Time::GameTime();
    const Bitmap picture = Frame();
    Keep(picture, "ad-overlay.png");
    EXPECT_EQ(Time::GameTime(), pausedAt) << "the level stands still behind the ad";
    // Measured against the same strip of the running level, not a fixed value, so the check holds
    // whatever colours the level has there.
    EXPECT_LT(Brightness(picture, 0, 540, 0, 60), Brightness(running, 0, 540, 0, 60) * 0.4f)
        << "the backdrop darkens the level";
    EXPECT_GT(Brightness(picture, 200, 340, 440, 520), 100.0f) << "the ad's card in the middle";

    Button* close = overlay->GetComponentInChildren<Button>();
    const Vector2 at = ScreenCentre(close);
    // Press and release are separated by an engine step, so the button sees the pointer go down in
    // one frame and up in a later one. The further steps let the closing take effect before the
    // state is read.
    _input.Press(0, at);
    Engine::Step(1.0f / 60.0f);
    _input.Release(0);
    for (int i = 0; i < 3; ++i)
        Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(Services::LocalAdsService().showing(), LocalAds::AdKind::None);
    EXPECT_EQ(Services::LocalAdsService().overlay(), nullptr);
    // Closing the ad must also give the level its normal speed back, not just remove the overlay.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(PersistData::Instance().StartStackCount, 0.0f) << "a skipped ad grants nothing";
    EXPECT_EQ(PersistData::Instance().StartStackCountLevel, 0);
}

TEST_F(OfferOverlayRenderTest, ThePanelsShowTheirPricesAndTheFreeOffers) {
    Open(3); // 5 money: both end-game skills are free, the upgrades too
    EventManager::OnOpenSkillUi.Invoke();
    const Bitmap skills = Frame();
    Keep(skills, "endgame-skill-panel.png");
    EndGameSkillController* skillPanel = FindObjectOfType<EndGameSkillController>();
    ASSERT_NE(skillPanel, nullptr);
    EXPECT_EQ(skillPanel->_giantWidthCostText->text(), "FREE");
    // The skill panel is dismissed through its own handler before the upgrade panel is opened, so
    // the second picture is not taken with both requested at once.
    skillPanel->OnNoThanksUse();

    // Raised from 5 so that the power upgrade shows its price: 250 covers the 200 expected below,
    // whereas with 5 it would be offered free.
    PersistData::Instance().Money = 250.0f;
    EventManager::OnOpenUpgradeUi.Invoke();
    for (int i = 0; i < 3; ++i)
        Engine::Step(1.0f / 60.0f);
    Time::SetTimeScale(1.0f); // the delayed opening runs on game time
    for (int i = 0; i < 10; ++i)
        Engine::Step(1.0f / 60.0f);
    DamageHealthController* upgrades = FindObjectOfType<DamageHealthController>();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->_powerCostText->text(), "200");
    const Bitmap picture = Frame();
    Keep(picture, "endgame-upgrade-panel.png");
    // The top strip may be at most 40 levels brighter than it was behind the skill panel, which
    // ties the two backdrops together without fixing an exact shade.
    EXPECT_LT(Brightness(picture, 0, 540, 20, 100), Brightness(skills, 0, 540, 20, 100) + 40.0f);
}

// A person plays the first level in the window with the mouse: every input is a mouse event pushed into the
// window system's queue, as a real mouse would send it. The person's eyes are the scene (where the next group
// of pieces, or the next obstacle, lies); their hand is the mouse only. The pictures they see are kept as
// artifacts, and the labels on them are read off the pixels.
#include "app/DesktopLoop.h"
#include "content/Content.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "course/ObstacleController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "render/GlRenderer.h"
#include "support/LabelInk.h"
#include "support/WindowWorld.h"
#include "ui/EndGameUIManager.h"
#include "ui/InGameUIManager.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using States = PlayerController::PlayerStates;

constexpr int WindowHeight = 960;

class ScriptedPersonTest : public WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        // Short ads shown in the window, so the claim's rewarded ad plays to its end in the test.
        LocalAds::Settings& ads = Services::LocalAdsService().settings();
        ads.overlay = true;
        ads.adLength = 0.5f;
        SceneManager::LoadScene(0);
        OpenWindow();
    }

    // Runs passes until done() holds or the real-time budget runs out; false on time out.
    template <class Done> bool TickUntil(Done done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!_loop->Tick()) return false;
        }
        return true;
    }
    // Lets the window run for a while of real time.
    void TickFor(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            ASSERT_TRUE(_loop->Tick());
    }
    // The middle of a widget in window pixels (top-left origin).
    static std::pair<int, int> Centre(const Button* button) {
        const Rect r = button->gameObject()->GetComponent<RectTransform>()->worldRect();
        return {static_cast<int>(r.center().x), WindowHeight - static_cast<int>(r.center().y)};
    }
    static bool ShowsText(const std::string& text) {
        for (Text* t : FindObjectsOfType<Text>())
            if (t->text() == text && t->gameObject()->activeInHierarchy()) return true;
        return false;
    }

    // Where the eyes look: the x of the nearest object of type T more than 2 units ahead of the runner.
    template <class T> static float NextAhead() {
        PlayerController* runner = FindObjectOfType<PlayerController>();
        if (runner == nullptr) return 0.0f;
        const Vector3 at = runner->transform()->position();
        float target = 0.0f, nearest = 1e9f;
        for (T* thing : FindObjectsOfType<T>()) {
            const Vector3 g = thing->transform()->position();
            if (g.z > at.z + 2.0f && g.z - at.z < nearest) {
                nearest = g.z - at.z;
                target = g.x;
            }
        }
        return target;
    }

    // Steers like a thumb towards targetX: held down, moved sideways, lifted and put back in the middle
    // when it runs out of glass.
    void Steer(float targetX) {
        PlayerController* runner = FindObjectOfType<PlayerController>();
        if (runner == nullptr) return;
        const int step =
            std::clamp(static_cast<int>((targetX - runner->transform()->position().x) * 6.0f), -6, 6);
        if (_mouseX + step < 40 || _mouseX + step > 500) {
            PushMouse(SDL_MOUSEBUTTONUP, _mouseX, 700);
            _mouseX = 270;
            PushMouse(SDL_MOUSEBUTTONDOWN, _mouseX, 700);
            return;
        }
        _mouseX += step;
        PushMotion(_mouseX, 700);
    }

    // The first press on the road starts the run; the thumb stays down and steers towards the next T ahead
    // until the run reaches the finish wall or is lost, then lifts. False when that takes too long.
    template <class T> bool RunTowards() {
        PushMouse(SDL_MOUSEBUTTONDOWN, _mouseX, 700);
        if (!TickUntil([] { return PlayerController::PlayerState == States::Run; }, 5.0)) return false;
        const bool ended = TickUntil(
            [this] {
                Steer(NextAhead<T>());
                return PlayerController::PlayerState == States::OnFinishWall ||
                       PlayerController::PlayerState == States::Dead;
            },
            120.0);
        PushMouse(SDL_MOUSEBUTTONUP, _mouseX, 700);
        return ended;
    }

    // Every label must be read off the picture as drawn; the same picture must not pass for another text
    // or for the label a few pixels away (so the reading is not blind).
    void ExpectLabels(const Bitmap& picture, std::initializer_list<const Text*> labels) {
        const GlyphAtlas& atlas = _loop->renderer()->atlas();
        for (const Text* label : labels) {
            ASSERT_NE(label, nullptr);
            const LabelInk ink = ReadLabelInk(picture, *label, atlas);
            EXPECT_TRUE(ink.drawn) << '"' << label->text() << "\": " << ink.why;
            EXPECT_FALSE(ReadLabelInk(picture, *label, atlas, {}, {0.0f, -9.0f}).drawn)
                << '"' << label->text() << "\" also reads 9 pixels lower";
        }
    }
    // The opaque label showing text (not its shadow).
    static const Text* Label(std::string_view text) {
        for (Text* t : FindObjectsOfType<Text>())
            if (t->text() == text && t->gameObject()->activeInHierarchy() && t->color().a > 0.95f) return t;
        return nullptr;
    }
    // Waits until the button shows, reacts and has finished popping in.
    bool WaitForButton(Button* button, double seconds) {
        if (!TickUntil(
                [button] { return button->gameObject()->activeInHierarchy() && button->interactable(); },
                seconds))
            return false;
        TickFor(0.6);
        return true;
    }

    int _mouseX = 270;
};

TEST_F(ScriptedPersonTest, APersonPlaysTheFirstLevelWithTheMouseAndLandsOnTheSecond) {
    ASSERT_TRUE(
        TickUntil([] { return SceneManager::ActiveBuildIndex() == 2 && ShowsText("LEVEL 1"); }, 30.0));
    ASSERT_TRUE(TickUntil([] { return ShowsText("TAP TO START"); }, 10.0));
    TickFor(0.3); // the level's first frames on screen
    {
        const Bitmap hud = Keep("person-hud.png");
        InGameUIManager* ui = FindObjectOfType<InGameUIManager>();
        ASSERT_NE(ui, nullptr);
        ExpectLabels(hud, {ui->_levelText.Get(), ui->_playerMoney.Get()});
        EXPECT_FALSE(ReadLabelInk(hud, *ui->_levelText, _loop->renderer()->atlas(), "LEVEL 7").drawn)
            << "the level label also reads as another level";
    }

    ASSERT_TRUE(RunTowards<CollectableGroupController>());
    ASSERT_NE(PlayerController::PlayerState, States::Dead) << "the run was lost before the finish wall";

    // The strip spends the stack; the level-end screen offers the wheel's amount for an ad.
    EndGameUIManager* screen = nullptr;
    ASSERT_TRUE(TickUntil(
        [&] {
            screen = FindObjectOfType<EndGameUIManager>();
            Button* claim = screen ? screen->_continueButton.Get() : nullptr;
            return claim && claim->gameObject()->activeInHierarchy() && claim->interactable();
        },
        120.0));
    TickFor(0.5); // let the wheel's cursor sweep into view
    {
        const Bitmap wheel = Keep("person-wheel.png");
        const Text* fiveTimes = screen->_wheelMultiplierTexts[0].Get();
        ExpectLabels(wheel, {Label("LEVEL COMPLETE!"), Label("CLAIM"), fiveTimes});
        EXPECT_FALSE(ReadLabelInk(wheel, *fiveTimes, _loop->renderer()->atlas(), "x3").drawn)
            << "the middle field also reads as x3";
    }
    const float moneyBefore = PersistData::Instance().Money;

    auto [x, y] = Centre(screen->_continueButton.Get());
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(TickUntil([] { return SceneManager::ActiveBuildIndex() == 3 && ShowsText("LEVEL 2"); }, 60.0))
        << "the claim did not lead to level 2";
    EXPECT_EQ(PersistData::Instance().CurrentLevel, 2);
    EXPECT_GT(PersistData::Instance().Money, moneyBefore) << "the claimed winnings were not counted";
    TickFor(0.3);
    Keep("person-level-2.png");
}

// The person runs into the first obstacle with no pieces: the level is lost, the restart panel opens, and
// TRY AGAIN puts them back at the start of the same level.
TEST_F(ScriptedPersonTest, APersonWhoLosesSeesTheRestartPanelAndTriesTheLevelAgain) {
    ASSERT_TRUE(
        TickUntil([] { return SceneManager::ActiveBuildIndex() == 2 && ShowsText("TAP TO START"); }, 40.0));
    ASSERT_TRUE(RunTowards<ObstacleController>());
    ASSERT_EQ(PlayerController::PlayerState, States::Dead) << "the person meant to lose reached the finish";

    EndGameUIManager* screen = FindObjectOfType<EndGameUIManager>();
    ASSERT_NE(screen, nullptr);
    Button* restart = screen->_restartButton.Get();
    ASSERT_TRUE(WaitForButton(restart, 10.0)) << "no restart panel after the loss";
    EXPECT_FALSE(screen->_continueButton->gameObject()->activeInHierarchy())
        << "the wheel opened after a loss";
    {
        const Bitmap panel = Keep("person-restart.png");
        ExpectLabels(panel, {Label("LEVEL FAILED"), Label("TRY AGAIN")});
        EXPECT_FALSE(
            ReadLabelInk(panel, *Label("LEVEL FAILED"), _loop->renderer()->atlas(), "LEVEL CLEARED").drawn)
            << "the title also reads as another text";
    }

    auto [x, y] = Centre(restart);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(TickUntil(
        [] {
            return FindObjectOfType<EndGameUIManager>() != nullptr &&
                   !FindObjectOfType<EndGameUIManager>()->_restartButton->gameObject()->activeInHierarchy() &&
                   ShowsText("TAP TO START") && PlayerController::PlayerState == States::Idle;
        },
        60.0))
        << "TRY AGAIN did not bring the level back to its start";
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 2);
    EXPECT_EQ(PersistData::Instance().CurrentLevel, 1);
    EXPECT_TRUE(ShowsText("LEVEL 1"));
}

} // namespace

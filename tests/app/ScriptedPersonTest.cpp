// A person plays the first level in the window with the mouse: every input is a mouse event pushed into the
// window system's queue, as a real mouse would send it. The person's eyes are the scene (where the next group
// of pieces lies); their hand is the mouse only.
#include "app/DesktopLoop.h"
#include "content/Content.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/services/LocalAds.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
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

    // Steers like a thumb: held down, moved sideways towards the next group ahead, lifted and put back in
    // the middle when it runs out of glass.
    void Steer() {
        PlayerController* runner = FindObjectOfType<PlayerController>();
        if (runner == nullptr) return;
        const Vector3 at = runner->transform()->position();
        float target = 0.0f, nearest = 1e9f;
        for (CollectableGroupController* group : FindObjectsOfType<CollectableGroupController>()) {
            const Vector3 g = group->transform()->position();
            if (g.z > at.z + 2.0f && g.z - at.z < nearest) {
                nearest = g.z - at.z;
                target = g.x;
            }
        }
        const int step = std::clamp(static_cast<int>((target - at.x) * 6.0f), -6, 6);
        if (_mouseX + step < 40 || _mouseX + step > 500) {
            PushMouse(SDL_MOUSEBUTTONUP, _mouseX, 700);
            _mouseX = 270;
            PushMouse(SDL_MOUSEBUTTONDOWN, _mouseX, 700);
            return;
        }
        _mouseX += step;
        PushMotion(_mouseX, 700);
    }

    int _mouseX = 270;
};

TEST_F(ScriptedPersonTest, APersonPlaysTheFirstLevelWithTheMouseAndLandsOnTheSecond) {
    ASSERT_TRUE(
        TickUntil([] { return SceneManager::ActiveBuildIndex() == 2 && ShowsText("LEVEL 1"); }, 30.0));
    ASSERT_TRUE(TickUntil([] { return ShowsText("TAP TO START"); }, 10.0));
    Keep("person-hud.png");

    // The first press on the road starts the run; the thumb stays down and steers.
    PushMouse(SDL_MOUSEBUTTONDOWN, _mouseX, 700);
    ASSERT_TRUE(TickUntil([] { return PlayerController::PlayerState == States::Run; }, 5.0));
    ASSERT_TRUE(TickUntil(
        [this] {
            Steer();
            return PlayerController::PlayerState == States::OnFinishWall ||
                   PlayerController::PlayerState == States::Dead;
        },
        120.0));
    ASSERT_NE(PlayerController::PlayerState, States::Dead) << "the run was lost before the finish wall";
    PushMouse(SDL_MOUSEBUTTONUP, _mouseX, 700);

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
    Keep("person-wheel.png");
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

} // namespace

// The window's pause, driven through the window's event pump: SDL events are pushed as the window
// system would send them and the desktop loop runs one pass at a time on the first level.
#include "app/Autoplay.h"
#include "app/DesktopLoop.h"
#include "content/Content.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"
#include "support/WindowWorld.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using States = PlayerController::PlayerStates;

// Mean brightness (0..255) of a block of the picture.
double Brightness(const Bitmap& b, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Bitmap::Pixel p = b.At(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
            ++n;
        }
    return n ? sum / n : 0.0;
}

class PauseTest : public WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        SceneManager::LoadScene(0);
    }
    void TearDown() override {
        _loop.reset();
        _bot.reset();
        WindowWorld::TearDown();
    }

    // Opens the window and runs passes until the first level is up.
    void Start(bool withBot = false) {
        if (withBot) _bot = std::make_unique<AutoplayBot>(-1);
        OpenWindow(_bot.get());
        Ticks(10);
        ASSERT_EQ(SceneManager::ActiveBuildIndex(), 2);
    }
    bool Paused() const { return _loop->pause().paused(); }

    std::unique_ptr<AutoplayBot> _bot;
};

TEST_F(PauseTest, EscapeStopsTheGameClockAndShowsThePausedOverlay) {
    Start();
    Bitmap running = _loop->ReadPixels();
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(Ticks(2));
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float clock = Time::GameTime();
    ASSERT_TRUE(Ticks(3));
    EXPECT_EQ(Time::GameTime(), clock) << "the game clock runs while paused";

    GameObject* overlay = _loop->pause().overlay();
    ASSERT_NE(overlay, nullptr);
    bool labelled = false;
    for (Text* text : overlay->GetComponentsInChildren<Text>())
        labelled = labelled || text->text() == "Paused";
    EXPECT_TRUE(labelled);
    std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder();
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(canvases.back()->gameObject(), overlay) << "the overlay is drawn on top";

    Bitmap paused = _loop->ReadPixels();
    std::string error;
    EXPECT_TRUE(paused.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/paused.png", error)) << error;
    // The picture is dimmed (a corner of sky), and the label's white letters sit in the middle.
    EXPECT_LT(Brightness(paused, 0, 0, 60, 60), Brightness(running, 0, 0, 60, 60) * 0.7);
    int white = 0;
    for (int y = 130; y < 230; ++y)
        for (int x = 120; x < 420; ++x) {
            Bitmap::Pixel p = paused.At(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
        }
    EXPECT_GT(white, 500) << "no white label in the middle of the paused picture";
}

// The page's loop (the browser calls one pass per frame and stops calling on a hidden tab): hiding the
// page pauses the game, as Escape does, instead of suspending the loop; coming back shows the pause, and a
// tap goes on.
TEST_F(PauseTest, ABrowserPacedLoopPausesWhenThePageIsHiddenAndATapGoesOn) {
    Start();
    _loop->SetBrowserPaced(true);
    for (Uint8 event : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}) {
        PushWindowEvent(event);
        ASSERT_TRUE(Ticks(2));
        EXPECT_TRUE(Paused()) << "window event " << int(event);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
    }
    ASSERT_NE(_loop->pause().overlay(), nullptr) << "the page shows the pause when it comes back";
    PushFingerTap();
    ASSERT_TRUE(Ticks(3));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // A browser draws no frame for a hidden page: the hiding and the showing again reach the next frame
    // together, and the game is paused all the same.
    for (Uint8 event : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN})
        PushWindowEvent(event);
    ASSERT_TRUE(Ticks(1));
    EXPECT_TRUE(Paused()) << "hidden and shown again between two frames";
}

// Going on: a click, a tap, Space or Return; the clock comes back at the scale the game last asked for,
// whether it was stopped before the pause (a pop-up) or the game changed it during it (an ad closing).
TEST_F(PauseTest, GoingOnRestoresTheTimeScaleTheGameLastAskedFor) {
    struct Case {
        const char* name;
        void (*goOn)();
        float before;       // the game's time scale when Escape is pressed
        float setMeanwhile; // what the game sets while paused; negative: nothing
        float after;
    };
    const Case cases[] = {
        {"click", [] { PushClick(270, 300); }, 1.0f, -1.0f, 1.0f},
        {"space, a pop-up was open", [] { PushKey(SDLK_SPACE); }, 0.0f, -1.0f, 0.0f},
        {"return, an ad closed meanwhile", [] { PushKey(SDLK_RETURN); }, 0.0f, 1.0f, 1.0f},
        {"finger tap, slowed meanwhile", PushFingerTap, 1.0f, 0.5f, 0.5f},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.before);
        PushKey(SDLK_ESCAPE);
        ASSERT_TRUE(Ticks(2));
        ASSERT_TRUE(Paused());
        if (c.setMeanwhile >= 0.0f) Time::SetTimeScale(c.setMeanwhile);
        ASSERT_TRUE(Ticks(2));
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "the pause gave way to the game's time scale";
        c.goOn();
        ASSERT_TRUE(Ticks(3));
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Time::TimeScale(), c.after);
        EXPECT_EQ(_loop->pause().overlay(), nullptr);
    }
}

TEST_F(PauseTest, EscapeAgainOrTheCloseButtonQuitsWhilePaused) {
    struct Case {
        const char* name;
        void (*push)();
    };
    const Case cases[] = {{"escape", [] { PushKey(SDLK_ESCAPE); }}, {"close button", PushClose}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        PushKey(SDLK_ESCAPE);
        ASSERT_TRUE(Ticks(2));
        ASSERT_TRUE(Paused());
        c.push();
        EXPECT_FALSE(Ticks(3)) << "the loop went on";
        _loop.reset();
        EXPECT_EQ(Time::TimeScale(), 1.0f) << "the loop's end gives the clock back";
        ResetGameProcess();
        Application::SetPersistentDataPath(_dir);
        RegisterContent();
        SceneManager::LoadScene(0);
    }
}

// Fingers and keys never reach the game while paused: the tap that goes on does not start the level,
// and a button held when Escape is pressed is let go for the game.
TEST_F(PauseTest, TheGameSeesNoInputWhilePausedNorTheTapThatGoesOn) {
    Start();
    ASSERT_EQ(PlayerController::PlayerState, States::Idle);
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(Ticks(2));
    ASSERT_TRUE(Paused());
    PushClick(270, 700);
    ASSERT_TRUE(Ticks(3));
    ASSERT_FALSE(Paused());
    ASSERT_TRUE(Ticks(3));
    EXPECT_EQ(PlayerController::PlayerState, States::Idle) << "the click that went on started the level";

    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 700);
    ASSERT_TRUE(Ticks(2));
    ASSERT_EQ(PlayerController::PlayerState, States::Run) << "a press outside the pause starts the level";
    ASSERT_TRUE(Input::GetMouseButton(0));
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(Ticks(2));
    ASSERT_TRUE(Paused());
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the held button still reaches the game";
    PushMouse(SDL_MOUSEBUTTONUP, 270, 700);
    ASSERT_TRUE(Ticks(3));
    EXPECT_FALSE(Paused()) << "lifting the button goes on";
    ASSERT_TRUE(Ticks(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The bot is held while paused and starts afresh after it: the game forgot its finger, so it puts one
// down again instead of moving one the game no longer knows.
TEST_F(PauseTest, TheBotWaitsWhilePausedAndSteersAgainAfter) {
    Start(true);
    for (int i = 0; i < 120 && PlayerController::PlayerState != States::Run; ++i)
        ASSERT_TRUE(Ticks(1));
    ASSERT_EQ(PlayerController::PlayerState, States::Run);
    ASSERT_TRUE(Ticks(10));
    ASSERT_TRUE(Input::GetMouseButton(0)) << "the bot steers with a finger down";
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(Ticks(3));
    ASSERT_TRUE(Paused());
    EXPECT_FALSE(Input::GetMouseButton(0));
    PushKey(SDLK_RETURN);
    ASSERT_TRUE(Ticks(5));
    ASSERT_FALSE(Paused());
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the bot's finger is gone for good";
}

} // namespace

/*
 * Drives the real window through SDL's own event queue: the tests push made-up events, pump them,
 * and check the returned WindowEvents flags or the touches that reach an SdlInput. The size tests
 * check that the window, Screen and a drawn frame agree. Events left over from earlier would mix
 * with the pushed ones, so the event tests pump once before they start.
 */
#include "RenderTestSupport.h"
#include "platform/input/Screen.h"
#include "render/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using rendertest::RenderTest;

namespace {
void PushWindowEvent(Uint8 kind) {
    SDL_Event e{};
    // SDL_PushEvent copies the event into the queue, so this local may go out of scope before the
    // pump reads it.
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    SDL_PushEvent(&e);
}
} // namespace

TEST_F(RenderTest, TheWindowIsAPortraitGlContextOfTheGameSize) {
    EXPECT_EQ(window().drawableWidth(), 540);
    EXPECT_EQ(window().drawableHeight(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_FALSE(window().glVersion().empty());
}

TEST_F(RenderTest, TheEventPumpReportsFocusAndClosing) {
    window().PumpEvents(nullptr); // whatever the window system sent so far
    struct Case {
        Uint8 event;
        bool lost, gained, quit;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},   {SDL_WINDOWEVENT_MINIMIZED, true, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true, false}, {SDL_WINDOWEVENT_HIDDEN, true, false, false},
        {SDL_WINDOWEVENT_SHOWN, false, true, false},        {SDL_WINDOWEVENT_CLOSE, false, false, true},
    };
    for (const Case& c : cases) {
        PushWindowEvent(c.event);
        WindowEvents events = window().PumpEvents(nullptr);
        // The cast makes a failure print the event's number; a bare Uint8 would be streamed as a
        // character.
        EXPECT_EQ(events.focusLost, c.lost) << int(c.event);
        EXPECT_EQ(events.focusGained, c.gained) << int(c.event);
        EXPECT_EQ(events.quit, c.quit) << int(c.event);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window().PumpEvents(nullptr).quit);
}

// Losing focus cancels the fingers that are down: their releases may never arrive.
TEST_F(RenderTest, TheEventPumpFeedsInputAndCancelsTouchesOnFocusLoss) {
    SdlInput input;
    window().PumpEvents(&input);
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 42;
    // Finger positions are fractions of the window: 0.5 of 540 by 960 gives the 270, 480 expected
    // below.
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.5f;
    SDL_PushEvent(&down);
    window().PumpEvents(&input);
    std::vector<Touch> touches;
    std::vector<KeyCode> keysDown, keysUp;
    input.Poll(touches, keysDown, keysUp);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_FLOAT_EQ(touches[0].position.x, 270.0f);
    EXPECT_FLOAT_EQ(touches[0].position.y, 480.0f);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window().PumpEvents(&input).focusLost);
    // Emptied so that the single touch counted next comes from this poll alone.
    touches.clear();
    input.Poll(touches, keysDown, keysUp);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, Touch::Phase::Canceled);
}

TEST_F(RenderTest, AResizedWindowResizesTheScreenAndThePicture) {
    window().SetSize(400, 700);
    window().PumpEvents(nullptr);
    EXPECT_EQ(Screen::width(), window().drawableWidth());
    EXPECT_EQ(Screen::height(), window().drawableHeight());
    Bitmap picture = Frame();
    EXPECT_EQ(picture.width(), window().drawableWidth());
    EXPECT_EQ(picture.height(), window().drawableHeight());
    // A fixed number, because the comparisons above would also hold if the resize had been
    // ignored.
    EXPECT_EQ(picture.width(), 400);
    // Back to the fixture's size, so a test sharing this window does not start at 400 by 700.
    window().SetSize(Width, Height);
    window().PumpEvents(nullptr);
    EXPECT_EQ(Screen::width(), Width);
}

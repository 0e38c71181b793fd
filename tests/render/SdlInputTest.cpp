/*
 * Feeds hand-made SDL events to an SdlInput and checks the touches and keys that come out. Events
 * go in through HandleEvent and show up at the next Poll, so a test controls what falls within one
 * frame by where it polls. Fingers and the left mouse button both end up as touches, in pixels
 * counted from the bottom left. Polling also moves a touch on: a held one turns Stationary, and an
 * ended one is gone from the following poll.
 */
#include "render/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so x and y here
// are not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Motion and button events are different members of SDL's event union, so the type decides which
// one is filled; button is unused for motion. The position is in window units, and which names the
// mouse device.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL marks the key-downs it generates while a key is held with a nonzero repeat.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// What a single poll handed out.
struct Polled {
    std::vector<Touch> touches;
    std::vector<KeyCode> down, up;
};

// Starts from empty lists each time, so whatever they hold came from this poll alone.
Polled Poll(SdlInput& input) {
    Polled p;
    input.Poll(p.touches, p.down, p.up);
    return p;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The window is 540 x 960 units but 1080 x 1920 pixels, so mouse positions double while finger
    // fractions scale by the pixel size.
    void SetUp() override { input.SetSurface(540, 960, 1080, 1920); } // a high-density screen
    SdlInput input;
};
} // namespace

TEST_F(SdlInputTest, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    Polled p = Poll(input);
    ASSERT_EQ(p.touches.size(), 1u);
    EXPECT_EQ(p.touches[0].fingerId, 0);
    EXPECT_EQ(p.touches[0].phase, Touch::Phase::Began);
    // x is 0.25 * 1080 = 270. y is flipped, as SDL counts down from the top: (1 - 0.25) * 1920 =
    // 1440.
    EXPECT_FLOAT_EQ(p.touches[0].position.x, 270.0f);
    EXPECT_FLOAT_EQ(p.touches[0].position.y, 1440.0f); // a quarter down from the top
}

TEST_F(SdlInputTest, AFingerReportsMovedThenStationaryThenEnded) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Poll(input);
    input.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f));
    Polled moved = Poll(input);
    ASSERT_EQ(moved.touches.size(), 1u);
    EXPECT_EQ(moved.touches[0].phase, Touch::Phase::Moved);
    // A move of 0.1 of the width is 0.1 * 1080 = 108 pixels.
    EXPECT_NEAR(moved.touches[0].deltaPosition.x, 108.0f, 1e-3f);
    EXPECT_NEAR(moved.touches[0].deltaPosition.y, 0.0f, 1e-3f);
    // No event came in since the last poll, so the finger is still down but at rest.
    EXPECT_EQ(Poll(input).touches.at(0).phase, Touch::Phase::Stationary);
    input.HandleEvent(Finger(SDL_FINGERUP, 5, 0.6f, 0.5f));
    EXPECT_EQ(Poll(input).touches.at(0).phase, Touch::Phase::Ended);
    EXPECT_TRUE(Poll(input).touches.empty());
}

// A tap shorter than a frame must still be seen: Began in one poll, Ended in the next.
TEST_F(SdlInputTest, ATapWithinOneFrameIsReportedOverTwoPolls) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.9f));
    // Lifted at 0.2, not 0.1, so the two polls can be told apart by position: 108 pixels for
    // Began, 216 for Ended.
    input.HandleEvent(Finger(SDL_FINGERUP, 9, 0.2f, 0.9f));
    Polled first = Poll(input);
    ASSERT_EQ(first.touches.size(), 1u);
    EXPECT_EQ(first.touches[0].phase, Touch::Phase::Began);
    EXPECT_NEAR(first.touches[0].position.x, 108.0f, 1e-3f) << "begins where it went down";
    Polled second = Poll(input);
    ASSERT_EQ(second.touches.size(), 1u);
    EXPECT_EQ(second.touches[0].phase, Touch::Phase::Ended);
    EXPECT_NEAR(second.touches[0].position.x, 216.0f, 1e-3f);
    EXPECT_TRUE(Poll(input).touches.empty());
}

// SDL's finger ids can be any number, while the game's touches use small ones counted from 0.
TEST_F(SdlInputTest, FingersTakeTheLowestFreeIdAndKeepIt) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 2000, 0.2f, 0.2f));
    Polled p = Poll(input);
    ASSERT_EQ(p.touches.size(), 2u);
    EXPECT_EQ(p.touches[0].fingerId, 0);
    EXPECT_EQ(p.touches[1].fingerId, 1);
    input.HandleEvent(Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f));
    // This poll reports the first finger as Ended; id 0 is free for the next finger after it.
    Poll(input);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 3000, 0.3f, 0.3f));
    p = Poll(input);
    ASSERT_EQ(p.touches.size(), 2u);
    // The touches come in the order the fingers went down, not by id, so the older finger with id
    // 1 is listed first.
    EXPECT_EQ(p.touches[0].fingerId, 1) << "the second finger keeps its id";
    EXPECT_EQ(p.touches[1].fingerId, 0) << "the new finger takes the freed id";
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsTouchZeroScaledToPixels) {
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 10)); // moving without a press is no touch
    EXPECT_TRUE(Poll(input).touches.empty());
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
    Polled p = Poll(input);
    ASSERT_EQ(p.touches.size(), 1u);
    EXPECT_EQ(p.touches[0].fingerId, 0);
    EXPECT_FLOAT_EQ(p.touches[0].position.x, 200.0f);
    // Window row 0 is the topmost of 1920 pixel rows; counted from 0 at the bottom, that is row
    // 1919, not 1920.
    EXPECT_FLOAT_EQ(p.touches[0].position.y, 1919.0f) << "the top row";
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 110, 0));
    EXPECT_EQ(Poll(input).touches.at(0).phase, Touch::Phase::Moved);
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 110, 0));
    EXPECT_EQ(Poll(input).touches.at(0).phase, Touch::Phase::Ended);
}

// SDL can also send a mouse event for a touch, marked with SDL_TOUCH_MOUSEID. Taking it as well
// would report one finger twice.
TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Poll(input).touches.empty());
}

TEST_F(SdlInputTest, CancelAllEndsEveryPointerAsCanceled) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // The finger already holds touch 0, the id the mouse would need, so this press is dropped.
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    Poll(input);
    input.CancelAll();
    Polled p = Poll(input);
    ASSERT_EQ(p.touches.size(), 1u) << "the mouse could not take touch 0 from the finger";
    EXPECT_EQ(p.touches[0].phase, Touch::Phase::Canceled);
    EXPECT_TRUE(Poll(input).touches.empty());
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)); // the late release is harmless
    EXPECT_TRUE(Poll(input).touches.empty());
}

// A press and release between two polls must both be reported, as with a short tap. The second
// poll shows that reported keys are not handed out again.
TEST_F(SdlInputTest, KeysArriveOncePerPressAndRepeatsAreDropped) {
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_k));
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_k, true));
    input.HandleEvent(Key(SDL_KEYUP, SDLK_k));
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_F12)); // a key the game does not know
    Polled p = Poll(input);
    EXPECT_EQ(p.down, std::vector<KeyCode>{KeyCode::K});
    EXPECT_EQ(p.up, std::vector<KeyCode>{KeyCode::K});
    p = Poll(input);
    EXPECT_TRUE(p.down.empty());
    EXPECT_TRUE(p.up.empty());
}

TEST(SdlInputKeys, MapsTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Samples rather than the full map: both ends of the letter and digit ranges, keypad Enter
    // sharing Return, and F1 as a key that maps to None.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_F1, KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;
}

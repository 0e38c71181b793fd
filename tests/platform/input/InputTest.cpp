#include "platform/input/Input.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
constexpr float InputFrame = 1.0f / 60;

struct PointerState {
    bool down, held, up;
    int touches;
};

PointerState Pointer() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
            Input::touchCount()};
}

void ExpectPointer(PointerState expected, const char* when) {
    PointerState now = Pointer();
    EXPECT_EQ(now.down, expected.down) << when;
    EXPECT_EQ(now.held, expected.held) << when;
    EXPECT_EQ(now.up, expected.up) << when;
    EXPECT_EQ(now.touches, expected.touches) << when;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _input.Install();
    }
    void TearDown() override {
        Engine::Reset();
        Input::SetBackend(nullptr);
    }
    ScriptedInput _input;
};

// What a game behaviour sees during Update: the input phase runs before it in the same frame.
class PointerWatcher : public Behaviour {
public:
    std::vector<PointerState> seen;

protected:
    void Update() override { seen.push_back(Pointer()); }
};
} // namespace

// ---- the primary pointer over frames ----

TEST_F(InputTest, TapIsPressedInOneFrameAndReleasedInTheNext) {
    auto* watcher = GameObject::New("Watcher")->AddComponent<PointerWatcher>();
    _input.Tap({100, 200});
    Engine::Step(InputFrame); // Start runs, Update sees the press
    Engine::Step(InputFrame);
    Engine::Step(InputFrame);
    ASSERT_EQ(watcher->seen.size(), 3u);
    EXPECT_TRUE(watcher->seen[0].down && watcher->seen[0].held && !watcher->seen[0].up);
    EXPECT_EQ(watcher->seen[0].touches, 1);
    EXPECT_TRUE(!watcher->seen[1].down && !watcher->seen[1].held && watcher->seen[1].up);
    EXPECT_EQ(watcher->seen[1].touches, 1); // the lifted finger is still reported in its last frame
    EXPECT_TRUE(!watcher->seen[2].down && !watcher->seen[2].held && !watcher->seen[2].up);
    EXPECT_EQ(watcher->seen[2].touches, 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200)); // kept after the lift
}

TEST_F(InputTest, HeldFingerReportsPhasesAndDeltasPerFrame) {
    _input.Press(0, {10, 10});
    Engine::Step(InputFrame);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, Touch::Phase::Began);
    EXPECT_EQ(t.deltaPosition, Vector2(0.0f));

    _input.Move(0, {15, 10});
    _input.Move(0, {30, 14}); // two moves in one frame add up
    Engine::Step(InputFrame);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, Touch::Phase::Moved);
    EXPECT_EQ(t.position, Vector2(30, 14));
    EXPECT_EQ(t.deltaPosition, Vector2(20, 4));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 14));
    ExpectPointer({false, true, false, 1}, "while dragging");

    Engine::Step(InputFrame);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, Touch::Phase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0.0f));

    _input.Move(0, {40, 14});
    _input.Release(0);
    Engine::Step(InputFrame);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, Touch::Phase::Ended);
    EXPECT_EQ(t.deltaPosition, Vector2(10, 0));
    ExpectPointer({false, false, true, 1}, "lift frame");
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameAreSpreadOverTwoFrames) {
    _input.Press(0, {1, 1});
    Engine::Step(InputFrame);
    _input.Release(0);
    _input.Press(0, {50, 50});
    Engine::Step(InputFrame);
    ExpectPointer({false, false, true, 1}, "release frame");
    Engine::Step(InputFrame);
    ExpectPointer({true, true, false, 1}, "press frame");
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 50));
}

TEST_F(InputTest, NothingQueuedMeansNothingPressed) {
    for (int i = 0; i < 3; ++i) {
        Engine::Step(InputFrame);
        ExpectPointer({false, false, false, 0}, "idle");
    }
}

// ---- several fingers ----

TEST_F(InputTest, SecondFingerIsReportedButDoesNotPressThePointer) {
    _input.Press(0, {10, 10});
    Engine::Step(InputFrame);
    _input.Press(1, {500, 500});
    Engine::Step(InputFrame);
    ExpectPointer({false, true, false, 2}, "second finger down");
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
}

TEST_F(InputTest, FingerAlreadyDownNeverTakesOverThePointer) {
    _input.Press(0, {10, 10});
    _input.Press(1, {20, 20});
    Engine::Step(InputFrame);
    _input.Release(0);
    Engine::Step(InputFrame);
    ExpectPointer({false, false, true, 2}, "primary lifts");
    Engine::Step(InputFrame);
    ExpectPointer({false, false, false, 1}, "only the other finger is left");
    // The next finger to go down is the new primary pointer.
    _input.Press(2, {30, 30});
    Engine::Step(InputFrame);
    ExpectPointer({true, true, false, 2}, "new primary");
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 30));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyThePrimaryFinger) {
    Input::SetMultiTouchEnabled(false);
    _input.Press(3, {10, 10});
    _input.Press(4, {20, 20});
    Engine::Step(InputFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    _input.Release(3);
    Engine::Step(InputFrame);
    Engine::Step(InputFrame);
    EXPECT_EQ(Input::touchCount(), 0) << "finger 4 is down but is not the primary pointer";
    Input::SetMultiTouchEnabled(true);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, TapUsesAFingerThatIsNotDown) {
    _input.Press(0, {10, 10});
    _input.Tap({70, 80});
    Engine::Step(InputFrame);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(70, 80));
}

TEST_F(InputTest, TouchIndexOutOfRangeIsAnErrorAndAnEmptyTouch) {
    Debug::Capture capture;
    Engine::Step(InputFrame);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "out of range"));
}

TEST_F(InputTest, MovingOrLiftingAFingerThatIsUpIsIgnoredWithAWarning) {
    Debug::Capture capture;
    _input.Move(5, {1, 1});
    _input.Release(5);
    Engine::Step(InputFrame);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(capture.Count(Debug::Level::Warning), 2u);
}

// ---- keys ----

TEST_F(InputTest, KeyPressIsDownThenUp) {
    EXPECT_FALSE(Input::keyboardPresent());
    _input.KeyPress(KeyCode::K);
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::K));
    EXPECT_TRUE(Input::GetKey(KeyCode::K));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::K));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::keyboardPresent());
    Engine::Step(InputFrame);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::K));
    EXPECT_FALSE(Input::GetKey(KeyCode::K));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::K));
    Engine::Step(InputFrame);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::K));
}

TEST_F(InputTest, HeldKeyStaysHeldWithoutRepeatingItsPress) {
    _input.KeyDown(KeyCode::Space);
    Engine::Step(InputFrame);
    _input.KeyDown(KeyCode::Space); // a second down while held is no new press
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    _input.KeyUp(KeyCode::Space);
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

namespace {
// A backend that hands over whatever the test put in, all in one poll, like a window system's event queue.
struct RawBackend : InputBackend {
    std::vector<Touch> touches;
    std::vector<KeyCode> down, up;
    void Poll(std::vector<Touch>& t, std::vector<KeyCode>& d, std::vector<KeyCode>& u) override {
        t.insert(t.end(), touches.begin(), touches.end());
        d.insert(d.end(), down.begin(), down.end());
        u.insert(u.end(), up.begin(), up.end());
        touches.clear();
        down.clear();
        up.clear();
    }
};

Touch RawTouch(int finger, Vector2 position, Touch::Phase phase) {
    Touch t;
    t.fingerId = finger;
    t.position = position;
    t.phase = phase;
    return t;
}
} // namespace

TEST_F(InputTest, KeyInBothListsOfOnePollIsOrderedByWhetherItWasHeld) {
    RawBackend raw;
    Input::SetBackend(&raw);
    raw.down = {KeyCode::Q};
    raw.up = {KeyCode::Q}; // was up: a press and release
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));

    raw.down = {KeyCode::R};
    Engine::Step(InputFrame);
    raw.down = {KeyCode::R};
    raw.up = {KeyCode::R}; // was held: a release and a new press
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    Engine::Step(InputFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
}

TEST_F(InputTest, StreamBackendWithDownAndUpInOnePollStillGivesBothFrames) {
    RawBackend raw;
    Input::SetBackend(&raw);
    raw.touches = {RawTouch(0, {5, 5}, Touch::Phase::Began), RawTouch(0, {9, 5}, Touch::Phase::Moved),
                   RawTouch(0, {12, 5}, Touch::Phase::Ended)};
    Engine::Step(InputFrame);
    ExpectPointer({true, true, false, 1}, "press frame");
    Engine::Step(InputFrame);
    ExpectPointer({false, false, true, 1}, "release frame");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 5));
}

// ---- wiring into the frame ----

TEST_F(InputTest, ResetForgetsStateButKeepsTheBackend) {
    _input.Press(0, {1, 1});
    _input.KeyDown(KeyCode::A);
    Input::SetMultiTouchEnabled(false);
    Engine::Step(InputFrame);
    Engine::Reset();
    EXPECT_EQ(Input::backend(), &_input);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::keyboardPresent());
    EXPECT_TRUE(Input::multiTouchEnabled());
    ExpectPointer({false, false, false, 0}, "after reset");
    SceneManager::CreateScene("Again");
    _input.Clear();
    _input.Tap({3, 4});
    Engine::Step(InputFrame);
    ExpectPointer({true, true, false, 1}, "after reset the backend still feeds the frame");
}

TEST(ScriptedInputLifetime, DestroyedBackendDetachesItself) {
    {
        ScriptedInput input;
        input.Install();
        EXPECT_EQ(Input::backend(), &input);
    }
    EXPECT_EQ(Input::backend(), nullptr);
    Engine::Reset();
    Engine::Step(InputFrame); // polls with no backend
    EXPECT_EQ(Input::touchCount(), 0);
    Engine::Reset();
}

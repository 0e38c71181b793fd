// Buttons of the game's screens sink while held and spring back when let go, on top of the pop-ins and
// pulses that also scale them, and on unscaled time (a modal panel stops game time).
#include "ui/ButtonPress.h"

#include "content/UiKit.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/ui/UiTestScene.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
// Every press in these tests lands here. It must hit the button placed at offset 0,0 and miss the
// twin, which sits 400 units away and is only 120 high.
constexpr Vector2 OnButton{540, 960};

class ButtonPressTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        button = UiKit::AddButton(MakeRect(canvas, "Button", {{0, 0}, {300, 120}}), nullptr, Color::White(),
                                  [this] { ++clicks; });
        Step();
    }
    void TearDown() override {
        // One test sets the time scale to 0; without this reset the stopped clock would carry over
        // into later tests.
        Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }
    float Scale() const { return button->transform()->localScale().x; }

    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonPressTest, AHeldButtonSinksAndSpringsBackPastItsSizeWhenLetGo) {
    ASSERT_NE(button->GetComponent<ButtonPress>(), nullptr) << "the screens' buttons are made to react";
    input.Press(0, OnButton);
    Step(12); // 0.2 s held
    EXPECT_NEAR(Scale(), ButtonPress::PressedScale, 0.01f);
    input.Release(0);
    // The overshoot lasts only a few frames, so the largest scale is collected frame by frame; a
    // single reading at the end would miss it.
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        peak = std::max(peak, Scale());
    }
    EXPECT_GT(peak, 1.005f) << "no spring on the release";
    EXPECT_LT(peak, 1.1f);
    Step(30);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 1) << "the press-in changed what a click does";
}

TEST_F(ButtonPressTest, ThePressRidesOnAPulseAndLeavesItUnchangedAfterwards) {
    // A twin that pulses the same way but is never pressed.
    Button* twin =
        UiKit::AddButton(MakeRect(canvas, "Twin", {{0, 400}, {300, 120}}), nullptr, Color::White(), nullptr);
    // Both pulses start in the same frame with the same settings, so the twin shows at any moment
    // what the button's scale would be without a press.
    for (Button* b : {button, twin})
        Tweens::Scale(b->transform(), 1.2f, 0.5f).SetLoops(-1, Tween::LoopType::Yoyo);
    Step(10);
    input.Press(0, OnButton);
    Step(12);
    // By now 22 steps, about 0.37 s of the 0.5 s rise, have passed, so the pulse is between 1 and
    // 1.2 and the press has to multiply it, not replace it.
    const float twinScale = twin->transform()->localScale().x;
    EXPECT_NEAR(Scale(), twinScale * ButtonPress::PressedScale, 0.01f);
    input.Release(0);
    Step(60);
    // The pulse never ends, so the rest value is the twin's current scale and not 1.
    EXPECT_FLOAT_EQ(Scale(), twin->transform()->localScale().x) << "the press left the pulse off its beat";
}

TEST_F(ButtonPressTest, AButtonThatDoesNotReactDoesNotSink) {
    button->SetInteractable(false);
    input.Press(0, OnButton);
    Step(12);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonPressTest, ItReactsWhileGameTimeStands) {
    Time::SetTimeScale(0.0f);
    input.Press(0, OnButton);
    Step(12);
    EXPECT_NEAR(Scale(), ButtonPress::PressedScale, 0.01f);
    input.Release(0);
    Step(60);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonPressTest, APanelHiddenMidPressComesBackAtRest) {
    input.Press(0, OnButton);
    Step(12);
    button->gameObject()->SetActive(false);
    // The finger lifts while the button is inactive, so the button can't count on seeing the
    // release.
    input.Release(0);
    Step();
    button->gameObject()->SetActive(true);
    Step(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

} // namespace

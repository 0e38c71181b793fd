/*
 * Checks the slider's value rules, its change notices, and how the value is shown and dragged. A
 * value set by code or by a finger is limited to the range, then appears in the fill's anchors or
 * fill amount and in the handle's anchors. The fixture's listener collects the reported values in
 * order, so a test sees both missing and surplus notices. The track covers x 340 to 740, which
 * makes 100 px a quarter of the way.
 */
#include "platform/ui/Slider.h"

#include "UiTestScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace uitest;

namespace {
class UiSliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // A 400-unit track centred on the screen: x 340 .. 740.
        RectTransform* root = MakeRect(canvas, "Slider", {{0, 0}, {400, 40}});
        background = root->gameObject()->AddComponent<Image>();
        // Stretched with no size delta, the area equals the 400 × 40 slider, so fill anchors map
        // straight onto the track.
        RectTransform* area = MakeRect(root, "Fill Area", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
        fill = MakeRect(area, "Fill", {{0, 0}, {0, 0}, {0, 0}, {1, 1}});
        fill->gameObject()->AddComponent<Image>();
        slider = root->gameObject()->AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->onValueChanged().AddListener([this](float v) { changes.push_back(v); });
    }

    Canvas* canvas = nullptr;
    Image* background = nullptr;
    RectTransform* fill = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};
} // namespace

TEST_F(UiSliderTest, ValuesAreClampedToTheRangeAndRoundedWhenWhole) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Whole numbers round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A range given
    // backwards, 10 to 0, still limits 20 to 10, and NaN falls back to the minimum.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f},    {0, 1, false, 2.0f, 1.0f},
        {0, 1, false, -1.0f, 0.0f},   {0, 10, true, 3.4f, 3.0f},
        {0, 10, true, 2.5f, 2.0f},    {0, 10, true, 3.5f, 4.0f},
        {0, 10, true, 12.7f, 10.0f},  {10, 0, false, 5.0f, 5.0f},
        {10, 0, false, 20.0f, 10.0f}, {2, 8, false, std::numeric_limits<float>::quiet_NaN(), 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        // The slider carries its state from case to case, so the whole-number flag and both limits
        // are set before the value under test.
        slider->SetWholeNumbers(c.whole);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected);
    }
}

TEST_F(UiSliderTest, ChangesAreReportedOnlyWhenTheValueChanges) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7.0f); // clamps to 1
    slider->SetValue(1.5f); // still 1
    slider->SetValueWithoutNotify(0.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetMaxValue(10.0f);
    slider->SetValue(8.0f);
    slider->SetMaxValue(5.0f); // the value is re-clamped, and that is a change
    // The 0 set without notice is missing from the list, and raising the maximum to 10 adds
    // nothing because 0 still fits.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 8.0f, 5.0f}));
}

TEST_F(UiSliderTest, FillRectAnchorsShowTheNormalizedValue) {
    slider->SetMinValue(0);
    slider->SetMaxValue(4);
    slider->SetValue(1);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_EQ(fill->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(0.25f, 1));
    // A quarter of 400 is 100, so the fill covers x 340 to 440.
    ExpectRectNear(fill->worldRect(), {340, 940, 100, 40});

    slider->SetDirection(Slider::Direction::RightToLeft);
    // Reversed, the fill keeps its length but starts at 1 - 0.25 = 0.75.
    EXPECT_EQ(fill->anchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));

    Image* image = fill->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    slider->SetValue(3);
    // A filled image shows the value through its fill amount: 3 of 4 is 0.75.
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
}

TEST_F(UiSliderTest, HandleSitsAtTheValue) {
    RectTransform* handle = MakeRect(fill->parentRect(), "Handle", {{0, 0}, {20, 20}});
    slider->SetHandleRect(handle);
    slider->SetValue(0.6f);
    // Both anchors sit at the same share, so the handle moves along without stretching: 340 + 0.6
    // × 400 = 580.
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.6f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.6f);
    EXPECT_NEAR(handle->worldRect().center().x, 340 + 240, 1e-3f);
}

TEST_F(UiSliderTest, PressingAndDraggingSetTheValue) {
    input.Press(0, {640, 960}); // three quarters along
    Step();
    // The press alone sets the value: (640 - 340) / 400 = 0.75. The later 5 px of vertical
    // movement have no effect.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    input.Move(0, {440, 965});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    input.Move(0, {100, 965}); // past the end
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    input.Release(0);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.25f, 0.0f}));

    slider->SetInteractable(false);
    // On an active slider x = 700 would give 0.9.
    Tap({700, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

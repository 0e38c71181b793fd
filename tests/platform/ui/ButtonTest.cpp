/*
 * Presses, moves and releases a simulated pointer over two buttons and checks when click listeners
 * run, how the list behaves while it changes, and how the button's tint follows its state. The
 * fixture places the buttons on one canvas and counts clicks through a listener on the first,
 * which most checks read. Pointer input takes effect in the following Step, while Press and
 * SetInteractable act at once.
 */
#include "UiTestScene.h"
#include "platform/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
// The members are public because the case lambdas reach them through a UiButtonTest&; a test class
// derived from the fixture may not use protected members through that base type.
class UiButtonTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        // The case table calls SetUp several times on one fixture object, so the count has to be
        // reset here and not just by its initialiser.
        clicks = 0;
        canvas = MakeCanvas();
        button = MakeButton(canvas, "Button", {{0, 0}, {200, 100}});
        other = MakeButton(canvas, "Other", {{0, 300}, {200, 100}});
        button->onClick().AddListener([this] { clicks++; });
    }

    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Button* other = nullptr;
    int clicks = 0;
};

// Screen points with y pointing up. Button is centred at (540, 960) and covers x 440 to 640 and y
// 910 to 1010; Other sits 300 higher, and x = 800 lies to the right of both.
constexpr Vector2 OnButton{540, 960};
constexpr Vector2 OnOther{540, 1260};
constexpr Vector2 Beside{800, 960};
} // namespace

TEST_F(UiButtonTest, AClickIsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        std::function<void(UiButtonTest&)> act;
        int clicks;
    };
    const Case cases[] = {
        {"tap", [](UiButtonTest& t) { t.Tap(OnButton); }, 1},
        {"release beside", [](UiButtonTest& t) { t.PressRelease(OnButton, Beside); }, 0},
        {"release on another button", [](UiButtonTest& t) { t.PressRelease(OnButton, OnOther); }, 0},
        {"press on another, release here", [](UiButtonTest& t) { t.PressRelease(OnOther, OnButton); }, 0},
        {"slide off and back",
         [](UiButtonTest& t) {
             // Only the release position decides: the pointer leaves for a frame, returns to (545,
             // 960), still inside the button, and the click counts.
             t.input.Press(0, OnButton);
             Step();
             t.input.Move(0, Beside);
             Step();
             t.input.Move(0, OnButton + Vector2(5, 0));
             Step();
             t.input.Release(0);
             Step();
         },
         1},
        {"not interactable",
         [](UiButtonTest& t) {
             t.button->SetInteractable(false);
             t.Tap(OnButton);
         },
         0},
        {"component disabled",
         [](UiButtonTest& t) {
             t.button->SetEnabled(false);
             t.Tap(OnButton);
         },
         0},
        {"on its label",
         [](UiButtonTest& t) {
             // The label covers the button's centre and is drawn above it, so this needs a hit on
             // a child to count for the button that is its parent.
             MakeRect(t.button, "Label", {{0, 0}, {180, 80}})
                 ->gameObject()
                 ->AddComponent<Text>()
                 ->SetText("GO");
             t.Tap(OnButton);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases disable the button or add children, so the scene is rebuilt before each. gtest has
        // already run SetUp once, hence TearDown comes first.
        TearDown();
        SetUp();
        c.act(*this);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiButtonTest, ListenersRunOnReleaseInTheOrderAdded) {
    std::vector<int> order;
    button->onClick().AddListener([&] { order.push_back(2); });
    button->onClick().AddListener([&] { order.push_back(3); });
    input.Press(0, OnButton);
    Step();
    EXPECT_EQ(clicks, 0);
    input.Release(0);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST_F(UiButtonTest, RemovingListeners) {
    int second = 0;
    auto id = button->onClick().AddListener([&] { second++; });
    EXPECT_TRUE(button->onClick().RemoveListener(id));
    // An id works once; a second removal reports false.
    EXPECT_FALSE(button->onClick().RemoveListener(id));
    Tap(OnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 0);

    button->onClick().RemoveAllListeners();
    Tap(OnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->onClick().listenerCount(), 0u);
    // An empty callback gets id 0 instead of a usable one.
    EXPECT_EQ(button->onClick().AddListener(nullptr), 0u);
}

TEST_F(UiButtonTest, ListenerThatClearsTheListDuringAClickLetsTheOthersOfThatClickRun) {
    int later = 0;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([this] { button->onClick().RemoveAllListeners(); });
    button->onClick().AddListener([&] { later++; });
    Tap(OnButton);
    Tap(OnButton);
    // In the first tap the second listener still runs although the list was emptied before its
    // turn. In the second tap nothing is left to call, so the count stays 1.
    EXPECT_EQ(later, 1);
}

TEST_F(UiButtonTest, TintShowsTheStateWithoutTouchingTheImageColour) {
    Image* image = button->GetComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Selectable::ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    colors.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    button->SetColors(colors);
    EXPECT_EQ(button->targetGraphic(), image);

    input.Press(0, OnButton);
    Step();
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(image->tint(), colors.pressedColor);
    input.Move(0, Beside);
    Step();
    // Sliding off keeps the pressed look as long as the pointer is down, even though a release out
    // there would not click.
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed); // still held
    input.Release(0);
    Step();
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
    EXPECT_EQ(image->tint(), colors.normalColor);

    button->SetInteractable(false);
    // No Step is needed: changing interactable updates the tint at once. The image's own colour
    // stays as set, since the tint is held separately.
    EXPECT_EQ(image->tint(), colors.disabledColor);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(UiButtonTest, PressFromCodeFollowsTheSameRule) {
    EXPECT_TRUE(button->Press());
    button->SetInteractable(false);
    EXPECT_FALSE(button->Press());
    // One accepted and one refused Press: the refused call returns false and runs no listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ACopiedButtonHasItsOwnListeners) {
    Button* copy = Instantiate(button, canvas->transform());
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    int copyOnly = 0;
    copy->onClick().AddListener([&] { copyOnly++; });
    // The copy's anchored position is 300 below the centre, so its middle is at y = 960 - 300 =
    // 660.
    Tap({540, 660});
    EXPECT_EQ(clicks, 1); // the copied listener still captures this fixture
    EXPECT_EQ(copyOnly, 1);
    Tap(OnButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(copyOnly, 1);
}

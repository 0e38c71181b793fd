/*
 * Checks which pointer events reach which object, and in what order. The tests script fingers
 * through the input helper and run Step() after a change; the handlers append their object's name
 * and the event to one shared list, which is then compared as a whole. Recorder listens to
 * everything, while PressOnly leaves hover, click and drag to its parents. Screen positions are in
 * pixels on a 1080 × 1920 screen, whose centre is (540, 960).
 */
#include "platform/ui/PointerEvents.h"

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerInputModule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace uitest;

namespace {
// One list for all objects keeps the order of events between them. It outlives a test, so SetUp
// clears it.
std::vector<std::string> g_events;

// Records every pointer event it hears as "<object>.<event>".
class Recorder : public Behaviour,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    bool hideOnClick = false;

    void OnPointerEnter(const PointerEventData&) override { Log("enter"); }
    void OnPointerExit(const PointerEventData&) override { Log("exit"); }
    void OnPointerDown(const PointerEventData&) override { Log("down"); }
    void OnPointerUp(const PointerEventData&) override { Log("up"); }
    void OnPointerClick(const PointerEventData&) override {
        Log("click");
        // Logging comes first, so the click is on record before the object goes inactive.
        if (hideOnClick) gameObject()->SetActive(false);
    }
    void OnBeginDrag(const PointerEventData&) override { Log("beginDrag"); }
    void OnDrag(const PointerEventData& e) override {
        Log("drag");
        lastDragPosition = e.position;
    }
    void OnEndDrag(const PointerEventData&) override { Log("endDrag"); }

    Vector2 lastDragPosition{0.0f};

private:
    void Log(const char* what) { g_events.push_back(name() + "." + what); }
};

// Hears only presses and releases, like a drawing pad that tracks the finger itself.
class PressOnly : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& e) override {
        g_events.push_back(name() + ".down" + Finger(e));
    }
    void OnPointerUp(const PointerEventData& e) override { g_events.push_back(name() + ".up" + Finger(e)); }

private:
    // The finger's id is part of the entry, so a release credited to the wrong finger fails the
    // comparison.
    static std::string Finger(const PointerEventData& e) { return "#" + std::to_string(e.pointerId); }
};

class UiPointerEventsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_events.clear();
        Input::SetMultiTouchEnabled(true);
        canvas = MakeCanvas();
        // The area is 400 × 400 about the screen centre: x 340 to 740, y 760 to 1160.
        area = MakeImage(canvas, "Area", {{0, 0}, {400, 400}})->gameObject()->AddComponent<Recorder>();
    }
    void TearDown() override {
        // Both settings are static and outlast the test. One test turns multi-touch off and
        // another raises the threshold to 50, so they are put back for whatever runs next.
        Input::SetMultiTouchEnabled(true);
        PointerInputModule::SetDragThreshold(10.0f);
        UiTest::TearDown();
    }
    using Events = std::vector<std::string>;

    Canvas* canvas = nullptr;
    Recorder* area = nullptr;
};
} // namespace

TEST_F(UiPointerEventsTest, ATapEntersPressesReleasesClicksAndLeaves) {
    input.Press(0, {540, 960});
    Step();
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down"}));
    input.Release(0);
    Step();
    // The exit follows the click because a lifted finger no longer hovers over anything.
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.up", "Area.click", "Area.exit"}));
}

TEST_F(UiPointerEventsTest, LeavingWhilePressedAndReleasingOutsideGivesNoClick) {
    input.Press(0, {540, 960});
    Step();
    // x = 900 is beyond the area's right edge at 740, and 360 px from the press, so this one move
    // both leaves the area and begins a drag. The drag stays with the area while the finger is
    // outside.
    input.Move(0, {900, 960});
    Step();
    input.Move(0, {545, 960});
    Step();
    input.Move(0, {1000, 100});
    Step();
    input.Release(0);
    Step();
    // Hover changes come before the move's drag event.
    EXPECT_EQ(g_events,
              (Events{"Area.enter", "Area.down", "Area.exit", "Area.beginDrag", "Area.drag", "Area.enter",
                      "Area.drag", "Area.exit", "Area.drag", "Area.up", "Area.endDrag"}));
}

TEST_F(UiPointerEventsTest, SmallMovesAreNotADragAndStillClick) {
    input.Press(0, {540, 960});
    Step();
    // A move of 6 and 4 px is about 7.2 px long, below the threshold of 10.
    input.Move(0, {546, 964});
    Step();
    input.Release(0);
    Step();
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.up", "Area.click", "Area.exit"}));
}

TEST_F(UiPointerEventsTest, DragEventsCarryThePointerAndEndOnRelease) {
    PointerInputModule::SetDragThreshold(50.0f);
    input.Press(0, {500, 960});
    Step();
    input.Move(0, {540, 960}); // 40 px: not yet
    Step();
    // Now 100 px from the press and past the threshold of 50: beginDrag and the first drag arrive
    // in the same step.
    input.Move(0, {600, 960});
    Step();
    EXPECT_EQ(area->lastDragPosition, Vector2(600, 960));
    input.Move(0, {620, 980});
    Step();
    input.Release(0);
    Step();
    // The finger lifts at (620, 980), still inside the area, but a press that became a drag gives
    // no click.
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.beginDrag", "Area.drag", "Area.drag",
                                "Area.up", "Area.endDrag", "Area.exit"}));
    EXPECT_EQ(area->lastDragPosition, Vector2(620, 980));
}

TEST_F(UiPointerEventsTest, EventsBubbleFromAChildGraphicToTheFirstHandler) {
    Image* icon = MakeImage(area, "Icon", {{0, 0}, {50, 50}});
    // The offset of 100, 100 from the area's centre puts this child's middle at (640, 1060) on the
    // screen.
    auto* inner = MakeImage(area, "Inner", {{100, 100}, {50, 50}})->gameObject()->AddComponent<PressOnly>();
    Tap({540, 960}); // on the icon, which has no handlers: the area hears everything
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.up", "Area.click", "Area.exit"}));
    g_events.clear();
    Tap({640, 1060}); // on the inner child: it takes the press, the area still hears hover and click
    // The handler is looked up for each kind of event: Inner takes down and up, and what it does
    // not handle goes to its parent.
    EXPECT_EQ(g_events, (Events{"Area.enter", "Inner.down#0", "Inner.up#0", "Area.click", "Area.exit"}));
    (void)icon;
    (void)inner;
}

TEST_F(UiPointerEventsTest, FingersAreTrackedApart) {
    auto* left = MakeImage(canvas, "Left", {{-400, 0}, {200, 200}})->gameObject()->AddComponent<PressOnly>();
    auto* right = MakeImage(canvas, "Right", {{400, 0}, {200, 200}})->gameObject()->AddComponent<PressOnly>();
    // The squares are centred 400 units either side of the middle, at x = 140 and x = 940, so each
    // finger lands on its own.
    input.Press(1, {140, 960});
    Step();
    input.Press(2, {940, 960});
    Step();
    input.Release(1);
    Step();
    input.Release(2);
    Step();
    EXPECT_EQ(g_events, (Events{"Left.down#1", "Right.down#2", "Left.up#1", "Right.up#2"}));
    (void)left;
    (void)right;
}

TEST_F(UiPointerEventsTest, AFingerThatVanishesIsCancelledWithoutAClick) {
    // Finger 0 touches empty canvas and logs nothing. It is there so that finger 1 is the one to
    // vanish when multi-touch goes off.
    input.Press(0, {100, 100});
    Step();
    input.Press(1, {540, 960});
    Step();
    Input::SetMultiTouchEnabled(false); // only finger 0 is reported from now on
    Step();
    // Finger 1 was already cancelled with an up and an exit, so its late release must add nothing.
    input.Release(1);
    Step();
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.up", "Area.exit"}));
}

TEST_F(UiPointerEventsTest, HandlersMayHideTheirObjectWhileHandling) {
    area->hideOnClick = true;
    Tap({540, 960});
    EXPECT_FALSE(area->gameObject()->activeSelf());
    // The exit is not delivered to the now inactive object, and nothing else is hit afterwards.
    EXPECT_EQ(g_events, (Events{"Area.enter", "Area.down", "Area.up", "Area.click"}));
    Tap({540, 960});
    // The hidden area is not hit by the second tap, so the count stays at four.
    EXPECT_EQ(g_events.size(), 4u);
}

TEST_F(UiPointerEventsTest, DisabledHandlersHearNothing) {
    // Just the Recorder is disabled; the image beside it still covers the spot, so the tap has
    // something to hit but no one to tell.
    area->SetEnabled(false);
    Tap({540, 960});
    EXPECT_TRUE(g_events.empty());
}

/*
 * Asks which graphic lies under a screen point and whether a pointer is over a widget, the
 * question a game asks before it takes a tap as its own. One group of tests sends presses through
 * the simulated input and lets a Step process them; the other calls the raycast functions directly
 * with a point, with no frame in between. Results depend on sorting order, hierarchy order, masks
 * and the layout at the moment of the call.
 */
#include "platform/ui/EventSystem.h"

#include "UiTestScene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
class UiHitTest : public UiTest {};

// Counts the taps a game would take as "start the run": presses that are not over a widget.
class TapProbe : public Behaviour {
public:
    int gameTaps = 0;
    int uiTaps = 0;

protected:
    void Update() override {
        // Counts only in the frame the press begins, so a tap lasting several frames adds one.
        if (!Input::GetMouseButtonDown(0)) return;
        // The touch is found by its index but the query takes a finger id, so the id is read from
        // the touch instead of passing 0.
        if (EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId))
            uiTaps++;
        else
            gameTaps++;
    }
};
} // namespace

TEST_F(UiHitTest, PointerIsOverAWidgetOnlyWhereAnActiveRaycastTargetIs) {
    struct Case {
        const char* name;
        Vector2 press;
        std::function<void(Canvas*, Image*)> change;
        bool over;
    };
    // The button covers x 440 to 640 and y 910 to 1010. Its corner (640, 1010) counts as inside,
    // while x = 660 is 20 pixels too far right.
    const Case cases[] = {
        {"on the button", {540, 960}, nullptr, true},
        {"on its edge", {640, 1010}, nullptr, true},
        {"beside it", {660, 960}, nullptr, false},
        {"image inactive", {540, 960}, [](Canvas*, Image* i) { i->gameObject()->SetActive(false); }, false},
        {"image disabled", {540, 960}, [](Canvas*, Image* i) { i->SetEnabled(false); }, false},
        {"not a raycast target", {540, 960}, [](Canvas*, Image* i) { i->SetRaycastTarget(false); }, false},
        {"canvas disabled", {540, 960}, [](Canvas* c, Image*) { c->SetEnabled(false); }, false},
        {"canvas inactive", {540, 960}, [](Canvas* c, Image*) { c->gameObject()->SetActive(false); }, false},
        {"transparent still counts",
         {540, 960},
         [](Canvas*, Image* i) { i->SetColor(Color::Clear()); },
         true},
        {"under a label child",
         {540, 960},
         [](Canvas*, Image* i) {
             // Another graphic now lies on top at the pressed point, and the pointer must still
             // count as over a widget.
             MakeRect(i, "Label", {{0, 0}, {50, 50}})->gameObject()->AddComponent<Text>();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases switch off or alter the canvas and image, so each one starts from an empty engine
        // and a new scene. The pointers from the case before must not be used after this.
        Engine::Reset();
        SceneManager::CreateScene("Test");
        Canvas* canvas = MakeCanvas();
        Image* image = MakeButton(canvas, "Button", {{0, 0}, {200, 100}})->GetComponent<Image>();
        if (c.change) c.change(canvas, image);
        input.Press(0, c.press);
        Step();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.over);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(-1), c.over); // the primary pointer
        EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));       // no such finger down
        // The input object outlives the loop's scenes, so the finger is lifted and the release
        // processed before the next case presses again.
        input.Release(0);
        Step();
    }
}

TEST_F(UiHitTest, TapsOnWidgetsDoNotReachTheGame) {
    Canvas* canvas = MakeCanvas();
    MakeButton(canvas, "Upgrade", {{0, -600}, {300, 150}});
    auto* probe = GameObject::New("Game")->AddComponent<TapProbe>();
    // The button sits 600 below the centre, at y = 960 - 600 = 360, and covers y 285 to 435.
    Tap({540, 360});  // on the button
    Tap({540, 1500}); // on the open screen
    EXPECT_EQ(probe->uiTaps, 1);
    EXPECT_EQ(probe->gameTaps, 1);
}

TEST_F(UiHitTest, TopmostIsTheHighestCanvasThenTheLastInHierarchy) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 3);
    Image* lowBack = MakeImage(low, "LowBack", {{0, 0}, {400, 400}});
    Image* lowChild = MakeImage(lowBack, "LowChild", {{0, 0}, {100, 100}});
    Image* lowFront = MakeImage(low, "LowFront", {{150, 0}, {200, 200}});
    // Covers x 340 to 440, which overlaps LowBack (340 to 740) but not LowChild (490 to 590) or
    // LowFront (590 to 790), so x = 390 compares only the two canvases.
    Image* highImage = MakeImage(high, "HighImage", {{-150, 0}, {100, 100}});

    EXPECT_EQ(EventSystem::RaycastTopmost({540, 960}), lowChild);  // a child draws over its parent
    EXPECT_EQ(EventSystem::RaycastTopmost({690, 960}), lowFront);  // a later sibling over an earlier one
    EXPECT_EQ(EventSystem::RaycastTopmost({390, 960}), highImage); // the higher sorting order wins
    EXPECT_EQ(EventSystem::RaycastTopmost({100, 100}), nullptr);
    // Hits are listed from the top down, the reverse of draw order.
    EXPECT_EQ(EventSystem::RaycastAll({690, 960}), (std::vector<Graphic*>{lowFront, lowBack}));
    // As first sibling LowFront is drawn before LowBack, which now covers it at x = 690.
    lowFront->transform()->SetAsFirstSibling();
    EXPECT_EQ(EventSystem::RaycastTopmost({690, 960}), lowBack);
    // Below Low's order of 0, the High canvas no longer wins at x = 390.
    high->SetSortingOrder(-1);
    EXPECT_EQ(EventSystem::RaycastTopmost({390, 960}), lowBack);
}

TEST_F(UiHitTest, RectMasksClipHits) {
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport = MakeRect(canvas, "Viewport", {{0, 0}, {200, 200}});
    viewport->gameObject()->AddComponent<RectMask>();
    // The row spans x 240 to 840 but the mask only 440 to 640, so x = 780 is on the row and still
    // misses.
    Image* row = MakeImage(viewport, "Row", {{0, 0}, {600, 50}});
    EXPECT_EQ(EventSystem::RaycastTopmost({540, 960}), row);
    EXPECT_EQ(EventSystem::RaycastTopmost({780, 960}), nullptr); // on the row, outside the viewport
    ASSERT_TRUE(row->clipRect().has_value());
    // The clip rect is the viewport in screen coordinates, not its overlap with the row, which is
    // only 50 high.
    ExpectRectNear(*row->clipRect(), {440, 860, 200, 200});
}

TEST_F(UiHitTest, HitsFollowTheCurrentLayout) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, "Corner", {{-50, -50}, {100, 100}, {1, 1}, {1, 1}});
    EXPECT_EQ(EventSystem::RaycastTopmost({1030, 1870}), image);
    // The scale halves, so the image's centre moves from (1030, 1870) to (515, 935). No Step
    // follows, so the raycast itself must use the new layout.
    Screen::SetSize(540, 960);
    EXPECT_EQ(EventSystem::RaycastTopmost({1030, 1870}), nullptr);
    EXPECT_EQ(EventSystem::RaycastTopmost({515, 935}), image);
}

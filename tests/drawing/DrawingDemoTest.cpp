// The drawing demonstrations: legs from a stroke, walls, falling strokes, the colour-and-width board.
#include "DrawingPadWorld.h"
#include "drawing/DrawWalls.h"
#include "drawing/DrawingBoard.h"
#include "drawing/PhysicsDrawer.h"
#include "drawing/Walker.h"
#include "platform/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace {

// Draws strokes on a pad and checks what four listeners make of them: walking legs, falling
// bodies, walls, and a board that sets colour and width. Each test creates its listener inside the
// BuildPad callback and connects it to the pad's start or finish callback, so it is in place
// before the first stroke. A finished stroke leaves a mesh strip and a flat canvas line, and the
// demos differ in which of the two they keep and for how long. Refs to both are taken before
// anything is cleared, since they read as null once their object is destroyed, and a frame is run
// before they are checked.
class DrawingDemoTest : public DrawingPadWorld {
protected:
    // A walker listening to the pad; hubs only when asked.
    Walker* BuildWalker(bool hubs, bool shoe) {
        // Without hubs, l and r stay unset, which is the case that makes the walker log its
        // message; without a shoe, the template is left unset too.
        BuildPad([&](MeshDrawCanvas* p) {
            GameObject* body = GameObject::New("Body");
            _walker = body->AddComponent<Walker>();
            _walker->spinSpeed = 90.0f;
            if (hubs) {
                _walker->l = GameObject::New("L", body->transform())->transform();
                _walker->r = GameObject::New("R", body->transform())->transform();
            }
            if (shoe) {
                // Static, so one template is shared by all calls and outlives the walker that
                // refers to it.
                static Prefab shoeTemplate("Shoe");
                _walker->shoe = shoeTemplate.root();
            }
            // The callbacks hold their own Ref by value and so do not depend on the fixture's
            // _walker pointer.
            Ref<Walker> w = _walker;
            p->startCallback.AddListener([w](MeshMaker* m, CanvasLine* l) { w.Get()->LineStarted(m, l); });
            p->finishCallback.AddListener([w](MeshMaker* m, CanvasLine* l) { w.Get()->LineCreated(m, l); });
        });
        return _walker;
    }
    Walker* _walker = nullptr;
};

TEST_F(DrawingDemoTest, AStrokeBecomesTwoSpinningLegsWithShoes) {
    Walker* walker = BuildWalker(true, true);
    Stroke({{540.0f, 960.0f}, {540.0f, 860.0f}, {560.0f, 760.0f}});
    MeshMaker* strip = finished.at(0).maker.Get();
    Transform* left = walker->ml.Get();
    Transform* right = walker->mr.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The left leg is the drawn strip's own start marker. The right leg hangs from the other hub,
    // so it has to be a separate object with its own strip and shoe, as the loop below checks.
    EXPECT_EQ(left, strip->GetStartPoint());
    EXPECT_EQ(left->parent(), walker->l.Get());
    EXPECT_EQ(right->parent(), walker->r.Get());
    for (Transform* leg : {left, right}) {
        EXPECT_EQ(leg->localPosition(), Vec3::zero);
        EXPECT_NEAR(glm::distance(leg->localEulerAngles(), Vector3(90.0f, 90.0f, 0.0f)), 0.0f, 1e-3f);
        // marker -> strip -> shoe (and the end marker)
        Transform* legStrip = leg->GetChild(0);
        EXPECT_NE(legStrip->gameObject()->GetComponent<MeshMaker>(), nullptr);
        EXPECT_NE(legStrip->Find("Shoe"), nullptr);
    }

    const Quaternion before = walker->l.Get()->localRotation();
    Step(60);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in between,
    // whatever the hub's angle was at the start. At 90 degrees per second, 60 frames make one
    // second and so 90 degrees.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * walker->l.Get()->localRotation()));
    EXPECT_NEAR(turned, 90.0f, 1.0f);

    // The next stroke replaces the legs and takes the previous stroke's flat line away.
    Ref<Transform> oldLeft = left;
    Ref<CanvasLine> oldLine = finished[0].line;
    Stroke({{500.0f, 960.0f}, {500.0f, 800.0f}});
    // The old leg and line are checked only after a frame has run, which gives their destruction
    // time to take effect.
    Step();
    EXPECT_EQ(oldLeft.Get(), nullptr);
    EXPECT_EQ(oldLine.Get(), nullptr);
    EXPECT_NE(walker->ml.Get(), nullptr);
}

TEST_F(DrawingDemoTest, AWalkerWithoutHubsSaysSoAndLeavesTheStripWhereItWasDrawn) {
    Walker* walker = BuildWalker(false, false);
    // Has to exist before the stroke, because the walker logs while the stroke is being handled.
    Debug::Capture log;
    Stroke({{540.0f, 960.0f}, {540.0f, 860.0f}});
    EXPECT_TRUE(log.Contains("Please assign l and r variables"));
    EXPECT_EQ(walker->ml.Get(), nullptr);
    MeshMaker* strip = finished.at(0).maker.Get();
    // The marker stays at the root of the scene with the strip below it, as drawn; with hubs it
    // would have been moved under one of them.
    EXPECT_EQ(strip->GetStartPoint()->parent(), nullptr);
    EXPECT_EQ(strip->transform()->parent(), strip->GetStartPoint());
}

TEST_F(DrawingDemoTest, PressingThePhysicsButtonTwiceGivesAStripOneBody) {
    PhysicsDrawer* drawer = nullptr;
    BuildPad([&](MeshDrawCanvas* p) {
        drawer = GameObject::New("Drawer")->AddComponent<PhysicsDrawer>();
        // Copies the pointer, so drawer must be assigned before the listener is added.
        p->startCallback.AddListener([drawer](MeshMaker* m, CanvasLine* l) { drawer->LineStart(m, l); });
    });
    Stroke({{540.0f, 960.0f}, {640.0f, 960.0f}});
    GameObject* strip = finished.at(0).maker.Get()->gameObject();
    drawer->MakePhysical();
    // The second press must find the strip already physical: one body and one collider are
    // expected, not two of each.
    drawer->MakePhysical();
    EXPECT_EQ(strip->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(strip->GetComponents<MeshCollider>().size(), 1u);
    const float y = strip->transform()->position().y;
    // Thirty frames are half a second; a free fall at 9.81 covers about 1.2 units in that time,
    // well over the 0.5 required.
    Step(30);
    EXPECT_LT(strip->transform()->position().y, y - 0.5f); // it falls

    Ref<GameObject> stripRef = strip;
    Ref<CanvasLine> line = finished[0].line;
    drawer->Clear();
    Step();
    EXPECT_EQ(stripRef.Get(), nullptr);
    EXPECT_EQ(line.Get(), nullptr);
}

TEST_F(DrawingDemoTest, WallsStayUntilClearedAndTheirFlatLinesGoAtOnce) {
    DrawWalls* walls = nullptr;
    BuildPad([&](MeshDrawCanvas* p) {
        walls = GameObject::New("Walls")->AddComponent<DrawWalls>();
        p->startCallback.AddListener([walls](MeshMaker* m, CanvasLine* l) { walls->LineStart(m, l); });
        p->finishCallback.AddListener([walls](MeshMaker* m, CanvasLine* l) { walls->LineEnded(m, l); });
    });
    Stroke({{540.0f, 960.0f}, {640.0f, 960.0f}});
    Stroke({{540.0f, 1060.0f}, {640.0f, 1060.0f}});
    Step();
    // Clear has not been called yet, so it is the finished stroke itself that removes the flat
    // line while both strips remain.
    EXPECT_EQ(finished.at(0).line.Get(), nullptr);
    ASSERT_EQ(walls->allMeshes.size(), 2u);
    Ref<GameObject> first = walls->allMeshes[0];
    EXPECT_NE(first.Get(), nullptr);
    walls->Clear();
    Step();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_TRUE(walls->allMeshes.empty());
}

TEST_F(DrawingDemoTest, TheBoardSetsThePadsColourAndWidthAndClearsOnlyTheFlatLines) {
    DrawingBoard* board = nullptr;
    Slider* sliders[5] = {};
    BuildPad([&](MeshDrawCanvas* p) {
        GameObject* go = GameObject::New("Board");
        board = go->AddComponent<DrawingBoard>();
        board->drawCanvas = p;
        // The loop variable is a reference to the array's pointer, so each pass stores its new
        // slider in the array.
        for (Slider*& s : sliders) {
            s = RectTransform::Create("Slider", go->transform())->gameObject()->AddComponent<Slider>();
            s->SetMaxValue(255.0f);
        }
        // Colour channels run from 0 to 255, the width from 0 to 1. The ranges are set before the
        // values, so 255 and 127.9 already lie inside them when assigned.
        sliders[4]->SetMaxValue(1.0f);
        board->r = sliders[0];
        board->g = sliders[1];
        board->b = sliders[2];
        board->a = sliders[3];
        board->width = sliders[4];
        // Set without notifying, so the pad's colour and width can only come from the board
        // reading the sliders itself. The blue slider is left alone, hence the 0 expected for
        // blue.
        sliders[0]->SetValueWithoutNotify(255.0f);
        sliders[1]->SetValueWithoutNotify(127.9f); // truncated, not rounded
        sliders[3]->SetValueWithoutNotify(255.0f);
        sliders[4]->SetValueWithoutNotify(0.5f);
        p->finishCallback.AddListener([board](MeshMaker* m, CanvasLine* l) { board->NewLineCreated(m, l); });
    });
    // The board reads the sliders when it first runs.
    EXPECT_EQ(pad()->lineWidth, 20.0f);
    EXPECT_EQ(board->currentColor.g, 127);
    // The truncated 127 is what reaches the pad, as 127 / 255 or about 0.498; rounding 127.9 would
    // have given 128 / 255.
    EXPECT_EQ(pad()->lineColor, Color(1.0f, 127.0f / 255.0f, 0.0f, 1.0f));

    Stroke({{540.0f, 960.0f}, {640.0f, 960.0f}});
    Ref<CanvasLine> line = finished.at(0).line;
    Ref<MeshMaker> strip = finished.at(0).maker;
    board->Clear();
    Step();
    EXPECT_EQ(line.Get(), nullptr);
    // The board drops its recorded lines but leaves the mesh strip in the scene, unlike the Clear
    // of the walls and the physics drawer.
    EXPECT_NE(strip.Get(), nullptr);
    EXPECT_TRUE(board->recordedLines.empty());
}

} // namespace

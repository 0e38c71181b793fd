// The rope's lines: one per strand through the LineRenderers under the rope, following the rope while
// something draws the frames, left alone headless and brought up to date by the first drawn frame.
#include "content/RopeView.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/graphics/FrameDrawing.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeSolver.h"
#include "platform/physics/RopeUpdater.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Builds one rope with three lines under it. Nothing is stepped during the setup, so each test
// decides whether the first frames run headless or drawn.
class RopeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* root = GameObject::New("Obstacle");
        root->transform()->SetPosition({0.0f, 5.0f, 0.0f});
        root->AddComponent<RopeSolver>();
        root->AddComponent<RopeUpdater>();
        // The rope hangs under the object that carries the solver and the updater, so the parent
        // gets its components first.
        GameObject* ropeObject = GameObject::New("Rope", root->transform());
        _rope = ropeObject->AddComponent<Rope>();
        _rope->SetStartPoint({-2.0f, 0.0f, 0.0f});
        _rope->SetEndPoint({2.0f, 0.0f, 0.0f});
        _rope->SetElementCount(8);
        _rope->SetNodeMass(0.1f);
        ropeObject->AddComponent<RopeView>();
        // The count of lines is fixed here without asking the rope for its strands, so the test
        // has to allow for fewer strands than lines.
        for (int i = 0; i < 3; ++i)
            _lines.push_back(
                GameObject::New("Strand", ropeObject->transform())->AddComponent<LineRenderer>());
    }
    void TearDown() override { Engine::Reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }

    Rope* _rope = nullptr;
    std::vector<LineRenderer*> _lines;
};
} // namespace

TEST_F(RopeViewTest, TheLinesFollowTheRopeOnlyWhileSomethingDrawsTheFrames) {
    // The headless half means something only if no drawing scope is already open.
    ASSERT_FALSE(FrameDrawing::Active());
    Step(10);
    for (LineRenderer* line : _lines)
        EXPECT_EQ(line->positionCount(), 0) << "headless, nothing is read from the rope";

    // Drawing counts as active while this object lives, which is until the test ends.
    FrameDrawing::Scope drawing;
    Step();
    // Read after the step, so the lines are compared with the rope as that frame left it.
    const std::vector<std::vector<Vector3>> strands = _rope->Strands();
    // Without a strand, the loop would check nothing but empty lines.
    ASSERT_FALSE(strands.empty());
    for (size_t i = 0; i < _lines.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < strands.size())
            EXPECT_EQ(_lines[i]->positions(), strands[i]) << "the first drawn frame draws the rope as it is";
        else
            EXPECT_EQ(_lines[i]->positionCount(), 0) << "a line beyond the last strand stays empty";
    }
}

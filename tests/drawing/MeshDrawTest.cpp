// The pen's line on a bridge: one strip object and one stack piece per 0.6 s segment, coloured like the
// piece it consumed; points every minVertDistance; the segment ends when the runner leaves the bridge.
#include "drawing/MeshDraw.h"

#include "course/CourseWorld.h"
#include "drawing/MeshMaker.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"

#include <vector>

namespace {

class MeshDrawTest : public CourseWorld {
protected:
    MeshDraw* Draw() const { return runner()->GetComponent<MeshDraw>(); }
    // Puts the runner on a bridge as the bridge's event does, without the climb.
    void OnBridge() {
        StartRun();
        player()->IsOnBridge = true;
    }
    static size_t Strips() { return FindObjectsOfType<MeshMaker>().size(); }
    float StackTurn() const { return Mathf::Angle(stackHolder()->localRotation(), QuaternionIdentity()); }
};

TEST_F(MeshDrawTest, FirstFramePaysAPieceAndStartsAnEmptyStrip) {
    BuildCourse();
    FillStack(5);
    const Color consumed = PieceMaterial(TopShell())->color();
    OnBridge();
    Step();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(LevelStats::Get(LevelStats::Cause::ToBridges), 1);
    ASSERT_EQ(Strips(), 1u);
    MeshMaker* strip = Draw()->meshMaker.Get();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Draw()->linePositions.size(), 1u);
    EXPECT_EQ(strip->createdMesh->vertexCount(), 0) << "one point draws nothing yet";
    EXPECT_NEAR(StackTurn(), 180.0f, 0.01f);
    // The stored point: one unit below the runner, pushed 0.01 away from the origin.
    const Vector3 expected = RunnerPosition() - Vector3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(glm::distance(Draw()->linePositions[0], expected), 0.01f, 0.15f);

    // The second point shows the strip; its colour is the consumed piece's from the next frame on.
    ASSERT_TRUE(RunUntil([&] { return Draw()->linePositions.size() >= 2; }, 0.2f));
    EXPECT_EQ(strip->createdMesh->vertexCount(), 8);
    EXPECT_EQ(strip->meshRenderer->sharedMaterial()->color(), consumed);
    EXPECT_EQ(count(), 4);
}

TEST_F(MeshDrawTest, PointsKeepTheirDistanceAndSegmentsTheirTime) {
    BuildCourse();
    FillStack(10);
    OnBridge();
    const float speed = Movement()->_speed;
    StepSeconds(0.5f);
    const auto& points = Draw()->linePositions;
    ASSERT_GE(points.size(), 2u);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(glm::distance(points[i], points[i - 1]), 0.15f - 1e-4f);
    // 0.5 s at the running speed, a point at least every 0.15 units.
    EXPECT_NEAR(static_cast<float>(points.size()), speed * 0.5f / (2.0f * speed / 60.0f) + 1.0f, 2.0f);

    // Segments of 0.6 s: a piece at the start and one each time 0.6 s have gone by.
    StepSeconds(1.2f);
    EXPECT_EQ(Strips(), 3u);
    EXPECT_EQ(count(), 7);
}

TEST_F(MeshDrawTest, StandingStillStillPaysEverySegment) {
    BuildCourse();
    FillStack(10);
    OnBridge();
    Movement()->_speed = 0.0f;
    StepSeconds(1.3f);
    EXPECT_EQ(count(), 7) << "pieces at 0, 0.6 and 1.2 s";
    EXPECT_EQ(Draw()->linePositions.size(), 1u) << "no new point without moving";
}

TEST_F(MeshDrawTest, LeavingTheBridgeEndsTheSegment) {
    BuildCourse();
    FillStack(6);
    OnBridge();
    StepSeconds(0.3f);
    ASSERT_GT(Draw()->drawCounter(), 0.0f);
    EventRecorder<> exits(EventManager::OnExitBridge);
    EventManager::OnExitBridge.Invoke();
    EXPECT_FALSE(player()->IsOnBridge);
    EXPECT_EQ(Draw()->drawCounter(), 0.0f);
    EXPECT_TRUE(Draw()->linePositions.empty());
    EXPECT_NEAR(StackTurn(), 0.0f, 0.01f);
    StepSeconds(1.0f);
    EXPECT_EQ(Strips(), 1u) << "nothing more is drawn off the bridge";
    EXPECT_EQ(count(), 5);
}

TEST_F(MeshDrawTest, WithoutRuntimeDrawingTheStripIsBuiltWhenItsSegmentEnds) {
    BuildCourse();
    FillStack(6);
    Draw()->drawMeshRuntime = false;
    OnBridge();
    StepSeconds(0.4f);
    MeshMaker* strip = Draw()->meshMaker.Get();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->createdMesh->vertexCount(), 0);
    const size_t points = Draw()->linePositions.size();
    Draw()->StopDrawing();
    EXPECT_EQ(strip->createdMesh->vertexCount(), static_cast<int>(4 * points));
}

TEST_F(MeshDrawTest, SegmentEventsCarryTheirBuilder) {
    BuildCourse();
    FillStack(6);
    std::vector<MeshMaker*> started, finished;
    Draw()->startCallback.AddListener([&](MeshMaker* m, LineRenderer* line) {
        started.push_back(m);
        EXPECT_EQ(line, nullptr);
    });
    Draw()->finishCallback.AddListener([&](MeshMaker* m, LineRenderer*) { finished.push_back(m); });
    OnBridge();
    StepSeconds(0.7f);
    ASSERT_EQ(started.size(), 2u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], started[0]);
    EXPECT_NE(started[1], started[0]);
}

// Without a usable template nothing is made and nothing is paid; the points are still kept.
TEST_F(MeshDrawTest, NoTemplateNoStripNoPayment) {
    BuildCourse();
    FillStack(4);
    Prefab bare("NoMaker");
    for (GameObject* templateObject : {static_cast<GameObject*>(nullptr), bare.root()}) {
        Draw()->meshMakerObject = templateObject;
        OnBridge();
        StepSeconds(0.7f);
        EXPECT_EQ(count(), 4);
        EXPECT_EQ(Strips(), 0u);
        EXPECT_FALSE(Draw()->linePositions.empty());
        Draw()->StopDrawing();
    }
}

// An empty stack: the segment starts unturned, and paying for it loses the level.
TEST_F(MeshDrawTest, EmptyStackStartsUnturnedAndLoses) {
    BuildCourse();
    EventRecorder<> losses(EventManager::OnGameLose);
    OnBridge();
    Step();
    EXPECT_EQ(Strips(), 1u);
    EXPECT_NEAR(StackTurn(), 0.0f, 0.01f);
    EXPECT_EQ(losses.count(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, States::Dead);
    StepSeconds(1.0f);
    EXPECT_EQ(Strips(), 1u) << "no drawing once dead";
}

} // namespace

// The camera rig: which virtual camera is live through a level, the main camera's distance from the
// stack, the running camera's framing on speed roads, and the end-game camera's tilt.
#include "content/Content.h"
#include "finale/FinaleWorld.h"
#include "platform/Mathf.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraFraming.h"
#include "platform/camera/VirtualCamera.h"

namespace {

// Most tests build a finale course with the rig in it, raise the game's static events and read
// back which virtual camera the brain shows, or the distance, offset or angles of one; the last
// loads real level scenes instead. The live camera is read after a step, whereas a new distance or
// cached offset can be read straight after its event. Offset and tilt changes are spread over
// time, so their tests run frames until the move has ended.
class CameraRigTest : public FinaleWorld {
protected:
    // Looked up afresh on each call, so it stays right across scene loads. The helpers below use
    // the result unchecked, so a rig must already be in the scene.
    CameraController* rig() const { return FindObjectOfType<CameraController>(); }
    CameraFraming* RunFraming() const { return rig()->_runnerCam.Get()->framing(); }
    VirtualCamera* Live() const { return FindObjectOfType<CameraBrain>()->activeVirtualCamera(); }

    void BuildWithRig() {
        FinaleOptions options;
        options.cameraRig = true;
        BuildFinale(options);
        Step();
    }
};

TEST_F(CameraRigTest, TheMainCameraPullsBackWithTheStack) {
    struct Case {
        int count;
        float distance;
    };
    // The cases fit a line from 9.24 at no pieces to 10.5 at 100, with the count held to that
    // range: 50 gives 9.24 + 0.5 x 1.26 = 9.87, while 150 and -30 stay at the ends.
    const Case cases[] = {{0, 9.24f}, {50, 9.87f}, {100, 10.5f}, {150, 10.5f}, {-30, 9.24f}};
    BuildWithRig();
    CameraFraming* main = rig()->_mainVirtualCamera.Get()->framing();
    for (const Case& c : cases) {
        EventManager::OnCameraChangeDistance.Invoke(c.count);
        EXPECT_NEAR(main->cameraDistance(), c.distance, 1e-4f) << c.count << " pieces";
    }
}

TEST_F(CameraRigTest, EveryCameraFollowsTheTargetAndTheLiveOneFollowsTheLevel) {
    BuildWithRig();
    Transform* target = GameObject::FindWithTag("Target")->transform();
    for (VirtualCamera* camera : {rig()->_runnerCam.Get(), rig()->_swingCam.Get(), rig()->_endGameCam.Get(),
                                  rig()->_endGameFinishCam.Get()})
        EXPECT_EQ(camera->follow(), target) << camera->name();
    EXPECT_EQ(Live(), rig()->_runnerCam.Get());

    EventManager::OnBackCameraStatus.Invoke(true);
    Step();
    EXPECT_EQ(Live(), rig()->_swingCam.Get());
    EventManager::OnBackCameraStatus.Invoke(false);
    Step();
    EXPECT_EQ(Live(), rig()->_runnerCam.Get());

    StartRunning(5);
    ASSERT_TRUE(RunUntil([] { return PlayerController::PlayerState == States::OnFinishWall; }, 5.0f));
    Step();
    EXPECT_EQ(Live(), rig()->_endGameCam.Get()) << "the finish wall switches to the strip camera";
    EventManager::OnGameWin.Invoke();
    Step();
    EXPECT_EQ(Live(), rig()->_endGameFinishCam.Get());
}

TEST_F(CameraRigTest, ASpeedRoadRaisesTheFramingAndItsEndReturnsToTheCachedOffset) {
    BuildWithRig();
    const Vector3 start = RunFraming()->trackedObjectOffset();
    // The flag tells a road's start (false) from its end (true), and the last number is how far
    // the framing rises. The end passes 2 as well, yet it restores the offset cached at the start.
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 2.0f);
    StepSeconds(0.7f);
    EXPECT_NEAR(RunFraming()->trackedObjectOffset().y, start.y + 2.0f, 1e-4f);
    EventManager::ChangeSpeedOnRoads.Invoke(1.0f, true, 2.0f);
    StepSeconds(0.7f);
    EXPECT_NEAR(glm::length(RunFraming()->trackedObjectOffset() - start), 0.0f, 1e-4f);
}

TEST_F(CameraRigTest, TwoSpeedRoadsInARowReturnToTheSecondRoadsCachedOffset) {
    BuildWithRig();
    const Vector3 start = RunFraming()->trackedObjectOffset();
    // The second road starts while the first is still raised: its start caches the raised offset.
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 2.0f);
    StepSeconds(0.7f);
    const Vector3 raised = RunFraming()->trackedObjectOffset();
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 1.0f);
    EXPECT_NEAR(glm::length(rig()->cachedCamOffset() - raised), 0.0f, 1e-5f);
    StepSeconds(0.7f);
    // The second rise adds to the first, 2 + 1 = 3 above the start, while the cache holds the
    // offset at 2, which is where the end below must land.
    EXPECT_NEAR(RunFraming()->trackedObjectOffset().y, start.y + 3.0f, 1e-4f);
    EventManager::ChangeSpeedOnRoads.Invoke(1.0f, true, 1.0f);
    StepSeconds(0.7f);
    EXPECT_NEAR(glm::length(RunFraming()->trackedObjectOffset() - raised), 0.0f, 1e-4f)
        << "back to the second road's cached offset, not to the start";
}

TEST_F(CameraRigTest, ARoadThatStartsWhileTheLastMoveRunsTakesOverFromWhereItIs) {
    BuildWithRig();
    const Vector3 start = RunFraming()->trackedObjectOffset();
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 2.0f);
    StepSeconds(0.3f);
    const float midway = RunFraming()->trackedObjectOffset().y;
    // These bounds make sure the rise is under way but unfinished; otherwise no takeover would be
    // tested.
    ASSERT_GT(midway, start.y + 0.2f);
    ASSERT_LT(midway, start.y + 1.8f);
    EventManager::ChangeSpeedOnRoads.Invoke(1.0f, true, 2.0f);
    float last = midway;
    for (int frame = 0; frame < 42; ++frame) {
        Step();
        float y = RunFraming()->trackedObjectOffset().y;
        EXPECT_LE(y, last + 1e-5f) << "the old rise pulled the framing up again at frame " << frame;
        last = y;
    }
    // The cache dates from before the interrupted rise, so the return ends at the start and not at
    // the midway height.
    EXPECT_NEAR(last, start.y, 1e-4f);
}

TEST_F(CameraRigTest, TheKnifeTiltsTheEndGameCameraToFifteenDegreesKeepingItsOtherAngles) {
    BuildWithRig();
    Transform* cam = rig()->_endGameCam.Get()->transform();
    cam->SetEulerAngles(Vector3(36.0f, 20.0f, 5.0f));
    EventManager::OnKnifeSkillUse.Invoke();
    StepSeconds(1.1f);
    Vector3 angles = cam->eulerAngles();
    // Only x moves, from 36 to 15. The other two angles are unequal and not zero, so a reset or a
    // swap would show.
    EXPECT_NEAR(angles.x, 15.0f, 0.05f);
    EXPECT_NEAR(angles.y, 20.0f, 0.05f);
    EXPECT_NEAR(angles.z, 5.0f, 0.05f);
}

// Every level scene frames the runner through the rig, and through nothing else.
TEST_F(CameraRigTest, ALevelSceneIsFramedByTheRigAlone) {
    RegisterContent();
    for (int scene : {2, 12}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        SceneManager::LoadScene(scene);
        Step(2);
        // rig() gives one object even if there are several, so the count is checked first. On the
        // second pass it also shows that the previous scene's rig is gone.
        ASSERT_EQ(FindObjectsOfType<CameraController>().size(), 1u);
        std::vector<VirtualCamera*> cameras = FindObjectsOfType<VirtualCamera>(true);
        EXPECT_EQ(cameras.size(), 4u) << "running, swing, end-game and finish cameras";
        for (VirtualCamera* camera : cameras)
            EXPECT_NE(camera->follow(), nullptr) << camera->name();
        EXPECT_EQ(Live(), rig()->_runnerCam.Get());
        EXPECT_NE(FindObjectOfType<EndGameController>(), nullptr) << "the level ends at the finish wall";
    }
}
} // namespace

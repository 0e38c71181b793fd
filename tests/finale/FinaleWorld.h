#pragma once
// A runner on a short road that ends at the finish wall, with the real strip behind it, the rig's
// cameras and the distance-record sign, for the finale's tests. Builds on RunnerWorld (see there); the
// finale's objects join the live scene right after it loads.
//
//   class MyTest : public FinaleWorld {};
//   TEST_F(MyTest, Something) {
//       BuildFinale();                 // wall at FinishZ; Start runs in the first Step
//       Step();
//       EXPECT_EQ(wall()->slotsCreated(), 14);
//       StartRunning(30);              // 30 pieces, tap: the runner runs towards the wall
//       RunUntil([&] { return PlayerController::PlayerState == States::Finish; }, 30.0f);
//   }
#include "content/CameraRigBuilder.h"
#include "content/FinishWallBuilder.h"
#include "finale/CameraController.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "finale/EndGameObstacle.h"
#include "finale/HighScoreController.h"
#include "player/PlayerMovementController.h"
#include "player/RunnerWorld.h"

#include <algorithm>
#include <functional>
#include <vector>

class FinaleWorld : public RunnerWorld {
public:
    using States = PlayerController::PlayerStates;
    static constexpr float FinishZ = 12.0f;

    struct FinaleOptions {
        bool cameraRig = false;
        bool highScoreSign = false;
        float runnerZ = 0.0f;
        std::function<void()> extra = nullptr;
    };

protected:
    EndGameController* BuildFinale() { return BuildFinale(FinaleOptions()); }
    EndGameController* BuildFinale(const FinaleOptions& finale) {
        Options options;
        options.remoteController = true;
        options.road = true;
        options.roadStartZ = -10.0f;
        options.roadLength = FinishZ + 10.0f;
        options.runnerPosition = Vector3(0.0f, 0.0f, finale.runnerZ);
        BuildWorld(options);
        // Added to the live scene, so each piece wakes at once with the runner in place.
        _wall = FinishWallBuilder::AddFinishWall(FinishZ, runner())->GetComponent<EndGameController>();
        if (finale.highScoreSign) FinishWallBuilder::AddHighScoreSign();
        if (finale.cameraRig) CameraRigBuilder::AddCameraRig(runner());
        if (finale.extra) finale.extra();
        return wall();
    }

    EndGameController* wall() const { return _wall.Get(); }

    // Fills the stack with n pieces and starts the run as the first tap does.
    void StartRunning(int pieces) {
        if (pieces > 0) FillStack(pieces);
        EventManager::OnGameStart.Invoke();
    }

    // Steps frames until done() or seconds of game time have passed; true when done() held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f); i < n; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The strip's obstacles, nearest first.
    std::vector<EndGameObstacle*> Obstacles() const {
        std::vector<EndGameObstacle*> all = wall()->GetComponentsInChildren<EndGameObstacle>(true);
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        return all;
    }
    std::vector<EndGameCashController*> CashPiles() const {
        std::vector<EndGameCashController*> all =
            wall()->GetComponentsInChildren<EndGameCashController>(true);
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        return all;
    }
    float RunnerZ() const { return runner()->transform()->position().z; }
    // Stops the runner where it is (its movement switched off), to look at the strip alone.
    void ParkRunner() { runner()->GetComponent<PlayerMovementController>()->SetEnabled(false); }

private:
    Ref<EndGameController> _wall;
};

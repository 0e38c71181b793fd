#pragma once
// Directs the level's virtual cameras from bus events; it never moves a camera itself. It switches
// camera objects on and off (the camera brain shows the live one by priority), sets the main camera's
// distance from the stack count, raises the running camera's framing on speed roads and lowers it back,
// and tilts the end-game camera for the knife. The running camera is live at the start, the swing camera
// while it is on, the end-game camera after the finish wall and the finish camera after the win.
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class CameraFraming;
class VirtualCamera;

class CameraController : public Behaviour {
public:
    // Scene-set cameras; their framings are taken when the controller wakes.
    Ref<VirtualCamera> _mainVirtualCamera;
    Ref<VirtualCamera> _runnerCam;
    Ref<VirtualCamera> _endGameCam;
    Ref<VirtualCamera> _swingCam;
    Ref<VirtualCamera> _endGameFinishCam;

    // The main camera's distance for a stack count: 9.24 with none, 10.5 from 100 pieces on.
    static float DistanceFor(int stackCount);

    // Bus handlers.
    void ChangeDistance(int stackCount);
    void BackCamStatus(bool toggle);
    // isRoadEnter carries the end-of-road flag: false where a speed road starts, true where it ends.
    void PlatformCam(float speedMultiplier, bool isRoadEnter, float yOffset);
    void EndGameCam();
    void ChangeEndGameCam();
    void EndGameFinishCam();

    Vector3 cachedCamOffset() const { return _cachedCamOffset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Moves the running camera's tracked-object offset to end over 0.65 s, in the late update.
    void AnimateRunnerOffset(const Vector3& end);

    static const EventBinding<CameraController> _busBindings[];
    Ref<CameraFraming> _mainFraming;
    Ref<CameraFraming> _runnerFraming;
    Ref<CameraFraming> _endGameFraming;
    Ref<CameraFraming> _endGameFinishFraming;
    Vector3 _cachedCamOffset{0.0f};
};

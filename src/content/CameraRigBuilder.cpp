/*
 * Builds the level's cameras in one pass: the main camera with its brain and blends, a follow
 * target hung on the runner, four virtual cameras, and the controller that holds pointers to them.
 * The virtual cameras come from one helper fed by a small record of settings, so they differ only
 * in their numbers. The controller is made last and returned, since it must be given all four
 * cameras first.
 */
#include "content/CameraRigBuilder.h"

#include "finale/CameraController.h"
#include "finale/CameraShake.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraFraming.h"
#include "platform/camera/VirtualCamera.h"

namespace CameraRigBuilder {

namespace {
struct Shot {
    const char* name;
    int priority;
    Vector3 angles;
    float distance;
    Vector3 offset;
    Vector3 damping;
};

// Turns one Shot into its own object, with framing and priority both set before the camera is
// returned.
VirtualCamera* AddVirtualCamera(const Shot& shot) {
    GameObject* go = GameObject::New(shot.name);
    go->transform()->SetEulerAngles(shot.angles);
    auto* framing = go->AddComponent<CameraFraming>();
    framing->SetCameraDistance(shot.distance);
    framing->SetTrackedObjectOffset(shot.offset);
    framing->SetDamping(shot.damping);
    auto* camera = go->AddComponent<VirtualCamera>();
    camera->SetPriority(shot.priority);
    return camera;
}
} // namespace

CameraController* AddCameraRig(GameObject* runner) {
    const Color sky(0.55f, 0.78f, 0.96f, 1.0f);
    GameObject* cameraObject = GameObject::New("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(Vector3(0.0f, 9.0f, -11.0f));
    cameraObject->transform()->SetEulerAngles(Vector3(32.0f, 0.0f, 0.0f));
    // The same colour that CourseBuilder::AddCameraAndLight gives RenderSettings; change the two
    // together.
    cameraObject->AddComponent<Camera>()->SetBackgroundColor(sky);
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    cameraObject->AddComponent<CameraShake>();
    // Blends are keyed by camera name, with "*" for any camera, so these strings must match the
    // names given to the shots below.
    brain->SetCustomBlend("*", "SwingCamera", {CameraBrain::Blend::Style::EaseInOut, 0.8f});
    brain->SetCustomBlend("SwingCamera", "*", {CameraBrain::Blend::Style::EaseInOut, 0.8f});
    brain->SetCustomBlend("*", "EndGameCamera", {CameraBrain::Blend::Style::EaseInOut, 1.2f});

    // Without a runner there is no target object, but the rest of the rig is still built.
    if (runner) {
        GameObject* target = GameObject::New("CameraTarget", runner->transform());
        target->SetTag("Target");
    }

    // The running camera is also the one whose distance follows the stack.
    VirtualCamera* run = AddVirtualCamera(
        {"RunCamera", 10, {32.0f, 0.0f, 0.0f}, 9.24f, {0.0f, 1.5f, 3.0f}, {0.6f, 0.3f, 0.2f}});
    VirtualCamera* swing = AddVirtualCamera(
        {"SwingCamera", 20, {18.0f, 0.0f, 0.0f}, 9.0f, {0.0f, 2.0f, 1.0f}, {0.4f, 0.3f, 0.2f}});
    swing->gameObject()->SetActive(false);
    VirtualCamera* endGame = AddVirtualCamera(
        {"EndGameCamera", 30, {36.0f, 0.0f, 0.0f}, 17.0f, {0.0f, 1.0f, 6.0f}, {0.5f, 0.4f, 0.15f}});
    // The one shot turned sideways: -32 degrees of yaw, where the others look straight along the
    // road.
    VirtualCamera* finish = AddVirtualCamera(
        {"EndGameFinishCamera", 40, {24.0f, -32.0f, 0.0f}, 11.0f, {0.0f, 1.5f, 0.0f}, {0.8f, 0.5f, 0.5f}});

    // Switched on once its cameras are set: it takes their framings when it wakes.
    GameObject* controllerObject = GameObject::New("CameraController");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<CameraController>();
    // Both fields hold the same camera, so a change made through one shows in the other.
    controller->_mainVirtualCamera = run;
    controller->_runnerCam = run;
    controller->_swingCam = swing;
    controller->_endGameCam = endGame;
    controller->_endGameFinishCam = finish;
    controllerObject->SetActive(true);
    return controller;
}

} // namespace CameraRigBuilder

#pragma once
// The level's camera rig: the main camera with its brain, the running, swing, end-game and finish
// virtual cameras (priorities rising in that order, the later ones switched on by the CameraController),
// the controller itself, and the object tagged "Target" on the runner that they all follow.
class GameObject;
class CameraController;

namespace CameraRigBuilder {
CameraController* AddCameraRig(GameObject* runner);
}

#pragma once
// Turns drawn strips into falling bodies on demand: each strip gets a convex collider and a dynamic body
// once, however often the button is pressed.
#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

class Component;
class GameObject;
class MeshMaker;

class PhysicsDrawer : public Behaviour {
public:
    PhysicsDrawer() = default;
    PhysicsDrawer(const PhysicsDrawer& other) = default;

    // A stroke starts: its strip waits to be made physical; its line object, if any, is recorded too.
    void LineStart(MeshMaker* maker, Component* line);
    // Every waiting strip gets a convex collider of its mesh and a dynamic body.
    void MakePhysical();
    // Every recorded strip and line goes.
    void Clear();

    std::vector<Ref<GameObject>> allPhysicsMeshes;
    std::vector<Ref<GameObject>> allMeshes;
};

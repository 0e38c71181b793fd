/*
 * Keeps two lists: strips waiting for physics, and the strips and lines that Clear will destroy.
 * LineStart fills both, while MakePhysical drains only the first, so a strip already made physical
 * can still be cleared.
 */
#include "drawing/PhysicsDrawer.h"

#include "drawing/MeshMaker.h"
#include "platform/GameObject.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

void PhysicsDrawer::LineStart(MeshMaker* maker, Component* line) {
    if (maker != nullptr) {
        allPhysicsMeshes.emplace_back(maker->gameObject());
        allMeshes.emplace_back(maker->gameObject());
    }
    if (line != nullptr) allMeshes.emplace_back(line->gameObject());
}

void PhysicsDrawer::MakePhysical() {
    for (const Ref<GameObject>& entry : allPhysicsMeshes) {
        GameObject* go = entry.Get();
        if (go == nullptr) continue;
        MeshMaker* maker = go->GetComponent<MeshMaker>();
        // A stroke too short to build has no shape to collide with.
        if (maker == nullptr || maker->createdMesh == nullptr || maker->createdMesh->vertexCount() < 4)
            continue;
        go->AddComponent<MeshCollider>()->SetSharedMesh(maker->createdMesh);
        go->AddComponent<Rigidbody>();
    }
    // Emptying the list is what stops a second press from adding another collider and body to the
    // same strip; skipped strips leave it too.
    allPhysicsMeshes.clear();
}

void PhysicsDrawer::Clear() {
    for (const Ref<GameObject>& entry : allMeshes)
        if (GameObject* go = entry.Get()) Destroy(go);
    allMeshes.clear();
}

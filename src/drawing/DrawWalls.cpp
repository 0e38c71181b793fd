/*
 * Collects the strip object of each started stroke and destroys them together on Clear, while an
 * ended stroke loses its line object at once.
 */
#include "drawing/DrawWalls.h"

#include "drawing/MeshMaker.h"
#include "platform/GameObject.h"

void DrawWalls::LineStart(MeshMaker* maker, Component*) {
    if (maker != nullptr) allMeshes.emplace_back(maker->gameObject());
}

void DrawWalls::LineEnded(MeshMaker*, Component* line) {
    if (line != nullptr) Destroy(line->gameObject());
}

void DrawWalls::Clear() {
    for (const Ref<GameObject>& wall : allMeshes)
        if (GameObject* go = wall.Get()) Destroy(go);
    allMeshes.clear();
}

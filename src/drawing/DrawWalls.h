#pragma once
// Keeps every strip drawn as a wall until it is cleared.
#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

class Component;
class GameObject;
class MeshMaker;

class DrawWalls : public Behaviour {
public:
    DrawWalls() = default;
    DrawWalls(const DrawWalls& other) = default;

    // A stroke starts: its strip is kept. line is any line component of the stroke, or nullptr.
    void LineStart(MeshMaker* maker, Component* line);
    // A stroke ends: its flat line, if any, goes; the strip stays.
    void LineEnded(MeshMaker* maker, Component* line);
    // Every kept strip goes.
    void Clear();

    std::vector<Ref<GameObject>> allMeshes;
};

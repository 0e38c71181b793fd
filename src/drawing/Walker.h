#pragma once
// Turns the last drawn stroke into two legs that spin on a pair of hubs, with a shoe at each leg's end:
// the strip (from its start marker) becomes the left leg, a copy of it the right one.
#include "platform/Component.h"
#include "platform/Object.h"

class CanvasLine;
class GameObject;
class MeshMaker;
class Transform;

class Walker : public Behaviour {
public:
    Walker() = default;
    Walker(const Walker& other) = default;

    // A new stroke begins: the previous stroke's flat line goes.
    void LineStarted(MeshMaker* maker, CanvasLine* line);
    // A stroke is finished: its strip becomes the new pair of legs.
    void LineCreated(MeshMaker* maker, CanvasLine* line);

    Ref<MeshMaker> meshMaker;
    Ref<CanvasLine> canvasLine;
    // The hubs that carry and spin the legs.
    Ref<Transform> l;
    Ref<Transform> r;
    // Degrees per second about each hub's own x axis.
    float spinSpeed = 5.0f;
    Ref<Transform> ml;
    Ref<Transform> mr;
    Ref<GameObject> shoe;

protected:
    void Update() override;

private:
    void NewObjectAdded();
};

#pragma once
// Draws the strip under the pen while the runner crosses a bridge: each frame on a bridge it samples the
// runner's position, cuts the line into segments of 0.6 s, makes one strip object per segment from a
// template (the template must sit at the world origin with identity rotation and unit scale), pays one
// stack piece per segment and colours the segment like the piece it consumed.
#include "platform/Math.h"
#include "platform/Object.h"
#include "player/LineDrawer.h"

#include <functional>
#include <vector>

class GameObject;
class LineRenderer;
class MeshMaker;
class PlayerController;
class PlayerStackController;
class Transform;

class MeshDraw : public LineDrawer {
public:
    // A scene-configurable event with the segment's builder and a line slot this component leaves empty.
    class SegmentEvent {
    public:
        using Listener = std::function<void(MeshMaker*, LineRenderer*)>;
        void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
        void Invoke(MeshMaker* maker, LineRenderer* line) const {
            for (const auto& l : _listeners)
                l(maker, line);
        }

    private:
        std::vector<Listener> _listeners;
    };
    using StartEvent = SegmentEvent;
    using FinishEvent = SegmentEvent;

    // Distance by which each stored point is pushed away from the world origin.
    float zFightOffset = 0.01f;
    // Least distance between consecutive stored points.
    float minVertDistance = 0.15f;
    // Rebuild the strip every frame while drawing; if false, build it once when its segment ends.
    bool drawMeshRuntime = true;
    Ref<GameObject> meshMakerObject;
    Ref<MeshMaker> meshMaker;
    std::vector<Vector3> linePositions;
    StartEvent startCallback;
    FinishEvent finishCallback;

    void StopDrawing() override;
    // A new segment: one piece paid, a new builder, the stack turned and the colour handed over.
    void CreateMesh();
    void EndLine();
    void AddLineVert(const Vector3& hitPos);

    float drawCounter() const { return _drawCounter; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _drawCounter = 0.0f;
    Ref<Transform> _stackHolder;
    Ref<PlayerStackController> _playerStackController;
    Ref<PlayerController> _playerController;
};

#pragma once
// A finger-drawing pad: while the pointer is pressed inside the area it samples the pointer, shows the
// stroke as a CanvasLine on the user interface and builds the same stroke as a 3D strip with a MeshMaker,
// scaled from the canvas into world units and laid in the x-z plane around the world origin. Lifting the
// pointer finishes the stroke and hands it to the finish listeners; each stroke leaves its own line and
// strip objects behind. Leaving the area while pressed pauses the stroke; coming back continues it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIEvent.h"

#include <vector>

class Canvas;
class CanvasLine;
class GameObject;
class MeshMaker;
class RectTransform;

class MeshDrawCanvas : public Behaviour,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler {
public:
    // Listeners get the stroke's builder and its flat line (either may be missing).
    using StartEvent = UIEvent<MeshMaker*, CanvasLine*>;
    using FinishEvent = UIEvent<MeshMaker*, CanvasLine*>;

    MeshDrawCanvas() = default;
    MeshDrawCanvas(const MeshDrawCanvas& other) = default;

    // For the next stroke (the one being drawn keeps its own).
    void SetColor(const Color& colour) { lineColor = colour; }
    void SetWidth(float width) { lineWidth = width; }

    void CreateLine();
    void CreateMesh();
    // Stores a pointer sample, in screen pixels, as (x, 0, y).
    void AddLineVert(const Vector2& pos);
    void UpdateLine();
    void Draw3DMesh(const std::vector<Vector3>& points);
    void EndLine();
    // Screen pixels relative to the area, in canvas units. Without an area rectangle or a canvas it logs
    // "No rect transform or canvas was found" and returns pos as it is.
    Vector2 GetConvertedClampedValue(const Vector2& pos);

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    bool drawLine = true;
    float lineWidth = 20.0f;
    Color lineColor = Color::Black();
    Ref<CanvasLine> currentLine;
    std::vector<Vector3> linePositions;
    // Least distance between samples, in converted canvas units (the scale below cancels out).
    float minVertDistance = 0.15f;
    bool drawMeshRuntime = true;
    Ref<GameObject> meshMakerObject;
    Ref<MeshMaker> meshMaker;
    // World units per converted canvas unit.
    float meshMakerDistanceScale = 0.25f;
    bool isDown = false;
    bool isIn = false;
    Ref<RectTransform> rect;
    Ref<Canvas> canvas;
    Rect cRect;
    StartEvent startCallback;
    FinishEvent finishCallback;

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshCanvasRect();
};

/*
 * Samples the pointer into linePositions as raw screen pixels and feeds two shapes from that list:
 * the flat line takes the pixels as they are, the strip takes them converted to canvas units and
 * scaled. The pointer events only switch isIn and isDown, except that lifting also ends the
 * stroke; Update samples while both are set. An empty list means that no stroke is open, so the
 * next sampled frame makes a new line and builder.
 */
#include "drawing/MeshDrawCanvas.h"

#include "drawing/CanvasLine.h"
#include "drawing/MeshMaker.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

void MeshDrawCanvas::Start() {
    linePositions.clear();
    rect = gameObject()->GetComponent<RectTransform>();
    if (Canvas* found = GetComponentInParent<Canvas>()) {
        canvas = found;
        RefreshCanvasRect();
    }
}

void MeshDrawCanvas::RefreshCanvasRect() {
    Canvas* c = canvas.Get();
    if (c == nullptr) return;
    const Rect r = c->rectTransform()->rect();
    cRect = Rect(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
}

void MeshDrawCanvas::Update() {
    if (!isIn || !isDown) return;
    const Vector2 pointer = Input::mousePosition();
    if (linePositions.empty()) {
        CreateLine();
        CreateMesh();
        // Listeners are told before the first sample is stored, so they see the new objects but an
        // empty point list.
        startCallback.Invoke(meshMaker.Get(), currentLine.Get());
        AddLineVert(pointer);
    }
    const Vector3& last = linePositions.back();
    // The screen's y was stored in z, so x and z together give the pixel position back.
    const Vector2 from = GetConvertedClampedValue(Vector2(last.x, last.z)) * meshMakerDistanceScale;
    const Vector2 to = GetConvertedClampedValue(pointer) * meshMakerDistanceScale;
    // Right after the first sample both ends are the same pixel, so a positive minimum keeps it
    // from being stored twice.
    if (glm::distance(from, to) >= minVertDistance * meshMakerDistanceScale) AddLineVert(pointer);
    if (drawMeshRuntime) Draw3DMesh(linePositions);
    UpdateLine();
}

void MeshDrawCanvas::AddLineVert(const Vector2& pos) {
    linePositions.emplace_back(pos.x, 0.0f, pos.y);
}

Vector2 MeshDrawCanvas::GetConvertedClampedValue(const Vector2& pos) {
    RectTransform* area = rect.Get();
    if (area == nullptr || canvas.Get() == nullptr) {
        Debug::Log("No rect transform or canvas was found");
        return pos;
    }
    // Read again for every conversion, so a canvas that changes size in mid-stroke is followed.
    RefreshCanvasRect();
    const Vector3 areaAt = area->transform()->position();
    // On a canvas 1080 wide and a screen 540 pixels wide, 30 pixels to the right of the area's
    // position become 60 units. Nothing is limited to the area: points left of it or below it come
    // out negative.
    return Vector2(cRect.width * (pos.x - areaAt.x) / static_cast<float>(Screen::width()),
                   cRect.height * (pos.y - areaAt.y) / static_cast<float>(Screen::height()));
}

// Every sample is converted again on each call, because the builder replaces its whole point list.
// With the default scale of 0.25, 60 canvas units become 15 world units.
void MeshDrawCanvas::Draw3DMesh(const std::vector<Vector3>& samples) {
    std::vector<Vector3> points;
    points.reserve(samples.size());
    for (const Vector3& s : samples) {
        const Vector2 c = GetConvertedClampedValue(Vector2(s.x, s.z));
        points.emplace_back(c.x * meshMakerDistanceScale, 0.0f, c.y * meshMakerDistanceScale);
    }
    if (MeshMaker* maker = meshMaker.Get()) maker->SetPositions(std::move(points));
}

void MeshDrawCanvas::UpdateLine() {
    CanvasLine* line = currentLine.Get();
    if (line == nullptr) return;
    std::vector<Vector2> points;
    points.reserve(linePositions.size());
    for (const Vector3& s : linePositions)
        points.emplace_back(s.x, s.z);
    line->SetPositions(std::move(points));
}

void MeshDrawCanvas::CreateLine() {
    if (!drawLine) return;
    // Made at the screen's origin and kept there when put under the area, so the line's local
    // coordinates are the screen pixels it is given.
    RectTransform* lineRect = RectTransform::Create("RuntimeMeshLine_Canvas");
    lineRect->SetPivot({0.0f, 0.0f});
    lineRect->transform()->SetParent(transform(), true);
    auto* line = lineRect->gameObject()->AddComponent<CanvasLine>();
    line->SetRaycastTarget(false); // the pad under it keeps the pointer
    line->SetWidth(lineWidth);
    line->SetColor(lineColor);
    currentLine = line;
}

void MeshDrawCanvas::CreateMesh() {
    GameObject* templ = meshMakerObject.Get();
    if (templ == nullptr) return;
    GameObject* made = Instantiate(templ);
    if (MeshMaker* maker = made->GetComponent<MeshMaker>()) meshMaker = maker;
}

void MeshDrawCanvas::EndLine() {
    // Both shapes get the full list a last time; with drawMeshRuntime off, this is the only point
    // where the strip is built.
    UpdateLine();
    Draw3DMesh(linePositions);
    finishCallback.Invoke(meshMaker.Get(), currentLine.Get());
    // Letting go of both objects leaves them in the scene and keeps the next stroke from changing
    // them.
    currentLine = nullptr;
    meshMaker = nullptr;
    linePositions.clear();
    Debug::Log("Drawing done");
}

void MeshDrawCanvas::OnPointerEnter(const PointerEventData&) {
    isIn = true;
}
void MeshDrawCanvas::OnPointerExit(const PointerEventData&) {
    // isDown stays set, so coming back inside goes on with the same list of points.
    isIn = false;
}
void MeshDrawCanvas::OnPointerDown(const PointerEventData&) {
    isDown = true;
}
void MeshDrawCanvas::OnPointerUp(const PointerEventData&) {
    EndLine();
    isDown = false;
}

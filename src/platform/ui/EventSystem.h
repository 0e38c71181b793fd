#pragma once
// Answers which user-interface widget a pointer is over. Hits are the raycast-target graphics of
// enabled screen-space canvases (see Canvas for the order); the topmost hit is the one on the canvas
// with the highest sortingOrder and, inside it, the last in hierarchy order (later siblings on top).
// Answers use the pointers' positions of this frame's input phase and the layout as it is now.
#include "platform/Math.h"

#include <vector>

class GameObject;
class Graphic;

class EventSystem {
public:
    // fingerId of a touch, or -1 for the mouse pointer (Input::mousePosition()). True when that pointer
    // is over any active, enabled raycast-target graphic of an enabled screen-space canvas. A finger id
    // that is not down this frame is over nothing.
    static bool IsPointerOverGameObject(int fingerId = -1);
    // The topmost raycast-target graphic at a screen point (pixels, origin bottom-left), or nullptr.
    static Graphic* RaycastTopmost(const Vector2& screenPoint);
    // Every raycast-target graphic at a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
};

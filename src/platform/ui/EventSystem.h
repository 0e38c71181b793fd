#pragma once
// Answers whether a pointer is over a user-interface widget that takes raycasts. Canvases register their
// widgets; the answer uses the pointer's current position.
class EventSystem {
public:
    // fingerId of a touch, or -1 for the mouse pointer.
    static bool IsPointerOverGameObject(int fingerId = -1);
};

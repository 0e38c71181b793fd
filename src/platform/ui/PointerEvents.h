#pragma once
// What a pointer did to a widget, and the handler interfaces through which components hear it. Any
// component on an object with a rect can implement one or more of the handler interfaces; the event
// system (PointerInputModule) calls them for the topmost raycast-target graphic under each pointer and
// looks up the hierarchy from there for the first object whose enabled component implements the handler.
//   enter / exit   the pointer came onto / left the object or one of its children (a touch enters on
//                  press and exits on release)
//   down / up      pressed on it / the press that began on it ended (wherever the pointer is then)
//   click          released over the same object it was pressed on (no click after a drag began)
//   begin drag / drag / end drag   the press moved more than dragThreshold pixels; drag events follow
//                  every move until the release
#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;

struct PointerEventData {
    // The touch's finger id (the desktop mouse is touch 0).
    int pointerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // The topmost object under the pointer now (may be empty), the one that took the press, the one
    // being dragged.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
};

class PointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& event) = 0;

protected:
    virtual ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& event) = 0;

protected:
    virtual ~PointerExitHandler() = default;
};

class PointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    virtual ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    virtual ~PointerUpHandler() = default;
};

class PointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    virtual ~PointerClickHandler() = default;
};

class BeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& event) = 0;

protected:
    virtual ~BeginDragHandler() = default;
};

class DragHandler {
public:
    virtual void OnDrag(const PointerEventData& event) = 0;

protected:
    virtual ~DragHandler() = default;
};

class EndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& event) = 0;

protected:
    virtual ~EndDragHandler() = default;
};

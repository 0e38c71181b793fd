/*
 * Tracks one record per finger across frames and turns touches into hover, press, drag, release
 * and click events. Each frame OnInput passes the touches to Process, which raycasts, updates the
 * hover chain, then presses or drags, and finally releases if the finger lifted. Targets are
 * chosen by searching up the hierarchy at press time and kept in the record until release. Records
 * whose finger was not reported this frame are closed without a click.
 */
#include "platform/ui/PointerInputModule.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
// What is remembered about one finger between frames. Objects are held as Ref and read back
// through Get(), whose result is checked for null, since a target may be gone by the time its
// event is due.
struct Pointer {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered; // the hit object and its parents, hit first
    // Chosen at press time, so the up event goes to this object even if the finger lifts
    // elsewhere.
    Ref<GameObject> upTarget;
    Ref<GameObject> clickTarget;
    bool pressed = false;
    bool eligibleForClick = false;
    // Cleared at the start of each frame and set by Process; a record still unset afterwards
    // belongs to a finger that vanished.
    bool seen = false;
};

struct State {
    std::map<int, Pointer> pointers;
    float dragThreshold = 10.0f;
};

State& state() {
    // Allocated and never deleted, so it stays usable by code that runs during static destruction
    // at exit.
    static State& s = *new State;
    return s;
}

PointerInputModule& module() {
    static PointerInputModule& m = *new PointerInputModule;
    return m;
}

template <class H> bool HasHandler(const GameObject& go) {
    for (Component* c : go.GetComponents<Component>())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    return false;
}

// The first object from `from` up to the root with an enabled component implementing H.
template <class H> GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls fn on every enabled component of go implementing H. Handlers may change the object (add or
// remove components, deactivate it), so components are re-found by id before each call.
template <class H>
void Send(GameObject* go, void (H::*fn)(const PointerEventData&), const PointerEventData& data) {
    if (!go) return;
    std::vector<ObjectId> ids;
    for (Component* c : go->GetComponents<Component>())
        if (dynamic_cast<H*>(c)) ids.push_back(c->id());
    // The ids are collected before the first call, so a handler component added by one of these
    // calls does not get the current event.
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
    }
}

GameObject* HitObject(const Vector2& position) {
    Graphic* g = EventSystem::RaycastTopmost(position);
    return g ? g->gameObject() : nullptr;
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* go) {
    return std::find(list.begin(), list.end(), go) != list.end();
}

// Compares the old and new parent chains and notifies just the objects that differ. Moving from
// one child of a panel to its sibling exits the first child and enters the second, while the
// panel, present in both chains, hears nothing. A null hit exits everything.
void UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    std::vector<GameObject*> old;
    for (const Ref<GameObject>& r : p.hovered)
        if (GameObject* go = r.Get()) old.push_back(go);
    // The record takes the new chain before any handler runs; all exits are then sent before the
    // first enter.
    p.hovered.assign(chain.begin(), chain.end());
    for (GameObject* go : old)
        if (!Contains(chain, go)) Send<PointerExitHandler>(go, &PointerExitHandler::OnPointerExit, p.data);
    for (GameObject* go : chain)
        if (!Contains(old, go)) Send<PointerEnterHandler>(go, &PointerEnterHandler::OnPointerEnter, p.data);
}

void Press(Pointer& p, GameObject* hit) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.data.dragging = false;
    p.data.pressPosition = p.data.position;
    GameObject* down = FindHandler<PointerDownHandler>(hit);
    GameObject* click = FindHandler<PointerClickHandler>(hit);
    p.upTarget = FindHandler<PointerUpHandler>(hit);
    p.clickTarget = click;
    // Without a down handler the click handler counts as the pressed object, so a widget that
    // listens just for clicks still shows up in pointerPress.
    p.data.pointerPress = down ? down : click;
    p.data.pointerDrag = FindHandler<DragHandler>(hit);
    Send<PointerDownHandler>(down, &PointerDownHandler::OnPointerDown, p.data);
}

void Drag(Pointer& p) {
    GameObject* target = p.data.pointerDrag.Get();
    if (!p.pressed || !target) return;
    bool began = false;
    if (!p.data.dragging) {
        // The distance is measured from the press position, not summed over moves. With a
        // threshold of 10, a press at (100, 100) that reaches (106, 108) is exactly 10 away and
        // starts the drag.
        if (glm::length(p.data.position - p.data.pressPosition) < state().dragThreshold) return;
        p.data.dragging = true;
        // From here the release can no longer click, even if the finger returns to where it was
        // pressed.
        p.eligibleForClick = false;
        began = true;
        Send<BeginDragHandler>(target, &BeginDragHandler::OnBeginDrag, p.data);
    }
    // The frame that begins the drag also sends a drag event, whatever its delta; later frames
    // send one only if the finger moved.
    if (began || p.data.delta != Vector2(0.0f)) Send<DragHandler>(target, &DragHandler::OnDrag, p.data);
}

// Ends a press in a fixed order: up, then click, then end drag. Does nothing if no press is
// active, so callers may use it on a record that merely hovers.
void Release(Pointer& p, GameObject* hit, bool allowClick) {
    if (!p.pressed) return;
    p.pressed = false;
    Send<PointerUpHandler>(p.upTarget.Get(), &PointerUpHandler::OnPointerUp, p.data);
    if (allowClick && p.eligibleForClick) {
        // Compares the handlers found, not the raw hit objects, so pressing a button's label and
        // releasing on its icon still clicks the button.
        GameObject* click = FindHandler<PointerClickHandler>(hit);
        if (click && p.clickTarget == click)
            Send<PointerClickHandler>(click, &PointerClickHandler::OnPointerClick, p.data);
    }
    if (p.data.dragging) {
        // Cleared before the event goes out, so end-drag handlers read dragging as false, while
        // the up handler above still read it as true.
        p.data.dragging = false;
        Send<EndDragHandler>(p.data.pointerDrag.Get(), &EndDragHandler::OnEndDrag, p.data);
    }
    // Cleared last so that the handlers called above can still read both targets from the event
    // data.
    p.data.pointerPress = nullptr;
    p.data.pointerDrag = nullptr;
}

void Process(const Touch& t) {
    auto& pointers = state().pointers;
    bool lifted = t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    auto it = pointers.find(t.fingerId);
    if (t.phase == Touch::Phase::Began && it != pointers.end()) {
        // A new press for a finger still tracked: the old press ends without a click.
        Release(it->second, nullptr, false);
        // The old record must send its exits before it is erased; the new one starts with an empty
        // hover chain, so the objects under the finger are entered again.
        UpdateHover(it->second, nullptr);
        pointers.erase(it);
        it = pointers.end();
    }
    if (it == pointers.end()) {
        // A finger first seen after its press (the module came in late) only hovers.
        if (lifted) return;
        it = pointers.emplace(t.fingerId, Pointer{}).first;
    }
    Pointer& p = it->second;
    p.seen = true;
    p.data.pointerId = t.fingerId;
    p.data.position = t.position;
    p.data.delta = t.deltaPosition;
    GameObject* hit = HitObject(t.position);
    p.data.pointerCurrentRaycast = hit;

    // Hover comes before the press, so a widget gets enter before down.
    UpdateHover(p, hit);
    // Drag also runs in the frame the finger lifts, so a last jump past the threshold starts a
    // drag and cancels the click before Release looks at it.
    if (t.phase == Touch::Phase::Began)
        Press(p, hit);
    else
        Drag(p);
    if (lifted) {
        Release(p, hit, t.phase == Touch::Phase::Ended);
        // A lifted finger no longer hovers anything, so the whole chain is exited after up and
        // click have been sent.
        UpdateHover(p, nullptr);
        pointers.erase(t.fingerId);
    }
}
} // namespace

void PointerInputModule::Install() {
    Engine::AddSystem(&module(), Priority);
}

float PointerInputModule::dragThreshold() {
    return state().dragThreshold;
}

void PointerInputModule::SetDragThreshold(float pixels) {
    // Negative values become 0. With 0 any distance qualifies, so a held press on a drag handler
    // starts dragging in the next frame even without moving.
    state().dragThreshold = std::max(0.0f, pixels);
}

void PointerInputModule::OnInput() {
    auto& pointers = state().pointers;
    for (auto& [id, p] : pointers)
        p.seen = false;
    // The touches are copied first, so the list being walked stays fixed while handlers run.
    std::vector<Touch> touches;
    for (int i = 0; i < Input::touchCount(); ++i)
        touches.push_back(Input::GetTouch(i));
    for (const Touch& t : touches)
        Process(t);
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Release(it->second, nullptr, false);
        UpdateHover(it->second, nullptr);
        // erase returns the next record, which is why the loop header does not advance the
        // iterator.
        it = pointers.erase(it);
    }
}

void PointerInputModule::OnReset() {
    state().pointers.clear();
}

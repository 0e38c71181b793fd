#pragma once
// Internal: the one place that calls components' lifecycle hooks and keeps their state flags straight.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace detail {
struct Lifecycle {
    // Awake if not yet, then OnEnable if it wants to be enabled and is not live.
    static void Activate(Component& c);
    // OnDisable if live.
    static void Deactivate(Component& c);
    // Activate every component of an object that is active in the hierarchy (index loop: the list may grow).
    static void ActivateComponents(GameObject& go);
    // Deactivate every component and cancel the object's routines.
    static void DeactivateComponents(GameObject& go);
    // OnDestroy for components that were awoken; marks them destroyed.
    static void DestroyComponents(GameObject& go);
    static void Start(Behaviour& b);
    static bool Started(const Behaviour& b) { return b._started; }
    static bool RunUpdate(Behaviour& b);     // false once the behaviour proves not to override Update
    static bool RunLateUpdate(Behaviour& b); // likewise for LateUpdate
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static int& UpdateSlot(Behaviour& b) { return b._updateSlot; }
    static int& LateUpdateSlot(Behaviour& b) { return b._lateUpdateSlot; }
    static bool HasUpdate(const Behaviour& b) { return b._hooks & Behaviour::HasUpdate; }
    static bool HasLateUpdate(const Behaviour& b) { return b._hooks & Behaviour::HasLateUpdate; }
    static bool Live(const Component& c) { return c._live; }
    // Scene-wide transitions: unloading (OnDisable, then OnDestroy, then delete) and going live.
    static void Unload(Scene& scene);
    static void MakeLive(Scene& scene);
    // Destruction at the end of the frame: callbacks, then the objects are deleted.
    static void DestroyNow(GameObject& go);
    static void DestroyNow(Component& c);
};
} // namespace detail

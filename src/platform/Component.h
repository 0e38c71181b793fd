#pragma once
// Components live on a GameObject and receive lifecycle calls from the runtime:
//   Awake      once, when the object is first active in a live scene (even if the behaviour is disabled)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the first Update, at the start of the first frame in which it is enabled
//   Update / LateUpdate   every frame while enabled on an active object (after Start)
//   OnDisable  each time it stops being enabled on an active object (also before OnDestroy)
//   OnDestroy  once, when destroyed, if Awake ran
// Objects built into a scene by its builder get Awake/OnEnable object by object in creation order after
// the builder returns. Components added to an active object at run time get Awake/OnEnable at once.
//
// Every component type must be copy-constructible: Instantiate copies components with their copy
// constructors. Cross-object references belong in Ref<T> fields, which the copy remaps into the new tree.
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Transform;
class Collider;
class Routine;
class Scene;

namespace detail {
struct Lifecycle;
struct ComponentRegistry;
} // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;
    // True while the component receives per-frame calls: on an active object and, for behaviours, enabled.
    bool isActiveAndEnabled() const { return _live; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    Component() = default;
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Whether this component wants to be enabled; Behaviour answers with its enabled flag.
    virtual bool WantsEnabled() const { return true; }

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    friend struct detail::ComponentRegistry;
    using Cloner = Component* (*)(const Component&);

    GameObject* _gameObject = nullptr;
    Cloner _cloner = nullptr;
    bool _awoken = false;
    bool _live = false; // OnEnable delivered and OnDisable not yet
    bool _destroyed = false;
    // Scene queries: stamp of the attachment (an object's components in list order), and the place in the
    // registry of its dynamic type (-1: not registered, as on templates).
    uint64_t _order = 0;
    int32_t _bucket = -1;
    uint32_t _bucketSlot = 0;
    // The slot of its dynamic type (the index of that type's registry bucket), set when it joins an object;
    // type tests on it are table look-ups instead of dynamic_casts.
    uint32_t _type = UINT32_MAX;
};

// A component that can be switched on and off, runs per-frame code, owns routines and hears triggers.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);

    // Starts a routine owned by this behaviour: it runs at once up to its first wait, and is cancelled when
    // the behaviour's object is deactivated or destroyed (not when the behaviour is merely disabled).
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t handle);
    void StopAllRoutines();
    // Calls action after firstDelay seconds and then every period seconds, on scaled time, until
    // CancelInvoke or until the object is deactivated or destroyed.
    void InvokeRepeating(std::function<void()> action, float firstDelay, float period);
    void CancelInvoke();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other);

    virtual void Start() {}
    // Not overriding Update/LateUpdate keeps a behaviour off the per-frame lists after its first frame.
    virtual void Update();
    virtual void LateUpdate();
    // Delivered to every behaviour of both objects of a trigger pair, enabled or not.
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerExit(Collider& other);

    bool WantsEnabled() const override { return _enabled; }

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    enum Hooks : uint8_t { HasUpdate = 1, HasLateUpdate = 2 };

    bool _enabled = true;
    bool _started = false;
    uint8_t _hooks = HasUpdate | HasLateUpdate;
    int _updateSlot = -1;
    int _lateUpdateSlot = -1;
    std::vector<uint64_t> _invokes;
};

#pragma once
// A named node of the scene: tag, physics layer, active flag, one Transform and an ordered list of
// components. Objects belong to a scene; the scene owns them. Templates (prefabs) live in a template
// space that is never active, so their components never run until Instantiate copies them.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class GameObject;
GameObject* Instantiate(const GameObject* original, Transform* parent);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent);
void DontDestroyOnLoad(GameObject* object);

class GameObject final : public Object {
public:
    // Creates an object under parent (in its scene), or as a root of the scene being built or, at run
    // time, of the active scene.
    static GameObject* New(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates a root object in a given scene.
    static GameObject* New(std::string name, Scene& scene);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Physics layer 0..31.
    int layer() const { return _layer; }
    void SetLayer(int layer);
    // Grows whenever any object's layer changes (layer-filtered caches read it).
    static uint64_t LayerChanges() { return s_layerChanges; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself, every parent active, and in a live scene.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    bool isTemplate() const;

    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls fn(T*) on what GetComponentsInChildren lists, in its order, without making the list; fn must
    // leave the hierarchy below this object as it is.
    template <class T, class Fn> void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Delivers a trigger contact to every behaviour of this object (the physics step's caller).
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);

    // First active object with this tag / name in the loaded scenes, in creation order.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* Find(std::string_view name);

private:
    template <class T, class Fn> void VisitComponentsBelow(Fn& fn, bool includeInactive) const;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend struct detail::Lifecycle;
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend GameObject* Instantiate(const GameObject*, const Vector3&, const Quaternion&, Transform*);
    friend void DontDestroyOnLoad(GameObject*);
    friend struct detail::ComponentRegistry;

    // Copies original's tree into scene under parent; with a pose, places it before it wakes.
    static GameObject* CloneTree(const GameObject& original, Transform* parent, Scene& scene,
                                 const Vector3* position, const Quaternion* rotation);
    // Moves this object and its children (their ownership) into another scene.
    void MoveToScene(Scene& scene);

    GameObject(std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void ForEachInSubtree(const std::function<void(GameObject&)>& fn);

    template <class T> static Component* CloneComponent(const Component& c) {
        return new T(static_cast<const T&>(c));
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline uint64_t s_layerChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    uint64_t _sceneOrder = 0; // stamp of its arrival in its scene's object list: the list's order
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Deep-copies original with its children and components into the active scene (or parent's scene).
// References inside the copied tree point into the copy; references outside it are kept. The copy is
// awakened at once when it is active. With parent, the copy keeps original's local pose under parent.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// As above, then places the copy at a world position and rotation.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the component's object and returns the matching component of the copy.
template <class T> T* Instantiate(const T* original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

// Destroys an object (with its children) or a single component at the end of the frame, or after delay
// seconds of scaled time. A Ref to it reads as empty from then on. The Transform cannot be destroyed alone.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Moves a root object (and its children) into the scene that is never unloaded.
void DontDestroyOnLoad(GameObject* object);

// First component of type T on an active object in the loaded scenes, in creation order.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// A template object tree outside every scene; Instantiate copies it into the game.
class Prefab {
public:
    explicit Prefab(std::string name);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;
    GameObject* root() const { return _root; }

private:
    std::unique_ptr<Scene> _space;
    GameObject* _root = nullptr;
};

namespace detail {
std::vector<Scene*> LoadedScenes();

// The scene queries' index: every component of an object in a scene that is not a template space sits in
// the bucket of its dynamic type, from its attachment until its deletion. A query visits the buckets whose
// type is a T and checks each member (not destroyed, in a listed scene, active when asked), so it costs the
// components of matching types, not the objects of the scenes.
struct ComponentRegistry {
    static void Add(Component& c);
    static void Remove(Component& c);
    // A new arrival in a scene's object list; components attached from now on sort after earlier ones.
    static void Stamp(GameObject& go);
    static void Stamp(Component& c);
    // The slot of c's dynamic type, made on the first sight of the type; also the index of its bucket.
    static uint32_t TypeSlot(const Component& c);
    // c as a T, or nullptr: what dynamic_cast<T*> gives, from a per-T table indexed by type slot (a fact
    // about types, valid for the process), so a miss costs a load instead of a walk of the class hierarchy.
    template <class T> static T* As(Component* c);
    static size_t BucketCount();
    static const std::vector<Component*>& Bucket(size_t index);
    static bool Findable(const Component& c, bool includeInactive) {
        const GameObject* go = c._gameObject;
        return !c._destroyed && go && go->_scene && go->_scene->isListed() &&
               (includeInactive || go->_activeInHierarchy);
    }
    // The order of a scan of the loaded scenes: scene by scene, objects in creation order, components in
    // their object's order.
    static bool Before(const Component* a, const Component* b) {
        const GameObject* ga = a->_gameObject;
        const GameObject* gb = b->_gameObject;
        if (ga != gb) {
            uint64_t ra = ga->_scene->rank(), rb = gb->_scene->rank();
            return ra != rb ? ra < rb : ga->_sceneOrder < gb->_sceneOrder;
        }
        return a->_order < b->_order;
    }
    // Engine::Reset, once no listed scene is left.
    static void ResetOrder();
};

template <class T> T* AsType(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T> T* ComponentRegistry::As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // A final type is one dynamic type, so one slot: learnt on first sight, then a compare per component
        // (RectTransform and Canvas are asked for at every node of every hit-tested canvas).
        constexpr uint32_t NotSeen = UINT32_MAX - 1;
        static uint32_t slot = NotSeen;
        const uint32_t type = c->_type;
        if (type == slot) return static_cast<T*>(c);
        if (type == UINT32_MAX) return dynamic_cast<T*>(c); // not on an object yet
        if (slot != NotSeen) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (t) slot = type;
        return t;
    } else {
        const uint32_t type = c->_type;
        if (type == UINT32_MAX) return dynamic_cast<T*>(c); // not on an object yet
        static std::vector<int8_t> isT;                     // by type slot: 1 a T, 0 not, -1 not known yet
        if (type >= isT.size()) isT.resize(type + 1, -1);
        int8_t& known = isT[type];
        if (known < 0) known = dynamic_cast<T*>(c) != nullptr;
        return known ? AsType<T>(c) : nullptr;
    }
}

// Calls fn for every registered component that is a T.
template <class T, class Fn> void ForEachRegistered(Fn&& fn) {
    // A bucket's members share one dynamic type: the first one answers for all.
    size_t count = ComponentRegistry::BucketCount();
    for (size_t b = 0; b < count; ++b) {
        const std::vector<Component*>& members = ComponentRegistry::Bucket(b);
        if (members.empty() || !ComponentRegistry::As<T>(members.front())) continue;
        for (size_t i = 0; i < members.size(); ++i)
            fn(members[i]);
    }
}
} // namespace detail

// ---- templates ----

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(std::is_copy_constructible_v<T>,
                  "components must be copyable so Instantiate can copy them");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    auto component = std::make_unique<T>();
    component->_cloner = &GameObject::CloneComponent<T>;
    return static_cast<T*>(Attach(std::move(component)));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = detail::ComponentRegistry::As<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = detail::ComponentRegistry::As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !isTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->_activeSelf) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    return out;
}

template <class T, class Fn>
void GameObject::ForEachComponentInChildren(Fn&& fn, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !isTemplate()) return;
    VisitComponentsBelow<T>(fn, includeInactive);
}

// Depth first, children in sibling order.
template <class T, class Fn> void GameObject::VisitComponentsBelow(Fn& fn, bool includeInactive) const {
    if (!includeInactive && !_activeSelf) return;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = detail::ComponentRegistry::As<T>(c.get())) fn(t);
    for (const Transform* child : _transform->children())
        child->gameObject()->VisitComponentsBelow<T>(fn, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

namespace detail {
// Index of component c in its object and its path from the root, so the copy's twin can be found.
Component* TwinInCopy(const Component* original, GameObject* copyRoot, const GameObject* originalRoot);
} // namespace detail

template <class T> T* Instantiate(const T* original, Transform* parent) {
    const GameObject* root = original->gameObject();
    GameObject* copy = Instantiate(root, parent);
    return static_cast<T*>(detail::TwinInCopy(original, copy, root));
}

template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    const GameObject* root = original->gameObject();
    GameObject* copy = Instantiate(root, position, rotation, parent);
    return static_cast<T*>(detail::TwinInCopy(original, copy, root));
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    Component* first = nullptr;
    detail::ForEachRegistered<T>([&](Component* c) {
        if (detail::ComponentRegistry::Findable(*c, includeInactive) &&
            (!first || detail::ComponentRegistry::Before(c, first)))
            first = c;
    });
    return first ? detail::AsType<T>(first) : nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<Component*> found;
    detail::ForEachRegistered<T>([&](Component* c) {
        if (detail::ComponentRegistry::Findable(*c, includeInactive)) found.push_back(c);
    });
    std::sort(found.begin(), found.end(), &detail::ComponentRegistry::Before);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found)
        out.push_back(detail::AsType<T>(c));
    return out;
}

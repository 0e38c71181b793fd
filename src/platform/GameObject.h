#pragma once
// A named node of the scene: tag, physics layer, active flag, one Transform and an ordered list of
// components. Objects belong to a scene; the scene owns them. Templates (prefabs) live in a template
// space that is never active, so their components never run until Instantiate copies them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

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

    bool activeSelf() const { return _activeSelf; }
    // Active itself, every parent active, and in a live scene.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    bool isTemplate() const;

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Delivers a trigger contact to every behaviour of this object (the physics step's caller).
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);

    // First active object with this tag / name in the loaded scenes, in creation order.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* Find(std::string_view name);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend struct detail::Lifecycle;
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend GameObject* Instantiate(const GameObject*, const Vector3&, const Quaternion&, Transform*);
    friend void DontDestroyOnLoad(GameObject*);

    // Copies original's tree into scene under parent; with a pose, places it before it wakes.
    static GameObject* CloneTree(const GameObject& original, Transform* parent, Scene& scene,
                                 const Vector3* position, const Quaternion* rotation);
    // Moves this object and its children (their ownership) into another scene.
    void MoveToScene(Scene& scene);

    GameObject(std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive();
    void ForEachInSubtree(const std::function<void(GameObject&)>& fn);

    template <class T>
    static Component* CloneComponent(const Component& c) {
        return new T(static_cast<const T&>(c));
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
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
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

// Destroys an object (with its children) or a single component at the end of the frame, or after delay
// seconds of scaled time. A Ref to it reads as empty from then on. The Transform cannot be destroyed alone.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Moves a root object (and its children) into the scene that is never unloaded.
void DontDestroyOnLoad(GameObject* object);

// First component of type T on an active object in the loaded scenes, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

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
}

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(std::is_copy_constructible_v<T>, "components must be copyable so Instantiate can copy them");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    auto component = std::make_unique<T>();
    component->_cloner = &GameObject::CloneComponent<T>;
    return static_cast<T*>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !isTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->_activeSelf) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy && !isTemplate()) return out;
    std::vector<const GameObject*> stack{this};
    // Depth first, children in sibling order.
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->_activeSelf) continue;
        for (const auto& c : go->_components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        const auto& kids = go->_transform->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

namespace detail {
// Index of component c in its object and its path from the root, so the copy's twin can be found.
Component* TwinInCopy(const Component* original, GameObject* copyRoot, const GameObject* originalRoot);
} // namespace detail

template <class T>
T* Instantiate(const T* original, Transform* parent) {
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

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Scene* scene : detail::LoadedScenes()) {
        for (const auto& go : scene->objects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : detail::LoadedScenes())
        for (const auto& go : scene->objects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
    return out;
}

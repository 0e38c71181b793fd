/*
 * Creates, wakes, copies, moves and destroys game objects and their components, and keeps per-type
 * lists of the components that scene queries may see. A scene owns its objects and an object owns
 * its components; parent links are plain pointers beside that. Changes of active state go through
 * RefreshActive, which compares the new state with the stored one and lets Lifecycle run the
 * callbacks down the tree. Destroy only queues a request with Engine, whose flush later calls
 * DestroyNow. New objects, copies and moved objects all take order stamps from one shared
 * registry.
 */
#include "platform/GameObject.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Lifecycle.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"

#include <algorithm>
#include <functional>
#include <typeindex>
#include <unordered_map>

// ---- scene query registry ----

namespace {
// Each concrete component type gets a bucket number the first time it is seen, and keeps it.
// Objects and components draw their stamps from the same counter.
struct Registry {
    std::unordered_map<std::type_index, uint32_t> bucketOf;
    std::vector<std::vector<Component*>> buckets;
    uint64_t stamps = 0;
};

Registry& registry() {
    static Registry& r = *new Registry; // never destroyed: components may die during exit
    return r;
}

// Template objects stay out of the buckets, so scene queries built on them do not meet prefab
// contents.
bool InQueryableScene(const GameObject& go) {
    return go.scene() && !go.isTemplate();
}
} // namespace

namespace detail {
// Returns the cached number if there is one, else looks it up by dynamic type; storing it in _type
// is left to the caller. The component must be fully constructed, since typeid inside a base
// constructor would name the base.
uint32_t ComponentRegistry::TypeSlot(const Component& c) {
    if (c._type != UINT32_MAX) return c._type;
    Registry& r = registry();
    auto [it, added] =
        r.bucketOf.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(r.buckets.size()));
    if (added) r.buckets.emplace_back();
    return it->second;
}

void ComponentRegistry::Add(Component& c) {
    if (c._bucket >= 0) return;
    Registry& r = registry();
    const uint32_t type = TypeSlot(c);
    std::vector<Component*>& members = r.buckets[type];
    c._bucket = static_cast<int32_t>(type);
    c._bucketSlot = static_cast<uint32_t>(members.size());
    members.push_back(&c);
}

// Fills the hole with the last member, so removal takes constant time but does not keep order:
// removing A from A, B, C leaves C, B, with C's slot now 0. Creation order has to come from the
// stamps.
void ComponentRegistry::Remove(Component& c) {
    if (c._bucket < 0) return;
    std::vector<Component*>& members = registry().buckets[c._bucket];
    Component* last = members.back();
    members[c._bucketSlot] = last;
    last->_bucketSlot = c._bucketSlot;
    members.pop_back();
    c._bucket = -1;
}

void ComponentRegistry::Stamp(GameObject& go) {
    go._sceneOrder = ++registry().stamps;
}

void ComponentRegistry::Stamp(Component& c) {
    c._order = ++registry().stamps;
}

size_t ComponentRegistry::BucketCount() {
    return registry().buckets.size();
}

const std::vector<Component*>& ComponentRegistry::Bucket(size_t index) {
    return registry().buckets[index];
}

// Objects that survive, such as those in templates, keep their old stamps, which may then be
// higher than new ones.
void ComponentRegistry::ResetOrder() {
    registry().stamps = 0;
}
} // namespace detail

using detail::ComponentRegistry;

// ---- lifecycle ----

namespace detail {

// Awake runs once, on the first activation, even if the component is disabled; OnEnable runs on
// each change to live. Each flag is set before its callback, so a callback that switches the
// object off and on again cannot run the same step twice.
void Lifecycle::Activate(Component& c) {
    if (c._destroyed) return;
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!c._gameObject->activeInHierarchy()) return;
    }
    // Awake may itself have toggled the object and so made the component live already; then there
    // is nothing left to do.
    if (c._live || !c.WantsEnabled()) return;
    c._live = true;
    if (auto* b = ComponentRegistry::As<Behaviour>(&c)) {
        // Registered before OnEnable, so that an OnEnable which disables the component finds it
        // listed and can take it out again.
        Engine::RegisterUpdate(b);
        if (!b->_started) Engine::QueueStart(b);
    }
    c.OnEnable();
}

// The reverse of Activate, and a no-op unless the component is live, so each OnDisable answers one
// OnEnable. Routines are left alone here: they are stopped when the object goes inactive or the
// component is destroyed.
void Lifecycle::Deactivate(Component& c) {
    if (!c._live) return;
    c._live = false;
    if (auto* b = ComponentRegistry::As<Behaviour>(&c)) Engine::UnregisterUpdate(b);
    c.OnDisable();
}

void Lifecycle::ActivateComponents(GameObject& go) {
    // Awake and OnEnable may attach components, so the size is read again each time round. One
    // attached on the way has already been activated by Attach, and the second call changes
    // nothing.
    for (size_t i = 0; i < go._components.size(); ++i) {
        if (!go._activeInHierarchy) return;
        Activate(*go._components[i]);
    }
}

void Lifecycle::DeactivateComponents(GameObject& go) {
    for (size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        if (auto* b = ComponentRegistry::As<Behaviour>(&c)) {
            // Done for every behaviour, live or not, because a disabled one may still have
            // routines or invokes waiting.
            RoutineScheduler::StopAll(b->id());
            b->_invokes.clear();
        }
        Deactivate(c);
    }
}

// Runs OnDestroy only for components that had their Awake, and marks each one first so that it
// cannot happen twice. Memory is freed later, when the owning list lets go.
void Lifecycle::DestroyComponents(GameObject& go) {
    for (size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        if (c._destroyed) continue;
        c._destroyed = true;
        if (c._awoken) c.OnDestroy();
    }
}

void Lifecycle::Start(Behaviour& b) {
    if (b._started || !b._live) return;
    b._started = true;
    b.Start();
}

bool Lifecycle::RunUpdate(Behaviour& b) {
    b.Update();
    return b._hooks & Behaviour::HasUpdate;
}

bool Lifecycle::RunLateUpdate(Behaviour& b) {
    b.LateUpdate();
    return b._hooks & Behaviour::HasLateUpdate;
}

// Every object is disabled before the first OnDestroy runs, so handlers see a scene that is
// already inactive. With the scene no longer live, refreshing a root takes its whole tree down; a
// child listed before its parent is unchanged at its own turn and follows with the parent.
void Lifecycle::Unload(Scene& scene) {
    scene._live = false;
    auto& objects = scene._objects;
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->RefreshActive();
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->_destroyPending = true;
        DestroyComponents(*objects[i]);
    }
    scene._roots.clear();
    objects.clear();
}

void Lifecycle::MakeLive(Scene& scene) {
    // Flags first, down the hierarchy and without callbacks; then Awake/OnEnable object by object in
    // creation order.
    scene._live = true;
    // Since the flags are final before any callback, an Awake that asks about another object gets
    // the right answer, and a later RefreshActive finds no difference and does not wake anything
    // again.
    std::function<void(GameObject&, bool)> mark = [&](GameObject& go, bool parentActive) {
        go._activeInHierarchy = parentActive && go._activeSelf;
        for (Transform* child : go._transform->children())
            mark(*child->gameObject(), go._activeInHierarchy);
    };
    for (GameObject* root : scene._roots)
        mark(*root, true);
    // The objects the scene was built with wake from a list taken now: one that leaves the scene while it
    // wakes (DontDestroyOnLoad in Awake) must not shift the others past the walk, and one destroyed by an
    // earlier Awake is skipped. Objects made while waking wake as they are made.
    std::vector<Ref<GameObject>> waking;
    waking.reserve(scene._objects.size());
    for (const auto& object : scene._objects)
        waking.emplace_back(object.get());
    // An object that an earlier Awake switched off is passed over too; RefreshActive wakes it when
    // it is switched on.
    for (const Ref<GameObject>& ref : waking)
        if (GameObject* go = ref.Get(); go && go->_activeInHierarchy) ActivateComponents(*go);
}

void Lifecycle::DestroyNow(GameObject& go) {
    if (go._destroyPending) return;
    // The whole subtree is marked before any callback, because RefreshActive counts a pending
    // object as inactive. An OnDisable that calls SetActive(true) therefore cannot bring it back.
    go.ForEachInSubtree([](GameObject& g) { g._destroyPending = true; });
    go.RefreshActive(); // OnDisable down the tree, routines cancelled
    go.ForEachInSubtree([](GameObject& g) { DestroyComponents(g); });

    Transform* t = go._transform;
    Scene* scene = go._scene;
    // Unlinked before it is freed, so neither the parent nor the scene's root list keeps a pointer
    // to a dead object.
    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->_parent = nullptr;
    } else if (scene) {
        auto& roots = scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    if (!scene) return;
    auto& objects = scene->_objects;
    // The scene owns the objects, so this is where the subtree is freed, in one sweep by flag. The
    // rest keep their order.
    objects.erase(
        std::remove_if(objects.begin(), objects.end(), [](const auto& p) { return p->_destroyPending; }),
        objects.end());
}

// The order is routines, OnDisable, OnDestroy, then release from the owning list. The erase frees
// the component, so c must not be used after it.
void Lifecycle::DestroyNow(Component& c) {
    if (c._destroyed) return;
    GameObject& go = *c._gameObject;
    if (auto* b = ComponentRegistry::As<Behaviour>(&c)) RoutineScheduler::StopAll(b->id());
    Deactivate(c);
    c._destroyed = true;
    if (c._awoken) c.OnDestroy();
    auto& list = go._components;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
}

} // namespace detail

using detail::Lifecycle;

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() = default;

// While a scene is being built, new objects belong to it and not to the active scene. One of the
// two must exist.
static Scene& DefaultSceneForNewObjects() {
    if (Scene* building = SceneManager::SceneUnderConstruction()) return *building;
    return *SceneManager::GetActiveScene();
}

// The object is first made a root of the parent's scene and then moved under the parent, so both
// share one scene.
GameObject* GameObject::New(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject()->scene() : DefaultSceneForNewObjects();
    GameObject* go = New(std::move(name), scene);
    if (parent) go->_transform->SetParent(parent, false);
    return go;
}

// The transform is put in by hand as the first component and before anything else can ask for it.
// The object is handed to the scene before RefreshActive, since that call may run callbacks.
GameObject* GameObject::New(std::string name, Scene& scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
    GameObject* go = owned.get();
    auto transform = std::make_unique<Transform>();
    go->_transform = transform.get();
    transform->_gameObject = go;
    go->_components.push_back(std::move(transform));
    go->_transform->_type = ComponentRegistry::TypeSlot(*go->_transform);
    ComponentRegistry::Stamp(*go);
    ComponentRegistry::Stamp(*go->_transform);
    if (InQueryableScene(*go)) ComponentRegistry::Add(*go->_transform);
    scene._objects.push_back(std::move(owned));
    scene._roots.push_back(go);
    go->RefreshActive();
    return go;
}

bool GameObject::isTemplate() const {
    return _scene && _scene->kind() == Scene::Kind::Template;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("layer " + std::to_string(layer) + " is outside 0..31 (object '" + _name + "')");
        return;
    }
    // Counts real changes only; setting the same layer again, or one outside the range, leaves the
    // counter as it was.
    if (_layer != layer) ++s_layerChanges;
    _layer = layer;
}

// Under an inactive parent only the wish is stored; it takes effect when the parent becomes
// active.
void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    RefreshActive();
}

// An object is active when its parent is (for a root, when its scene is live), its own switch is
// on and it is not being destroyed. The new state is stored before the callbacks, so they and any
// nested call see it. If nothing changed, the walk stops here, because the children depend on this
// object's state alone.
void GameObject::RefreshActive() {
    Transform* parent = _transform->parent();
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : (_scene && _scene->isLive());
    bool now = parentActive && _activeSelf && !_destroyPending;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now)
        Lifecycle::ActivateComponents(*this);
    else
        Lifecycle::DeactivateComponents(*this);
    // Children may be re-parented by the callbacks; walk a copy.
    std::vector<Transform*> kids = _transform->children();
    for (Transform* child : kids)
        if (child->parent() == _transform) child->gameObject()->RefreshActive();
}

// Parents come before their children. The child list is copied after fn has run on the parent, so
// fn may change links without breaking the walk.
void GameObject::ForEachInSubtree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    std::vector<Transform*> kids = _transform->children();
    for (Transform* child : kids)
        child->gameObject()->ForEachInSubtree(fn);
}

// Takes ownership. Owner, type, stamp and bucket are all set before Activate, because Awake may
// use the component's object or run scene queries. On an inactive object Awake waits until the
// object is activated.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_type = ComponentRegistry::TypeSlot(*c);
    _components.push_back(std::move(component));
    ComponentRegistry::Stamp(*c);
    if (InQueryableScene(*this)) ComponentRegistry::Add(*c);
    if (_activeInHierarchy) Lifecycle::Activate(*c);
    return c;
}

// Walks by index because a handler may attach components. Destroyed behaviours are left out;
// whether one is enabled is not tested here.
void GameObject::SendTriggerEnter(Collider& other) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (auto* b = ComponentRegistry::As<Behaviour>(_components[i].get()); b && !b->_destroyed)
            Lifecycle::TriggerEnter(*b, other);
}

void GameObject::SendTriggerExit(Collider& other) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (auto* b = ComponentRegistry::As<Behaviour>(_components[i].get()); b && !b->_destroyed)
            Lifecycle::TriggerExit(*b, other);
}

// Returns the first match in scene order, then in the order of the scene's object list. Inactive
// objects are never returned, and no match gives null.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* scene : detail::LoadedScenes())
        for (const auto& go : scene->objects())
            if (go->_activeInHierarchy && go->_tag == tag) return go.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : detail::LoadedScenes())
        for (const auto& go : scene->objects())
            if (go->_activeInHierarchy && go->_name == name) return go.get();
    return nullptr;
}

// ---- Instantiate ----

namespace {
// Parent first, then children in sibling order. CloneTree relies on this order to match copies
// with sources by position.
void CollectPreOrder(const GameObject& go, std::vector<const GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform()->children())
        CollectPreOrder(*child->gameObject(), out);
}
} // namespace

// Works in three passes: reserve an id for every object and component, copy them all, then link
// the copies. No copy wakes before the last step, so Awake sees a complete tree. Siblings and
// components keep the order of the original, which TwinInCopy needs.
GameObject* GameObject::CloneTree(const GameObject& original, Transform* parent, Scene& scene,
                                  const Vector3* position, const Quaternion* rotation) {
    // The parent is dropped but the scene chosen from it is kept, so the copy becomes a root of
    // that same scene.
    if (parent && parent->gameObject()->_destroyPending) {
        Debug::LogError("Instantiate: the copy of '" + original._name + "' cannot go under '" +
                        parent->name() + "', which is being destroyed; it is made a root of its scene");
        parent = nullptr;
    }
    std::vector<const GameObject*> sources;
    CollectPreOrder(original, sources);

    // All new ids are known before the first copy is made, so the map also covers objects and
    // components that are copied later than the one that refers to them.
    detail::IdRemap remap;
    std::vector<ObjectId> objectIds, componentIds;
    for (const GameObject* src : sources) {
        ObjectId id = detail::ReserveId();
        remap.map[src->id().Key()] = id;
        objectIds.push_back(id);
        for (const auto& c : src->components()) {
            ObjectId cid = detail::ReserveId();
            remap.map[c->id().Key()] = cid;
            componentIds.push_back(cid);
        }
    }

    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    detail::SetActiveRemap(&remap);
    // Runs across all objects, as componentIds is one flat list: if the first object has 2
    // components, the second object's begin at index 2.
    size_t nextComponent = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        const GameObject* src = sources[i];
        std::unique_ptr<GameObject> owned;
        {
            // The inner block ends this scope once the object is built, before the component
            // scopes begin.
            detail::ReservedIdScope scope(objectIds[i]);
            owned.reset(new GameObject(src->_name, &scene));
        }
        GameObject* go = owned.get();
        go->_tag = src->_tag;
        go->_layer = src->_layer;
        go->_activeSelf = src->_activeSelf;
        for (const auto& c : src->components()) {
            detail::ReservedIdScope scope(componentIds[nextComponent++]);
            std::unique_ptr<Component> copy;
            if (c.get() == src->_transform) {
                copy = std::make_unique<Transform>(*src->_transform);
                go->_transform = static_cast<Transform*>(copy.get());
            } else {
                copy.reset(c->_cloner(*c));
            }
            copy->_gameObject = go;
            copy->_type = c->_type != UINT32_MAX ? c->_type : ComponentRegistry::TypeSlot(*copy);
            ComponentRegistry::Stamp(*copy);
            if (InQueryableScene(*go)) ComponentRegistry::Add(*copy);
            go->_components.push_back(std::move(copy));
        }
        copies.push_back(go);
        ComponentRegistry::Stamp(*go);
        scene._objects.push_back(std::move(owned));
    }
    // The map is a local variable, so its pointer must be withdrawn before returning, and before
    // callbacks run that may make copies of their own.
    detail::SetActiveRemap(nullptr);

    // Rebuild the hierarchy: every source child maps to the copy at the same pre-order position.
    std::unordered_map<const GameObject*, GameObject*> twin;
    for (size_t i = 0; i < sources.size(); ++i)
        twin[sources[i]] = copies[i];
    // Starts at 1 because the root's parent lies outside the copied tree. Appending in pre-order
    // gives every copy its children in the original sibling order.
    for (size_t i = 1; i < sources.size(); ++i) {
        GameObject* copyParent = twin[sources[i]->transform()->parent()->gameObject()];
        copies[i]->_transform->_parent = copyParent->_transform;
        copyParent->_transform->_children.push_back(copies[i]->_transform);
    }
    GameObject* root = copies[0];
    if (parent) {
        root->_transform->_parent = parent;
        parent->_children.push_back(root->_transform);
    } else {
        scene._roots.push_back(root);
    }
    // The links above were written straight into the fields, without SetParent, so the transform
    // is marked by hand.
    root->_transform->MarkDirty();
    if (position && rotation) root->_transform->SetPositionAndRotation(*position, *rotation);
    // Nothing has been woken until here. Under an inactive parent the copy stays asleep.
    root->RefreshActive();
    return root;
}

static Scene& SceneForCopy(Transform* parent) {
    if (parent) return *parent->gameObject()->scene();
    return DefaultSceneForNewObjects();
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is empty");
        return nullptr;
    }
    return GameObject::CloneTree(*original, parent, SceneForCopy(parent), nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is empty");
        return nullptr;
    }
    // The copy is placed before it wakes, so Awake/OnEnable already see the final pose.
    return GameObject::CloneTree(*original, parent, SceneForCopy(parent), &position, &rotation);
}

// Finds the component's counterpart by recording sibling indices from its object up to
// originalRoot and following them down from copyRoot. For child 0 of child 2 the path is 0, 2 and
// is read backwards. The original must lie under originalRoot, and both trees must still have the
// same shape.
Component* detail::TwinInCopy(const Component* original, GameObject* copyRoot,
                              const GameObject* originalRoot) {
    std::vector<int> path;
    for (const Transform* t = original->transform(); t != originalRoot->transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    GameObject* at = copyRoot;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        at = at->transform()->GetChild(*it)->gameObject();
    // CloneTree copies components in order, so the same index is the twin.
    const auto& srcComponents = original->gameObject()->components();
    for (size_t i = 0; i < srcComponents.size(); ++i)
        if (srcComponents[i].get() == original) return at->components()[i].get();
    return nullptr;
}

// ---- Destroy ----

void Destroy(GameObject* object, float delay) {
    // A null object is ignored. The object stays usable until the engine's next flush, or longer
    // with a delay.
    if (object) Engine::QueueDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    // The object keeps a plain pointer to its transform and uses it everywhere, so the transform
    // may go only together with the object.
    if (dynamic_cast<Transform*>(component)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed without its object ('" + component->name() +
                        "')");
        return;
    }
    Engine::QueueDestroy(component, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // An object being torn down has to stay with the scene that is about to free it; moved away,
    // it would live on with its components already marked destroyed.
    if (object->_destroyPending) {
        Debug::LogError("DontDestroyOnLoad: '" + object->name() + "' is being destroyed");
        return;
    }
    if (object->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects ('" + object->name() + "')");
        return;
    }
    Scene& keep = SceneManager::DontDestroyScene();
    if (object->scene() == &keep) return;
    object->MoveToScene(keep);
}

// Moves the object and everything below it, passing ownership from one scene's list to the
// other's. Parent links inside the tree are not touched.
void GameObject::MoveToScene(Scene& target) {
    Scene* from = _scene;
    if (from == &target) return;
    bool isRoot = _transform->parent() == nullptr;
    if (isRoot) {
        auto& roots = from->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        target._roots.push_back(this);
    }
    ForEachInSubtree([&](GameObject& go) {
        auto& objects = from->_objects;
        auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == &go; });
        // The pointer is moved out first and its empty place erased next, so the object itself
        // keeps its address. Moved objects go to the end of the target's list, parents first.
        if (it != objects.end()) {
            target._objects.push_back(std::move(*it));
            objects.erase(it);
            ComponentRegistry::Stamp(go);
        }
        // Must come before the bucket test below, which looks at the object's current scene. A
        // move out of a template adds the components to the buckets and a move into one takes them
        // out.
        go._scene = &target;
        // Stamped again in list order: a template's stamps may be older than the last Engine::Reset.
        for (const auto& c : go._components) {
            ComponentRegistry::Stamp(*c);
            if (InQueryableScene(go))
                ComponentRegistry::Add(*c);
            else
                ComponentRegistry::Remove(*c);
        }
    });
    // The two scenes may differ in being live, so the tree is woken or put to sleep only after
    // every object has moved.
    RefreshActive();
}

// ---- Prefab ----

Prefab::Prefab(std::string name) : _space(std::make_unique<Scene>(name, -1, Scene::Kind::Template)) {
    // The scene took its own use of the name first, so the string can be moved from here. The
    // template scene owns the root, which lives as long as _space does.
    _root = GameObject::New(std::move(name), *_space);
}

Prefab::~Prefab() = default;

#pragma once
// Identity for everything that can be destroyed: game objects, components and assets that want weak
// handles. Every Object owns one slot of a global table; a slot's generation grows when its object dies,
// so a Ref<T> taken earlier reads as empty afterwards instead of dangling.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

struct ObjectId {
    uint32_t index = 0; // 0 is never a live object
    uint32_t generation = 0;

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
// One slot of the object table. The table's slots are read inline by Object::Find: weak handles are
// looked up by the thousand every frame.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
};
// Where the table's slots are now (they move when the table grows); empty until the first object.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    size_t size = 0;
};
inline ObjectSlots g_objectSlots;
} // namespace detail

class Object {
public:
    Object();
    // A copy is a new object with its own identity (Instantiate relies on this).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return _id; }
    // The object from a still-valid id, or nullptr.
    static Object* Find(ObjectId id) {
        const detail::ObjectSlots slots = detail::g_objectSlots;
        if (!id || id.index >= slots.size) return nullptr;
        const detail::ObjectSlot& slot = slots.data[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Live objects in the table (assets included); for leak checks in tests.
    static size_t LiveCount();
    // Objects destroyed since start. While it has not moved, every pointer known live is still live:
    // per-frame systems use it to skip looking up their targets one by one.
    static uint64_t DestroyedCount() { return _destroyedCount; }

private:
    ObjectId _id;
    static inline uint64_t _destroyedCount = 0;
};

namespace detail {
// Instantiate's remapping: while a copy is made, ids of objects inside the copied tree are translated to
// the ids reserved for their copies, so references inside the tree point into the copy.
struct IdRemap {
    std::unordered_map<uint64_t, ObjectId> map;
    ObjectId Translate(ObjectId id) const;
};
const IdRemap* ActiveRemap();
void SetActiveRemap(const IdRemap* remap);
// Reserves a slot whose object will be constructed later (by copy) with ReservedIdScope active.
ObjectId ReserveId();
void ReleaseReservedId(ObjectId id);
struct ReservedIdScope {
    explicit ReservedIdScope(ObjectId id);
    ~ReservedIdScope();
};
} // namespace detail

// A weak handle to an Object of type T. Reads as empty once the object is destroyed. Copying a Ref while
// Instantiate copies a tree remaps it into the copy when it points inside the tree.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    Ref(T& object) : _id(static_cast<const Object&>(object).id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : _id(Remapped(other.id())) {}

    Ref(const Ref& other) : _id(Remapped(other._id)) {}
    Ref& operator=(const Ref& other) {
        _id = other._id;
        return *this;
    }
    Ref& operator=(T* object) { return *this = Ref(object); }

    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId id() const { return _id; }

private:
    static ObjectId Remapped(ObjectId id) {
        const detail::IdRemap* remap = detail::ActiveRemap();
        return remap ? remap->Translate(id) : id;
    }
    T* Checked() const;

    ObjectId _id;
};

[[noreturn]] void FatalEmptyRef(const char* typeName);

template <class T> T* Ref<T>::Checked() const {
    T* object = Get();
    if (!object) FatalEmptyRef(typeid(T).name());
    return object;
}

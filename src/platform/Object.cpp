/*
 * Hands out identities from one global slot table and takes them back when objects die. A
 * constructor claims a slot, either a fresh one or the id set aside by ReservedIdScope, and the
 * destructor frees it for reuse under a higher generation. The remap and the pending reserved id
 * are kept per thread, while the table itself is shared without a lock.
 */
#include "platform/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using Slot = detail::ObjectSlot;

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<uint32_t> freeList;
    size_t live = 0;

    Table() { Publish(); }
    void Publish() const { detail::g_objectSlots = {slots.data(), slots.size()}; }

    ObjectId Allocate() {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
            // push_back may move the slots and does change their count; Object::Find sees both
            // only through the published copy.
            Publish();
        }
        return {index, slots[index].generation};
    }

    void Free(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        slot.reserved = false;
        // An id {5, 1} stops matching once slot 5 goes to generation 2, even after the slot is
        // reused.
        slot.generation++;
        freeList.push_back(id.index);
    }
};

Table& table() {
    static Table& t = *new Table; // never destroyed: objects may die during exit
    return t;
}

thread_local const detail::IdRemap* t_remap = nullptr;
thread_local ObjectId t_reserved{};
} // namespace

Object::Object() {
    Table& t = table();
    if (t_reserved) {
        _id = t_reserved;
        // Cleared on first use, so further objects built in the same scope allocate their own
        // slots.
        t_reserved = {};
    } else {
        _id = t.Allocate();
    }
    t.slots[_id.index].object = this;
    t.slots[_id.index].reserved = false;
    t.live++;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    Table& t = table();
    t.Free(_id);
    t.live--;
    _destroyedCount++;
}

size_t Object::LiveCount() {
    return table().live;
}

namespace detail {
ObjectId IdRemap::Translate(ObjectId id) const {
    auto it = map.find(id.Key());
    return it == map.end() ? id : it->second;
}
const IdRemap* ActiveRemap() {
    return t_remap;
}
void SetActiveRemap(const IdRemap* remap) {
    t_remap = remap;
}

ObjectId ReserveId() {
    ObjectId id = table().Allocate();
    table().slots[id.index].reserved = true;
    return id;
}

void ReleaseReservedId(ObjectId id) {
    Table& t = table();
    // Once an object has been built on the id, reserved is false and this does nothing.
    if (id.index < t.slots.size() && t.slots[id.index].reserved &&
        t.slots[id.index].generation == id.generation)
        t.Free(id);
}

ReservedIdScope::ReservedIdScope(ObjectId id) {
    t_reserved = id;
}
ReservedIdScope::~ReservedIdScope() {
    t_reserved = {};
}
} // namespace detail

void FatalEmptyRef(const char* typeName) {
    std::fprintf(stderr, "fatal: dereferenced an empty Ref<%s> (its object was destroyed or never set)\n",
                 typeName);
    std::abort();
}

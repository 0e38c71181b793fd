/*
 * Collects trigger contacts during the physics pass and replays them afterwards in a repeatable
 * order. OnTriggerEnter stores a record in one shared queue; the queue's frame system then sorts
 * the batch and calls OnContact on each element that is still active.
 */
#include "course/CourseElement.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {
struct Contact {
    Ref<CourseElement> element;
    Ref<Collider> other;
    float z, x;
    int kind;
    size_t order;
};

// Runs after the physics world (priority 0) in the physics phase of every frame.
class ContactQueue final : public FrameSystem {
public:
    static ContactQueue& Instance() {
        static ContactQueue* queue = [] {
            auto* q = new ContactQueue();
            Engine::AddSystem(q, Priority);
            return q;
        }();
        return *queue;
    }
    void OnPhysics(float) override { CourseElement::HandleQueuedContacts(); }
    void OnReset() override { contacts.clear(); }

    std::vector<Contact> contacts;

private:
    static constexpr int Priority = 10;
};
} // namespace

void CourseElement::OnTriggerEnter(Collider& other) {
    auto& contacts = ContactQueue::Instance().contacts;
    Vector3 p = transform()->position();
    // Position is stored at report time, so a handler that moves an element cannot change the
    // order.
    contacts.push_back({this, &other, p.z, p.x, static_cast<int>(_kind), contacts.size()});
}

void CourseElement::HandleQueuedContacts() {
    auto& queued = ContactQueue::Instance().contacts;
    if (queued.empty()) return;
    std::vector<Contact> batch;
    // Swapping leaves an empty queue, so contacts reported by a handler wait for the next batch
    // instead of disturbing this loop.
    batch.swap(queued);
    std::sort(batch.begin(), batch.end(), [](const Contact& a, const Contact& b) {
        // The report number is unique within a batch, so no two contacts tie and the unstable sort
        // stays repeatable.
        return std::tie(a.z, a.kind, a.x, a.order) < std::tie(b.z, b.kind, b.x, b.order);
    });
    for (const Contact& c : batch) {
        CourseElement* element = c.element.Get();
        Collider* other = c.other.Get();
        // An earlier handler of the same batch may have removed or deactivated this element.
        if (!element || !other || !element->gameObject()->activeInHierarchy()) continue;
        element->OnContact(*other);
    }
}

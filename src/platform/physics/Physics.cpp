/*
 * Answers ray and sphere queries by running Bullet's tests with callbacks that filter by layer and
 * trigger flag. Both queries reject unusable input first, then sync moved Transforms, and only
 * then test, since Bullet would otherwise see old poses. The remaining functions forward to the
 * single PhysicsWorld.
 */
#include "platform/physics/Physics.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {
// Rays longer than this are cut: Bullet's ray test needs a finite end point.
constexpr float LongestRay = 1e6f;

// Layers are read from the live object, so a layer changed this frame already counts.
bool Accepts(const btCollisionObject* object, int layerMask, bool includeTriggers) {
    // The user pointer leads from a Bullet object back to its Collider; an object without one is
    // never accepted.
    auto* c = static_cast<const Collider*>(object->getUserPointer());
    if (!c || (!includeTriggers && c->isTrigger())) return false;
    // Moves the layer's bit to the lowest place: mask ~4 with layer 2 gives 0, so the object is
    // skipped. The unsigned cast keeps sign bits out of the shift for masks such as ~0.
    return (static_cast<unsigned>(layerMask) >> c->gameObject()->layer()) & 1u;
}

// Keeps the closest accepted hit. Its needsCollision replaces Bullet's own group and mask test, so
// rejected objects never reach the exact ray test and cannot hide something behind them.
struct NearestRay final : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                       includeTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Returning the current closest fraction leaves the search range unchanged, so colliders
        // further along the ray can still be hit.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction; // starts inside: not a hit
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int layerMask;
    bool includeTriggers;
};

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
    SphereContacts(const btCollisionObject* self, int mask, bool triggers)
        : probe(self), layerMask(mask), includeTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                       includeTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points of shapes that are near but still apart; a positive
        // distance is such a gap.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe may arrive as either side of the pair, so the other object has to be picked by
        // comparison.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // One collider can produce several contact points, but it is listed once.
        if (auto* c = static_cast<Collider*>(other->getUserPointer()))
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0.0f;
    }
    const btCollisionObject* probe;
    int layerMask;
    bool includeTriggers;
    std::vector<Collider*> found;
};
} // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Instance().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    PhysicsWorld::Instance().SetGravity(value);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Instance().SyncTransforms();
}

uint64_t Physics::QueryVersion(int layerMask) {
    return PhysicsWorld::Instance().QueryVersion(layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit* hit, bool includeTriggers) {
    PhysicsWorld& physics = PhysicsWorld::Instance();
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!physics.hasWorld() || !(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    physics.SyncTransforms();
    // The default distance is infinite; multiplied by a zero direction component it would turn the
    // end point into NaN.
    float distance = std::min(maxDistance, LongestRay);
    // Dividing by the length makes distances independent of it: direction (0, 0, 2) with distance
    // 10 ends 10 units away, not 20.
    Vector3 end = origin + direction / length * distance;
    btVector3 from = ToBt(origin), to = ToBt(end);
    NearestRay ray(from, to, layerMask, includeTriggers);
    physics.world().rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = glm::normalize(FromBt(ray.m_hitNormalWorld));
        // The fraction is measured along the cut ray, so it scales by distance, not maxDistance:
        // 0.25 of a 20 unit ray is 5.
        hit->distance = ray.m_closestHitFraction * distance;
        hit->collider = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
    }
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return Raycast(origin, direction, maxDistance, DefaultRaycastLayers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              bool includeTriggers) {
    PhysicsWorld& physics = PhysicsWorld::Instance();
    if (!physics.hasWorld() || !(radius > 0.0f)) return {};
    physics.SyncTransforms();
    btSphereShape sphere(radius);
    // The probe is never added to the world and exists only for this query. It holds a plain
    // pointer to the sphere, which therefore has to live as long.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereContacts contacts(&probe, layerMask, includeTriggers);
    physics.world().contactTest(&probe, contacts);
    // Sorting by object id makes the order independent of the one in which Bullet reports
    // contacts.
    std::sort(contacts.found.begin(), contacts.found.end(),
              [](const Collider* a, const Collider* b) { return a->id().index < b->id().index; });
    return contacts.found;
}

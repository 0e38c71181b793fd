#include "platform/physics/PhysicsWorld.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/TreeRebalance.h"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace detail {

namespace {
// Frames are capped at Time::MaxFrameTime, so this only bites with a tiny fixed step.
constexpr int MaxSubstepsPerFrame = 64;
// Re-balance the broadphase's trees after this many static colliders arrived (a level builds hundreds).
constexpr int StaticsPerOptimize = 32;

// Only pairs that can matter reach the narrow phase: never two static objects (they report nothing and
// push nothing), never two parts of one Rigidbody (user index 2 carries the body's id), and never a rope.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) return false;
        // Two objects that cannot move (static or kinematic) and of which neither is a trigger neither report
        // a contact nor push each other: a kinematic block resting on the road costs a box-box test per step.
        // A body that turns dynamic, or a collider that turns into a trigger, is re-inserted so that its
        // pairs are judged again.
        const bool trigger = ((a->getCollisionFlags() | b->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (!trigger && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        int body = a->getUserIndex2();
        return body == 0 || body != b->getUserIndex2();
    }
};

// Bullet's soft-rigid world, with a cheaper start of each step. Before a step Bullet works out every
// kinematic body's velocities from how it moved since the last step. A body that has not moved since then,
// and had not moved the step before either, would get the very same velocities from the very same poses:
// while its pose, its velocities and the step length are as that last working-out left them, the
// working-out is skipped. Any difference (a pose set by hand, a velocity set by anyone) does it again.
class World final : public btSoftRigidDynamicsWorld {
public:
    using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;

    void saveKinematicState(btScalar timeStep) override {
        // Bullet walks every collision object; kinematic bodies are all among the non-static ones, and
        // each body's working-out is its own, so the order does not matter.
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            const bool still = Same(body->getInterpolationWorldTransform(), body->getWorldTransform()) &&
                               !body->getMotionState();
            Saved* saved = SavedOf(*body);
            if (still && saved && saved->Matches(*body, timeStep)) continue;
            body->saveKinematicState(timeStep);
            if (saved) saved->valid = false;
            if (still && (saved = SavedOf(*body, true))) saved->Keep(*body, timeStep);
        }
    }

private:
    template <class T> static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    // What the last working-out of a still body left; found by the body's Rigidbody index (user index 2).
    struct Saved {
        btTransform pose;
        btVector3 linear, angular, interpolationLinear, interpolationAngular;
        btScalar step = 0;
        bool valid = false;
        bool Matches(const btRigidBody& body, btScalar timeStep) const {
            return valid && Same(step, timeStep) && Same(pose, body.getWorldTransform()) &&
                   Same(linear, body.getLinearVelocity()) && Same(angular, body.getAngularVelocity()) &&
                   Same(interpolationLinear, body.getInterpolationLinearVelocity()) &&
                   Same(interpolationAngular, body.getInterpolationAngularVelocity());
        }
        void Keep(const btRigidBody& body, btScalar timeStep) {
            pose = body.getWorldTransform();
            linear = body.getLinearVelocity();
            angular = body.getAngularVelocity();
            interpolationLinear = body.getInterpolationLinearVelocity();
            interpolationAngular = body.getInterpolationAngularVelocity();
            step = timeStep;
            valid = true;
        }
    };
    Saved* SavedOf(const btRigidBody& body, bool make = false) {
        const int index = body.getUserIndex2();
        if (index <= 0) return nullptr;
        const auto slot = static_cast<size_t>(index);
        if (slot >= _saved.size()) {
            if (!make) return nullptr;
            _saved.resize(slot + 1);
        }
        return &_saved[slot];
    }
    std::vector<Saved> _saved;
};

// The number of the next collision detection: an object moved by hand is stamped with it (user index 3), so
// the near callback knows what moved since the last detection.
int g_detection = 0;

// A pair of objects the solver never moves (static or kinematic; one of them is a trigger, or the filter
// would have dropped the pair) keeps its contacts from the last detection while neither has been moved since:
// the narrow phase would find the very same points at the very same poses. Still kinematic bodies inside
// a static trigger (a cash pile's notes) then cost nothing per step. A new pair has no algorithm yet and
// is always tested; a re-linked or re-inserted object forms new pairs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm) {
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() &&
            a->getUserIndex3() != g_detection && b->getUserIndex3() != g_detection)
            return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet damps as v *= (1 - d)^dt; the engine-style drag is v *= 1 / (1 + drag * dt) per step.
float DampingFromDrag(float drag) {
    if (drag <= 0.0f) return 0.0f;
    double dt = Time::FixedDeltaTime();
    double perSecond = std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<float>(std::clamp(1.0 - perSecond, 0.0, 1.0));
}

bool Touching(const btPersistentManifold& manifold) {
    for (int k = 0; k < manifold.getNumContacts(); ++k)
        if (manifold.getContactPoint(k).getDistance() <= 0.0f) return true;
    return false;
}
} // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld& instance = []() -> PhysicsWorld& {
        auto* w = new PhysicsWorld; // never destroyed: colliders may die during exit
        Engine::AddSystem(w);
        return *w;
    }();
    return instance;
}

btSoftRigidDynamicsWorld& PhysicsWorld::world() {
    if (!_world) CreateWorld();
    return *_world;
}

void PhysicsWorld::CreateWorld() {
    _configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _filter = std::make_unique<PairFilter>();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _world =
        std::make_unique<World>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get());
    // Sleeping statics keep their boxes; we update the box of anything we move ourselves.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(ToBt(_gravity));
    btSoftBodyWorldInfo& info = _world->getWorldInfo();
    info.m_gravity = ToBt(_gravity);
    info.m_sparsesdf.Initialize();
    _accumulator = 0.0;
    _staticsSinceOptimize = 0;
    _syncedChanges = ~uint64_t{0};
    ++_worldVersion;
}

void PhysicsWorld::DestroyWorld() {
    for (Rope* rope : std::vector<Rope*>(_ropes))
        rope->DropBody();
    _ropes.clear();
    _liveRopes.clear();
    for (Entry& e : _entries) {
        Unlink(e);
        e.collider->_slot = -1;
    }
    _entries.clear();
    _overlaps.clear();
    _movedStatics.clear();
    _world.reset();
    _filter.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _configuration.reset();
    ++_worldVersion;
}

void PhysicsWorld::OnReset() {
    DestroyWorld();
    _gravity = {0.0f, -9.81f, 0.0f};
    _accumulator = 0.0;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    if (!_world) return;
    _world->setGravity(ToBt(gravity));
    _world->getWorldInfo().m_gravity = ToBt(gravity);
    // addRigidBody hands the world's gravity to each body; bodies already in the world need it too.
    for (Entry& e : _entries)
        if (e.kind == Kind::Body)
            if (auto* rb = static_cast<Rigidbody*>(Object::Find(e.rigidbody)); rb && rb->_useGravity)
                if (auto* body = btRigidBody::upcast(e.object.get());
                    body && !body->isStaticOrKinematicObject()) {
                    body->setGravity(ToBt(gravity));
                    body->activate(true);
                }
}

// ---- colliders ----

Rigidbody* PhysicsWorld::FindRigidbody(const Collider& collider) {
    for (const Transform* t = collider.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool PhysicsWorld::IsBodyCollider(const Collider& collider, const Rigidbody& rigidbody) {
    if (collider.gameObject() != rigidbody.gameObject()) return false;
    for (const auto& c : collider.gameObject()->components())
        if (auto* other = dynamic_cast<Collider*>(c.get()); other && other->_slot >= 0)
            return other == &collider;
    return false;
}

btTransform PhysicsWorld::PoseOf(const Entry& e) const {
    Quaternion rotation = e.transform->rotation();
    Vector3 position = e.transform->position() + rotation * (e.collider->shapeCenter() * e.scale);
    return btTransform(ToBt(rotation), ToBt(position));
}

void PhysicsWorld::ApplyBodySettings(btRigidBody& body, const Rigidbody& rb, const btCollisionShape& shape) {
    // setMassProps(0) marks a body static; a kinematic body must not be, or it would neither pair with
    // static triggers nor get its velocity from its motion.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb._isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        shape.calculateLocalInertia(rb._mass, inertia);
        body.setMassProps(rb._mass, inertia);
        body.setCollisionFlags(flags);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFromDrag(rb._drag), DampingFromDrag(rb._angularDrag));
    int c = rb._constraints;
    body.setLinearFactor(btVector3(c & Rigidbody::FreezePositionX ? 0 : 1,
                                   c & Rigidbody::FreezePositionY ? 0 : 1,
                                   c & Rigidbody::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & Rigidbody::FreezeRotationX ? 0 : 1,
                                    c & Rigidbody::FreezeRotationY ? 0 : 1,
                                    c & Rigidbody::FreezeRotationZ ? 0 : 1));
    if (rb._useGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::Link(Entry& e) {
    Collider& c = *e.collider;
    e.transform = c.transform();
    e.transform->MarkWatched();
    e.parent = e.transform->parent();
    e.gameObject = c.gameObject();
    e.version = e.transform->version();
    e.scale = e.transform->lossyScale();
    e.shape.reset(c.CreateShape(Abs(e.scale)));
    Rigidbody* rb = FindRigidbody(c);
    e.rigidbody = rb ? rb->id() : ObjectId{};
    e.kind = !rb ? Kind::Static : IsBodyCollider(c, *rb) ? Kind::Body : Kind::Follower;
    if (!e.shape) return;
    Touch(e);

    btTransform pose = PoseOf(e);
    int trigger = c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (e.kind == Kind::Body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get());
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | trigger);
        ApplyBodySettings(*body, *rb, *e.shape);
        if (!rb->_isKinematic) {
            body->setLinearVelocity(ToBt(rb->_velocity));
            body->setAngularVelocity(ToBt(rb->_angularVelocity));
        }
        body->setUserPointer(&c);
        body->setUserIndex(e.gameObject->layer());
        body->setUserIndex2(static_cast<int>(rb->id().index));
        _world->addRigidBody(body.get(), AllGroups, AllGroups);
        if (!rb->_useGravity) body->setGravity(btVector3(0, 0, 0));
        rb->_bodyCollider = &c;
        e.object = std::move(body);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    object->setUserPointer(&c);
    object->setUserIndex(e.gameObject->layer());
    if (e.kind == Kind::Static) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | trigger);
        object->setUserIndex2(0);
        _world->addCollisionObject(object.get(), AllGroups, AllGroups);
        object->forceActivationState(ISLAND_SLEEPING);
        _staticsSinceOptimize++;
    } else {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | trigger);
        object->setUserIndex2(static_cast<int>(rb->id().index));
        _world->addCollisionObject(object.get(), AllGroups, AllGroups);
        object->forceActivationState(DISABLE_DEACTIVATION);
    }
    e.object = std::move(object);
}

void PhysicsWorld::Unlink(Entry& e) {
    if (e.object) {
        Touch(e);
        if (auto* body = btRigidBody::upcast(e.object.get())) {
            if (auto* rb = static_cast<Rigidbody*>(Object::Find(e.rigidbody));
                rb && rb->_bodyCollider.id() == e.collider->id()) {
                if (!body->isStaticOrKinematicObject()) {
                    rb->_velocity = FromBt(body->getLinearVelocity());
                    rb->_angularVelocity = FromBt(body->getAngularVelocity());
                }
                rb->_bodyCollider = nullptr;
            }
            _world->removeRigidBody(body);
        } else {
            _world->removeCollisionObject(e.object.get());
        }
        _movedStatics.erase(std::remove(_movedStatics.begin(), _movedStatics.end(), e.object.get()),
                            _movedStatics.end());
    }
    e.object.reset();
    e.shape.reset();
}

void PhysicsWorld::Relink(Collider& c) {
    if (c._slot < 0) return;
    Entry& e = _entries[static_cast<size_t>(c._slot)];
    Unlink(e);
    Link(e);
}

void PhysicsWorld::RelinkObject(GameObject& go) {
    // Unlink all first so that the body goes to the first collider in component order.
    std::vector<Collider*> colliders;
    for (const auto& comp : go.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_slot >= 0) colliders.push_back(c);
    for (Collider* c : colliders)
        Unlink(_entries[static_cast<size_t>(c->_slot)]);
    for (Collider* c : colliders)
        Link(_entries[static_cast<size_t>(c->_slot)]);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._slot >= 0) return;
    world();
    c._slot = static_cast<int>(_entries.size());
    _entries.emplace_back();
    _entries.back().collider = &c;
    Rigidbody* rb = FindRigidbody(c);
    if (rb && rb->gameObject() == c.gameObject())
        RelinkObject(*c.gameObject()); // this collider may take over the body
    else
        Link(_entries.back());
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliverExits) {
    if (c._slot < 0) return;
    size_t slot = static_cast<size_t>(c._slot);
    bool wasBody = _entries[slot].kind == Kind::Body && _entries[slot].object;
    Unlink(_entries[slot]);
    if (slot + 1 != _entries.size()) {
        _entries[slot] = std::move(_entries.back());
        _entries[slot].collider->_slot = static_cast<int>(slot);
    }
    _entries.pop_back();
    c._slot = -1;
    // Another collider of the object may carry the body now.
    if (wasBody && c.gameObject()->activeInHierarchy())
        if (Rigidbody* rb = FindRigidbody(c); rb && rb->gameObject() == c.gameObject())
            RelinkObject(*c.gameObject());

    // Take the pairs out before anyone hears of them: handlers may remove more colliders.
    std::vector<Pair> gone;
    ObjectId self = c.id();
    auto keep = std::stable_partition(_overlaps.begin(), _overlaps.end(),
                                      [&](const Pair& p) { return !(p.a == self || p.b == self); });
    gone.assign(keep, _overlaps.end());
    _overlaps.erase(keep, _overlaps.end());
    if (!deliverExits) return;
    for (const Pair& p : gone) {
        auto* other = static_cast<Collider*>(Object::Find(p.a == self ? p.b : p.a));
        if (other) Deliver(false, *other, c);
    }
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c._slot < 0) return;
    Relink(c);
}

void PhysicsWorld::SetTrigger(Collider& c) {
    if (c._slot < 0) return;
    btCollisionObject* object = _entries[static_cast<size_t>(c._slot)].object.get();
    if (!object) return;
    Touch(_entries[static_cast<size_t>(c._slot)]); // queries skip triggers unless asked
    const int before = object->getCollisionFlags();
    const int flags = before & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags | (c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    if (object->getCollisionFlags() == before) return;
    // The pair filter looks at the trigger flag when a pair forms: re-insert so this object's pairs form
    // again.
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        const btVector3 gravity = body->getGravity();
        _world->removeRigidBody(body);
        _world->addRigidBody(body, AllGroups, AllGroups);
        body->setGravity(gravity);
    } else {
        _world->removeCollisionObject(object);
        _world->addCollisionObject(object, AllGroups, AllGroups);
    }
}

bool PhysicsWorld::ColliderAabb(const Collider& c, Vector3& min, Vector3& max) const {
    if (c._slot < 0) return false;
    const Entry& e = _entries[static_cast<size_t>(c._slot)];
    if (!e.shape) return false;
    btVector3 lo, hi;
    btTransform pose = PoseOf(e);
    if (auto* hull = dynamic_cast<const btConvexHullShape*>(e.shape.get());
        hull && hull->getNumPoints() > 0) {
        // A hull's own box counts its margin twice; the corners give the tight one.
        lo = hi = pose * hull->getScaledPoint(0);
        for (int i = 1; i < hull->getNumPoints(); ++i) {
            btVector3 p = pose * hull->getScaledPoint(i);
            lo.setMin(p);
            hi.setMax(p);
        }
        btVector3 margin(hull->getMargin(), hull->getMargin(), hull->getMargin());
        lo -= margin;
        hi += margin;
    } else {
        e.shape->getAabb(pose, lo, hi);
    }
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

PhysicsWorld::Kind PhysicsWorld::KindOf(const Collider& c) const {
    return c._slot < 0 ? Kind::Static : _entries[static_cast<size_t>(c._slot)].kind;
}

// ---- rigidbodies ----

void PhysicsWorld::AttachRigidbody(Rigidbody& rb) {
    if (!_world) return; // no collider has joined yet
    // Component order decides which collider of the object carries the body, so relinking one at a time
    // in that order is enough.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>())
        if (c->_slot >= 0) Relink(*c);
}

void PhysicsWorld::DetachRigidbody(Rigidbody& rb) {
    if (!_world) return;
    ObjectId id = rb.id();
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].rigidbody == id) {
            Unlink(_entries[i]);
            Link(_entries[i]);
        }
    rb._bodyCollider = nullptr;
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) const {
    Collider* c = rb._bodyCollider.Get();
    if (!c || c->_slot < 0) return nullptr;
    return btRigidBody::upcast(_entries[static_cast<size_t>(c->_slot)].object.get());
}

void PhysicsWorld::ConfigureBody(Rigidbody& rb) {
    btRigidBody* body = BodyOf(rb);
    if (!body) return;
    Entry& e = _entries[static_cast<size_t>(rb._bodyCollider->_slot)];
    if (!body->isStaticOrKinematicObject() && !rb._isKinematic) {
        rb._velocity = FromBt(body->getLinearVelocity());
        rb._angularVelocity = FromBt(body->getAngularVelocity());
    }
    // Re-inserting puts the body on the world's right lists; its pairs come back in the next step.
    _world->removeRigidBody(body);
    Touch(e);
    ApplyBodySettings(*body, rb, *e.shape);
    btTransform pose = PoseOf(e);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setUserIndex3(g_detection);
    e.version = e.transform->version();
    if (!rb._isKinematic) {
        body->setLinearVelocity(ToBt(rb._velocity));
        body->setAngularVelocity(ToBt(rb._angularVelocity));
    }
    _world->addRigidBody(body, AllGroups, AllGroups);
    if (!rb._useGravity) body->setGravity(btVector3(0, 0, 0));
}

// ---- ropes ----

void PhysicsWorld::AddRope(Rope& rope) {
    if (std::find(_liveRopes.begin(), _liveRopes.end(), &rope) == _liveRopes.end())
        _liveRopes.push_back(&rope);
}
void PhysicsWorld::RemoveRope(Rope& rope) {
    _liveRopes.erase(std::remove(_liveRopes.begin(), _liveRopes.end(), &rope), _liveRopes.end());
}
void PhysicsWorld::TrackRope(Rope& rope) {
    if (std::find(_ropes.begin(), _ropes.end(), &rope) == _ropes.end()) _ropes.push_back(&rope);
}
void PhysicsWorld::ForgetRope(Rope& rope) {
    RemoveRope(rope);
    _ropes.erase(std::remove(_ropes.begin(), _ropes.end(), &rope), _ropes.end());
}

// ---- the step ----

void PhysicsWorld::PushEntry(Entry& e) {
    e.version = e.transform->version();
    if (e.transform->parent() != e.parent) {
        // Re-parented: it may have joined or left a body.
        Rigidbody* rb = FindRigidbody(*e.collider);
        if ((rb ? rb->id() : ObjectId{}) != e.rigidbody) {
            if (rb && rb->gameObject() == e.gameObject)
                RelinkObject(*e.gameObject);
            else {
                Unlink(e);
                Link(e);
            }
            return;
        }
        e.parent = e.transform->parent();
    }
    Vector3 scale = e.transform->lossyScale();
    if (scale != e.scale) {
        Unlink(e);
        Link(e);
        return;
    }
    if (!e.object) return;
    Touch(e);
    btTransform pose = PoseOf(e);
    e.object->setWorldTransform(pose);
    e.object->setUserIndex3(g_detection);
    e.object->setUserIndex(e.gameObject->layer());
    if (e.kind == Kind::Static) {
        _movedStatics.push_back(e.object.get());
    } else if (e.kind == Kind::Body && !e.object->isStaticOrKinematicObject()) {
        // A dynamic body moved by hand is teleported and keeps its velocity.
        e.object->setInterpolationWorldTransform(pose);
        e.object->activate(true);
    }
    _world->updateSingleAabb(e.object.get());
}

void PhysicsWorld::SyncTransforms() {
    if (!_world) return;
    // Every collider's Transform is watched, and an entry is in step with its Transform whenever it is
    // (re)linked or pushed: with no watched change since the last pass, no entry is behind.
    const uint64_t changes = Transform::WatchedChanges();
    if (changes == _syncedChanges) return;
    _syncedChanges = changes;
    // PushEntry may relink, which never changes the table's length or order.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.transform->version() != e.version) PushEntry(e);
    }
}

void PhysicsWorld::Touch(const Entry& e) {
    if (e.object) ++_layerVersions[static_cast<size_t>(e.object->getUserIndex() & 31)];
    ++_layerVersions[static_cast<size_t>(e.gameObject->layer() & 31)];
}

uint64_t PhysicsWorld::QueryVersion(int layerMask) const {
    uint64_t version = _worldVersion + GameObject::LayerChanges();
    for (size_t layer = 0; layer < _layerVersions.size(); ++layer)
        if ((static_cast<unsigned>(layerMask) >> layer) & 1u) version += _layerVersions[layer];
    return version;
}

void PhysicsWorld::OnPhysics(float deltaTime) {
    if (!_world || deltaTime <= 0.0f) return;
    const double step = Time::FixedDeltaTime();
    _accumulator += deltaTime;
    int steps = 0;
    // A millionth of a step of slack keeps float frame times (1/60 s against 0.02 s) from losing a step.
    while (_accumulator >= step * (1.0 - 1e-6) && steps < MaxSubstepsPerFrame) {
        _accumulator = std::max(0.0, _accumulator - step);
        ++steps;
        Substep(static_cast<float>(step));
        if (!_world) return; // a handler reset the engine
    }
    if (_accumulator >= step) _accumulator = 0.0; // too far behind: drop the backlog
}

void PhysicsWorld::Substep(float step) {
    SyncTransforms();
    if (_staticsSinceOptimize >= StaticsPerOptimize) {
        RebalanceBroadphase(*static_cast<btDbvtBroadphase*>(_broadphase.get()));
        _staticsSinceOptimize = 0;
    }
    for (size_t i = 0; i < _liveRopes.size(); ++i)
        _liveRopes[i]->BeforeStep();
    // A moved static is awake for this step, so that sleeping bodies it now touches are tested again.
    for (btCollisionObject* o : _movedStatics)
        o->forceActivationState(ACTIVE_TAG);
    _world->stepSimulation(step, 0, step);
    g_detection = g_detection == std::numeric_limits<int>::max() ? 0 : g_detection + 1;
    for (btCollisionObject* o : _movedStatics)
        o->forceActivationState(ISLAND_SLEEPING);
    _movedStatics.clear();
    WriteBack();
    UpdateTriggers();
}

void PhysicsWorld::WriteBack() {
    // The world's list of moving bodies is short next to the collider table (course triggers are static).
    const auto& bodies = _world->getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        auto* c = static_cast<Collider*>(body->getUserPointer());
        if (!c || c->_slot < 0) continue;
        Entry& e = _entries[static_cast<size_t>(c->_slot)];
        const btTransform& pose = body->getWorldTransform();
        Quaternion rotation = glm::normalize(FromBt(pose.getRotation()));
        Vector3 position = FromBt(pose.getOrigin()) - rotation * (c->shapeCenter() * e.scale);
        e.transform->SetPositionAndRotation(position, rotation);
        e.version = e.transform->version();
        Touch(e);
    }
}

void PhysicsWorld::UpdateTriggers() {
    _current.clear();
    btDispatcher* dispatcher = _world->getDispatcher();
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        if (a->isStaticObject() && b->isStaticObject()) continue; // neither side has a Rigidbody
        auto* ca = static_cast<Collider*>(a->getUserPointer());
        auto* cb = static_cast<Collider*>(b->getUserPointer());
        if (!ca || !cb || !Touching(*m)) continue;
        Pair p{ca->id(), cb->id()};
        if (p.b.Key() < p.a.Key()) std::swap(p.a, p.b);
        _current.push_back(p);
    }
    std::sort(_current.begin(), _current.end());
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());

    _exits.clear();
    _enters.clear();
    std::set_difference(_overlaps.begin(), _overlaps.end(), _current.begin(), _current.end(),
                        std::back_inserter(_exits));
    std::set_difference(_current.begin(), _current.end(), _overlaps.begin(), _overlaps.end(),
                        std::back_inserter(_enters));
    if (_exits.empty() && _enters.empty()) return;

    // Handlers run from here on and may change anything, _overlaps included: look every pair up again.
    std::vector<Pair> exits = _exits, enters = _enters;
    for (const Pair& p : exits) {
        auto it = std::lower_bound(_overlaps.begin(), _overlaps.end(), p);
        if (it == _overlaps.end() || !(*it == p)) continue; // already reported by a removal
        _overlaps.erase(it);
        DeliverPair(false, p);
    }
    for (const Pair& p : enters) {
        auto* a = static_cast<Collider*>(Object::Find(p.a));
        auto* b = static_cast<Collider*>(Object::Find(p.b));
        if (!a || !b || a->_slot < 0 || b->_slot < 0) continue; // left the world since the step
        auto it = std::lower_bound(_overlaps.begin(), _overlaps.end(), p);
        if (it != _overlaps.end() && *it == p) continue;
        _overlaps.insert(it, p);
        DeliverPair(true, p);
    }
}

void PhysicsWorld::DeliverPair(bool enter, const Pair& p) {
    auto* a = static_cast<Collider*>(Object::Find(p.a));
    auto* b = static_cast<Collider*>(Object::Find(p.b));
    if (!a || !b) return;
    Deliver(enter, *a, *b);
    // a's handlers may have switched either side off; an enter whose pair is gone by now goes no further.
    if (enter && !std::binary_search(_overlaps.begin(), _overlaps.end(), p)) return;
    if ((b = static_cast<Collider*>(Object::Find(p.b))) && (a = static_cast<Collider*>(Object::Find(p.a))))
        Deliver(enter, *b, *a);
}

void PhysicsWorld::Deliver(bool enter, Collider& hearer, Collider& other) {
    GameObject* go = hearer.gameObject();
    auto live = [](GameObject* g) { return g->activeInHierarchy() && g->scene() && g->scene()->isLive(); };
    if (!live(go)) return;
    ObjectId rbId = hearer._slot >= 0 ? _entries[static_cast<size_t>(hearer._slot)].rigidbody : ObjectId{};
    if (enter)
        go->SendTriggerEnter(other);
    else
        go->SendTriggerExit(other);
    if (auto* rb = static_cast<Rigidbody*>(Object::Find(rbId));
        rb && rb->gameObject() != go && live(rb->gameObject())) {
        if (enter)
            rb->gameObject()->SendTriggerEnter(other);
        else
            rb->gameObject()->SendTriggerExit(other);
    }
}

} // namespace detail

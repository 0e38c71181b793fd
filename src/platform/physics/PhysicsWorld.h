#pragma once
// Internal: the one Bullet world behind colliders, rigidbodies and ropes, and the frame system that
// steps it. Game code talks to Physics, Collider, Rigidbody and the rope components instead; only the
// .cpp files of platform/physics include this header.
//
// Every enabled collider on an active object owns one Bullet collision object, of one of three kinds:
//   Static   no Rigidbody on its object or above it: a sleeping static object that follows its
//            Transform when that moves;
//   Body     the first enabled collider on a Rigidbody's own object: the btRigidBody itself (kinematic or
//            dynamic);
//   Follower any other collider under a Rigidbody (on its object or a child): a kinematic object that
//            follows its Transform and counts as part of that body.
// Static objects never pair with each other, and the parts of one body never pair with each other.
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

class Collider;
class GameObject;
class Rigidbody;
class Rope;
class Transform;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

class PhysicsWorld final : public FrameSystem {
public:
    enum class Kind : uint8_t { Static, Body, Follower };

    // The instance; registers itself with the engine on first use.
    static PhysicsWorld& Instance();

    bool hasWorld() const { return _world != nullptr; }
    // Creates the Bullet world on first use.
    btSoftRigidDynamicsWorld& world();
    btSoftBodyWorldInfo& softWorldInfo() { return world().getWorldInfo(); }

    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // Collider lifecycle. Remove delivers trigger exits to the colliders it was overlapping.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool deliverExits);
    // The collider's shape or settings changed: rebuilt in place; its overlaps carry over.
    void RebuildCollider(Collider& collider);
    void SetTrigger(Collider& collider);
    // World-space box around the collider's shape at its Transform's current pose.
    bool ColliderAabb(const Collider& collider, Vector3& min, Vector3& max) const;

    // Rigidbody lifecycle and settings.
    void AttachRigidbody(Rigidbody& rigidbody);
    void DetachRigidbody(Rigidbody& rigidbody);
    void ConfigureBody(Rigidbody& rigidbody);
    btRigidBody* BodyOf(const Rigidbody& rigidbody) const;
    Kind KindOf(const Collider& collider) const;

    // Ropes that simulate (in the world); they get a call before every fixed step.
    void AddRope(Rope& rope);
    void RemoveRope(Rope& rope);
    // Ropes that own a soft body; the world drops those bodies when it is destroyed.
    void TrackRope(Rope& rope);
    void ForgetRope(Rope& rope);

    // Pushes the pose of every collider whose Transform changed since the last push. Costs nothing when
    // no collider's Transform has changed since the last call.
    void SyncTransforms();

    // Grows whenever a query against the layers in layerMask may find something else: a collider on one
    // of them came, went, moved or changed, or any object changed its layer. Read after SyncTransforms.
    uint64_t QueryVersion(int layerMask) const;

    void OnPhysics(float deltaTime) override;
    void OnReset() override;

    // Collision filter used for every object we add: all layers meet all layers.
    static constexpr int AllGroups = -1;

private:
    struct Entry {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        Transform* parent = nullptr;
        GameObject* gameObject = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        ObjectId rigidbody;
        Vector3 scale{1.0f};
        uint64_t version = 0;
        Kind kind = Kind::Static;
    };
    struct Pair {
        ObjectId a, b; // a.Key() < b.Key()
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.a.Key() != y.a.Key() ? x.a.Key() < y.a.Key() : x.b.Key() < y.b.Key();
        }
        friend bool operator==(const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }
    };

    PhysicsWorld() = default;
    void CreateWorld();
    void DestroyWorld();

    void Link(Entry& entry);
    void Unlink(Entry& entry);
    void Relink(Collider& collider);
    void RelinkObject(GameObject& gameObject);
    btTransform PoseOf(const Entry& entry) const;
    static Rigidbody* FindRigidbody(const Collider& collider);
    static bool IsBodyCollider(const Collider& collider, const Rigidbody& rigidbody);
    void ApplyBodySettings(btRigidBody& body, const Rigidbody& rigidbody, const btCollisionShape& shape);
    void PushEntry(Entry& entry);
    // Counts a change of what queries see on the entry's layer (as it was last pushed and as it is now).
    void Touch(const Entry& entry);

    void Substep(float step);
    void WriteBack();
    void UpdateTriggers();
    void Deliver(bool enter, Collider& hearer, Collider& other);
    void DeliverPair(bool enter, const Pair& pair);

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btSoftRigidDynamicsWorld> _world;

    std::vector<Entry> _entries;
    std::vector<Pair> _overlaps; // pairs whose enter was delivered, sorted
    std::vector<Pair> _current, _enters, _exits;
    std::vector<btCollisionObject*> _movedStatics;
    std::vector<Rope*> _liveRopes;
    std::vector<Rope*> _ropes;
    double _accumulator = 0.0;
    int _staticsSinceOptimize = 0;
    // Transform::WatchedChanges() when the last full pass of SyncTransforms began.
    uint64_t _syncedChanges = ~uint64_t{0};
    std::array<uint64_t, 32> _layerVersions{};
    uint64_t _worldVersion = 0; // grows when the world is made or dropped
};

} // namespace detail

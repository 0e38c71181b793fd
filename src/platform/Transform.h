#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and its place in the hierarchy.
// World values are derived from the parent chain and cached until something above changes.
#include "platform/Component.h"
#include "platform/Math.h"

#include <string_view>
#include <vector>

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& value);
    void SetLocalRotation(const Quaternion& value);
    void SetLocalScale(const Vector3& value);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    // Product of the scales up the chain (exact without rotated, non-uniformly scaled parents).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& value);
    void SetRotation(const Quaternion& value);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const; // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const; // rotation and scale

    // Moves by a vector in world space (worldSpace) or in this transform's own axes.
    void Translate(const Vector3& delta, bool worldSpace = false);
    // Turns by Euler degrees about the world axes (worldSpace) or the local ones.
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);

    Transform* parent() const { return _parent; }
    Transform* root();
    // Re-parents. With worldPositionStays the world pose is kept, otherwise the local values are.
    // A parent in another scene moves the object (and its children) into that scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // The direct child with this name, or a path like "Body/Tip"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Set whenever the world pose changes (also through a parent); cleared by whoever watches it.
    bool hasChanged = true;
    // Grows on every change of the world pose; lets watchers (physics) skip unchanged transforms.
    uint64_t version() const { return _version; }
    // A watcher (the physics world) marks the transforms it follows; the mark stays for the transform's
    // life. WatchedChanges() grows whenever the world pose of any marked transform changes, so a watcher
    // that finds it unchanged knows that none of its transforms moved.
    void MarkWatched() { _watched = true; }
    static uint64_t WatchedChanges() { return s_watchedChanges; }

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    void MarkDirty();
    void UpdateWorld() const;
    // False, with an error, when value holds a NaN or an infinity.
    template <class V> bool Accepts(const char* setter, const V& value) const;
    // False, with an error, when the local value solved for a world one is not finite.
    template <class V> bool Solvable(const char* setter, const V& world, const V& local) const;
    bool LocalPositionFor(const char* setter, const Vector3& world, Vector3& local) const;
    bool LocalRotationFor(const char* setter, const Quaternion& world, Quaternion& local) const;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 0;
    bool _watched = false;
    static inline uint64_t s_watchedChanges = 0;

    mutable bool _dirty = true;
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

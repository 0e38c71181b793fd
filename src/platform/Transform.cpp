/*
 * Keeps a tree of local poses and works out world poses from it on demand. Setters check their
 * input, store local values and call MarkDirty, which flags the whole subtree; world getters go
 * through UpdateWorld, which rebuilds the cached matrix and rotation from the topmost stale
 * ancestor down. World setters first convert their target into the parent's space, so the local
 * values stay the one source for the caches. Re-parenting moves the object between a parent's
 * child list and its scene's root list, then marks the subtree stale.
 */
#include "platform/Transform.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace {
// Where item stands in list (end() if absent), looked for from both ends at once: a child that moves is
// most often the first or the last one (a piece taken from the bottom of a pile, a copy just appended).
template <class List, class Item> auto FindFromBothEnds(List& list, const Item* item) {
    auto lo = list.begin(), hi = list.end();
    while (lo != hi) {
        if (*lo == item) return lo;
        if (*--hi == item) return hi;
        ++lo;
    }
    return list.end();
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
std::string Text(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
// Printed in the order w, x, y, z, so the identity rotation starts with the 1.
std::string Text(const Quaternion& q) {
    return "(" + std::to_string(q.w) + ", " + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " +
           std::to_string(q.z) + ")";
}
} // namespace

template <class V> bool Transform::Accepts(const char* setter, const V& value) const {
    if (IsFinite(value)) return true;
    // A NaN or an infinity would spread to every child's world pose and into physics: keep the old value.
    Debug::LogError(std::string(setter) + ": '" + name() + "' was given " + Text(value) +
                    "; a pose needs finite numbers, so the old value is kept");
    return false;
}

// Needs a parent, because the message reads its name. Inverting the matrix of a parent scaled to
// zero divides by a zero determinant, and the result shows up here as a NaN or an infinity.
template <class V> bool Transform::Solvable(const char* setter, const V& world, const V& local) const {
    if (IsFinite(local)) return true;
    Debug::LogError(std::string(setter) + ": '" + name() + "' cannot reach " + Text(world) + " under '" +
                    _parent->name() + "' (a parent scaled to zero); the old value is kept");
    return false;
}

// Takes over only the local pose. The copy has no parent, children or watched mark, and it starts
// dirty, so its first world read builds a cache of its own.
Transform::Transform(const Transform& other)
    : Component(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform::~Transform() = default;

void Transform::MarkDirty() {
    _dirty = true;
    hasChanged = true;
    _version++;
    if (_watched) ++s_watchedChanges;
    // Goes on through children that are already dirty: their version must grow for this change
    // too, or a watcher that compared it since the last one would miss the move.
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::UpdateWorld() const {
    // A clean transform has clean ancestors, since MarkDirty reaches every descendant and the code
    // below refreshes the parent first. That is why this flag alone decides, without a look up the
    // chain.
    if (!_dirty) return;
    // Read from right to left: scale, then turn, then move. With scale 2, no turn and position (1,
    // 0, 0), the local point (1, 0, 0) lands on (3, 0, 0).
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    if (_parent) {
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Rotation is carried down the chain separately, because it cannot be read cleanly from a
        // matrix that also holds scale. Normalizing stops rounding errors from growing with depth.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

Vector3 Transform::localEulerAngles() const {
    return Mathf::EulerAngles(_localRotation);
}

void Transform::SetLocalPosition(const Vector3& value) {
    if (!Accepts("SetLocalPosition", value)) return;
    _localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    if (!Accepts("SetLocalRotation", value)) return;
    // Only a unit quaternion gives a pure rotation matrix; (2, 0, 0, 0) is stored as (1, 0, 0, 0).
    _localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    if (!Accepts("SetLocalScale", value)) return;
    _localScale = value;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    // The degrees are checked before the conversion so that the error names this setter and shows
    // the caller's own numbers.
    if (Accepts("SetLocalEulerAngles", degrees)) SetLocalRotation(Mathf::Euler(degrees));
}

Vector3 Transform::position() const {
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(_localToWorld[3]);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vector3 Transform::eulerAngles() const {
    return Mathf::EulerAngles(rotation());
}

// Not cached: each call walks up to the root.
Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s *= p->_localScale;
    return s;
}

// Fills local before the last check, so a caller must discard it when this returns false. Under an
// unrotated parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) becomes (2, 0, 0).
bool Transform::LocalPositionFor(const char* setter, const Vector3& world, Vector3& local) const {
    if (!Accepts(setter, world)) return false;
    local = _parent ? _parent->InverseTransformPoint(world) : world;
    return !_parent || Solvable(setter, world, local);
}

bool Transform::LocalRotationFor(const char* setter, const Quaternion& world, Quaternion& local) const {
    if (!Accepts(setter, world)) return false;
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    local = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * world : world);
    return !_parent || Solvable(setter, world, local);
}

void Transform::SetPosition(const Vector3& value) {
    Vector3 local;
    if (!LocalPositionFor("SetPosition", value, local)) return;
    _localPosition = local;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& value) {
    Quaternion local;
    if (!LocalRotationFor("SetRotation", value, local)) return;
    _localRotation = local;
    MarkDirty();
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    if (Accepts("SetEulerAngles", degrees)) SetRotation(Mathf::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Both or neither.
    Vector3 localPosition;
    Quaternion localRotation;
    if (!LocalPositionFor("SetPositionAndRotation", position, localPosition) ||
        !LocalRotationFor("SetPositionAndRotation", rotation, localRotation))
        return;
    // Nothing is stored until both conversions have succeeded, and a single MarkDirty makes the
    // version grow once for the combined move.
    _localPosition = localPosition;
    _localRotation = localRotation;
    MarkDirty();
}

Vector3 Transform::forward() const {
    return rotation() * Vec3::forward;
}
Vector3 Transform::right() const {
    return rotation() * Vec3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vec3::up;
}
void Transform::SetForward(const Vector3& direction) {
    if (Accepts("SetForward", direction)) SetRotation(Mathf::LookRotation(direction));
}

// The reference points at the cache, which a later read overwrites after a change. Copy the matrix
// to keep an older pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

// Inverted anew on every call. With a zero scale in the chain there is no inverse, so callers that
// store the result test it for finite numbers.
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    // A fourth component of 0 leaves the translation out; TransformPoint passes 1 to include it.
    return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (!Accepts("Translate", delta)) return;
    // A local delta is turned but not scaled: a delta of length 1 moves the object one world unit
    // even at scale 5.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    if (!Accepts("Rotate", eulerDegrees)) return;
    // A turn multiplied on the left applies after the present rotation, about world axes; on the
    // right it applies before it, about the object's own axes.
    Quaternion turn = Mathf::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(turn * rotation());
    else
        SetLocalRotation(_localRotation * turn);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    if (!Accepts("RotateAround", point) || !Accepts("RotateAround", axis) ||
        !Accepts("RotateAround", Vector3(degrees)))
        return;
    Quaternion turn = Mathf::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: from (3, 0, 0), half a turn about the y
    // axis through (1, 0, 0) changes the offset from (2, 0, 0) to (-2, 0, 0) and ends at (-1, 0,
    // 0). Both arguments are worked out from the old pose before either value changes.
    SetPositionAndRotation(point + turn * (position() - point), turn * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    if (!Accepts("LookAt", worldPoint) || !Accepts("LookAt", worldUp)) return;
    Vector3 direction = worldPoint - position();
    // A target at almost the same place gives no usable direction, so the rotation is left as it
    // is.
    if (glm::length(direction) > 1e-6f) SetRotation(Mathf::LookRotation(direction, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse an object as its own parent. A null ancestor gives false.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    GameObject* go = gameObject();
    // An object on its way out is taken apart with its subtree at the end of the destroy: a child moved
    // in would be left under a freed parent, one moved out would be freed inside another list.
    if (go->_destroyPending) {
        Debug::LogError("SetParent: '" + name() + "'" +
                        (_parent ? " (under '" + _parent->name() + "')" : "") +
                        " is being destroyed; its parent does not change");
        return;
    }
    if (newParent && newParent->gameObject()->_destroyPending) {
        Debug::LogError("SetParent: '" + name() + "' cannot move under '" + newParent->name() +
                        "', which is being destroyed");
        return;
    }
    // Must be read before the links change: afterwards the same getters would work with the new
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Scene* scene = go->scene();
    if (_parent) {
        auto& siblings = _parent->_children;
        if (auto it = FindFromBothEnds(siblings, this); it != siblings.end()) siblings.erase(it);
    } else if (scene) {
        auto& roots = scene->_roots;
        if (auto it = FindFromBothEnds(roots, go); it != roots.end()) roots.erase(it);
    }
    _parent = newParent;
    if (newParent) {
        newParent->_children.push_back(this);
    } else if (scene) {
        scene->_roots.push_back(go);
    }
    if (newParent && newParent->gameObject()->scene() != scene)
        go->MoveToScene(*newParent->gameObject()->scene());

    if (worldPositionStays) {
        if (_parent) {
            Vector3 localPosition = _parent->InverseTransformPoint(worldPos);
            Quaternion localRotation = glm::normalize(glm::inverse(_parent->rotation()) * worldRot);
            // World scale divided by the parent's gives the local one: 6 under a parent of 2
            // becomes 3. Rotation is ignored here, so a turned parent with uneven scale can still
            // skew the shape.
            Vector3 ps = _parent->lossyScale();
            auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
            Vector3 localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                  safeDiv(worldScale.z, ps.z)};
            // The three values are taken together or not at all. If they are refused, the new
            // parent stays and only the world pose is lost.
            if (IsFinite(localPosition) && IsFinite(localRotation) && IsFinite(localScale)) {
                _localPosition = localPosition;
                _localRotation = localRotation;
                _localScale = localScale;
            } else {
                Debug::LogWarning("SetParent: '" + name() + "' cannot keep its world pose under '" +
                                  _parent->name() + "' (a parent scaled to zero); its local values are kept");
            }
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values did not change, because the cached world pose of the whole
    // subtree was built from the old parent.
    MarkDirty();
    go->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[index];
}

// For "Body/Tip" the first round looks for "Body", drops five characters and searches that child
// for "Tip". Among children of the same name only the first is followed, without backtracking. A
// trailing slash is ignored, and an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->_children)
            if (child->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    const Scene* scene = gameObject()->scene();
    // A root outside any scene is in no list, so it reports 0.
    if (!scene) return 0;
    auto it = std::find(scene->_roots.begin(), scene->_roots.end(), gameObject());
    return static_cast<int>(it - scene->_roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& list, auto* item) {
        auto it = FindFromBothEnds(list, item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so the index means the final place: moving A to 2 in A, B, C
        // leaves B, C and inserts at the end. A 9 does the same, and -1 puts it first.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (_parent)
        move(_parent->_children, this);
    else if (Scene* scene = gameObject()->scene())
        move(scene->_roots, gameObject());
}

void Transform::SetAsLastSibling() {
    // Larger than any real list, so the clamp turns it into the end.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases from _children while the loop runs. A child being destroyed
    // is refused there and stays.
    std::vector<Transform*> kids = _children;
    for (Transform* child : kids)
        child->SetParent(nullptr, true);
}

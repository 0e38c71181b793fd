#pragma once
// A rope of elementCount elements (elementCount + 1 nodes) between two ends, over a Bullet soft body.
// Each end is the given point in this object's local space, or the world position of an attached
// Transform. Pinned ends hold still at their end points (following them while the rope simulates);
// free ends hang. The rope is built when it wakes (and again by Rebuild); it simulates only while its
// RopeSolver does, and otherwise hangs frozen, moving rigidly with its object. Ropes collide with nothing.
//
// Elements can be torn: the torn element becomes two loose ends meeting where it was torn, each keeping
// its share of the element's length, and the rope may fall apart into strands. Loose ends cannot be torn
// again.
#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>
#include <utility>
#include <vector>

class RopeSolver;
class Transform;
namespace detail {
class PhysicsWorld;
struct RopeBody;
} // namespace detail

class Rope final : public Behaviour {
public:
    Rope();
    // Copies the settings; the copy builds its own rope, untorn, when it wakes.
    Rope(const Rope& other);
    ~Rope() override;

    Vector3 startPoint() const { return _startPoint; }
    void SetStartPoint(const Vector3& local);
    Vector3 endPoint() const { return _endPoint; }
    void SetEndPoint(const Vector3& local);
    Transform* startAttachment() const;
    void SetStartAttachment(Transform* target);
    Transform* endAttachment() const;
    void SetEndAttachment(Transform* target);
    bool pinStart() const { return _pinStart; }
    bool pinEnd() const { return _pinEnd; }
    void SetPinned(bool start, bool end);
    // At least 1; changing it rebuilds a built rope.
    int elementCount() const { return _elementCount; }
    void SetElementCount(int count);
    // Mass of every free node (pinned nodes do not move); changing it rebuilds a built rope.
    float nodeMass() const { return _nodeMass; }
    void SetNodeMass(float mass);

    // Re-creates the rope straight between its ends, untorn.
    void Rebuild();
    bool built() const;
    bool simulating() const;
    // The solver of this rope's group, or nullptr.
    RopeSolver* solver() const;

    // Nodes in world space. Before any tear, node i lies i / elementCount of the way from start to end;
    // a tear appends two nodes.
    int nodeCount() const;
    Vector3 NodePosition(int node) const;
    float NodeMass(int node) const; // 0 for a pinned node
    std::vector<Vector3> positions() const;
    // Elements (links): the first and the second node of each. A tear keeps the torn element's index for
    // its first half and appends the second half.
    int linkCount() const;
    std::pair<int, int> LinkNodes(int link) const;
    // The connected pieces of the rope as polylines in world space, for drawing; one piece before any tear.
    std::vector<std::vector<Vector3>> Strands() const;

    // Tears one element at a fraction of its length from its first node (kept within 0.1 .. 0.9); false
    // for a loose end or a bad index. Call RebuildConstraints once after a batch of tears.
    bool Tear(int link, float at = 0.5f);
    void RebuildConstraints();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    friend class RopeSolver;

    Vector3 EndPosition(bool start) const;
    void Build();
    void DropBody();
    void Refresh();
    void FollowWhileFrozen() const;
    void Freeze();
    void BeforeStep();
    void ApplySolverSettings();

    Vector3 _startPoint{-1.0f, 0.0f, 0.0f};
    Vector3 _endPoint{1.0f, 0.0f, 0.0f};
    Ref<Transform> _startAttachment;
    Ref<Transform> _endAttachment;
    bool _pinStart = true;
    bool _pinEnd = true;
    int _elementCount = 10;
    float _nodeMass = 0.1f;

    Ref<RopeSolver> _solver;
    std::unique_ptr<detail::RopeBody> _body;
};

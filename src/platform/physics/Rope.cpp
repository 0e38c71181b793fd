/*
 * Builds a rope as a Bullet soft body and moves it between two states: simulating in the physics
 * world, or frozen relative to its object. OnEnable finds the solver, builds the body if needed
 * and calls Refresh, which switches state when the solver or the component's activity calls for
 * it. Freeze records node positions in local space, and readers call FollowWhileFrozen first so
 * that a moved object carries its nodes along. Tear edits nodes and links in place, and
 * RebuildConstraints must follow before the solver works with the new lengths.
 */
#include "platform/physics/Rope.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RopeSolver.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <algorithm>

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace detail {
// Everything that lives and dies with one build of the rope, so dropping it also forgets tears and
// the frozen shape.
struct RopeBody {
    std::unique_ptr<btSoftBody> body;
    bool inWorld = false;
    int startNode = -1, endNode = -1; // pinned end nodes, or -1
    std::vector<bool> looseEnds;      // per link: a half of a torn element
    // While frozen: node positions in the rope object's space, and the Transform version they match.
    mutable std::vector<Vector3> frozenLocal;
    mutable uint64_t frozenVersion = 0;
};
} // namespace detail

namespace {
// Links hold node pointers; the nodes lie in one contiguous array, so subtracting its start gives
// the index.
int NodeIndex(const btSoftBody& body, const btSoftBody::Node* node) {
    return static_cast<int>(node - &body.m_nodes[0]);
}
} // namespace

// Neither _solver nor _body is copied: the copy looks up its own solver and builds its own nodes
// in OnEnable.
Rope::Rope(const Rope& other)
    : Behaviour(other), _startPoint(other._startPoint), _endPoint(other._endPoint),
      _startAttachment(other._startAttachment), _endAttachment(other._endAttachment),
      _pinStart(other._pinStart), _pinEnd(other._pinEnd), _elementCount(other._elementCount),
      _nodeMass(other._nodeMass) {}

Rope::Rope() = default;

Rope::~Rope() {
    // Does nothing if OnDestroy has already dropped the body.
    DropBody();
}

RopeSolver* Rope::solver() const {
    return _solver.Get();
}
Transform* Rope::startAttachment() const {
    return _startAttachment.Get();
}
Transform* Rope::endAttachment() const {
    return _endAttachment.Get();
}

// Only stored. A pinned end reads it in BeforeStep, so it takes hold while the rope simulates; a
// free end stays where it is until Rebuild.
void Rope::SetStartPoint(const Vector3& local) {
    _startPoint = local;
}
void Rope::SetEndPoint(const Vector3& local) {
    _endPoint = local;
}
void Rope::SetStartAttachment(Transform* target) {
    _startAttachment = target;
}
void Rope::SetEndAttachment(Transform* target) {
    _endAttachment = target;
}

void Rope::SetPinned(bool start, bool end) {
    if (_pinStart == start && _pinEnd == end) return;
    _pinStart = start;
    _pinEnd = end;
    // Pinning is fixed at build time through node masses and indices, so a change needs a new
    // body, which also undoes tears.
    if (built()) Rebuild();
}

void Rope::SetElementCount(int count) {
    count = std::max(1, count);
    if (_elementCount == count) return;
    _elementCount = count;
    if (built()) Rebuild();
}

void Rope::SetNodeMass(float mass) {
    // Bullet holds a soft body node of mass 0 in place, so a free node needs a positive mass.
    mass = std::max(mass, 1e-6f);
    if (_nodeMass == mass) return;
    _nodeMass = mass;
    if (built()) Rebuild();
}

bool Rope::built() const {
    return _body && _body->body;
}
bool Rope::simulating() const {
    return built() && _body->inWorld;
}

// An attachment wins over the local point; without one the point is taken through this object's
// Transform.
Vector3 Rope::EndPosition(bool start) const {
    if (Transform* t = (start ? _startAttachment : _endAttachment).Get()) return t->position();
    return transform()->TransformPoint(start ? _startPoint : _endPoint);
}

void Rope::OnEnable() {
    // Set before Build, which reads damping and iterations from it.
    _solver = GetComponentInParent<RopeSolver>();
    // A rope enabled again keeps its old body, with its shape and tears.
    if (!built()) Build();
    if (RopeSolver* s = _solver.Get()) s->Join(*this);
    Refresh();
}

void Rope::OnDisable() {
    if (RopeSolver* s = _solver.Get()) s->Leave(*this);
    // Cleared before Refresh, which then finds no solver and freezes the rope.
    _solver = nullptr;
    Refresh();
}

void Rope::OnDestroy() {
    DropBody();
}

// The new body starts outside the world, so Refresh is what puts it back if the solver is
// simulating.
void Rope::Rebuild() {
    DropBody();
    Build();
    Refresh();
}

void Rope::Build() {
    PhysicsWorld& physics = PhysicsWorld::Instance();
    _body = std::make_unique<detail::RopeBody>();
    int fixeds = (_pinStart ? 1 : 0) | (_pinEnd ? 2 : 0);
    // CreateRope takes the number of nodes between the ends: 10 elements pass 9 and give 11 nodes,
    // so the last index equals _elementCount. Bits 1 and 2 of fixeds pin the first and the last
    // node.
    btSoftBody* body = btSoftBodyHelpers::CreateRope(physics.softWorldInfo(), ToBt(EndPosition(true)),
                                                     ToBt(EndPosition(false)), _elementCount - 1, fixeds);
    _body->body.reset(body);
    _body->startNode = _pinStart ? 0 : -1;
    _body->endNode = _pinEnd ? _elementCount : -1;
    // Pinned nodes are skipped because their mass of 0 is what holds them.
    for (int i = 0; i < body->m_nodes.size(); ++i)
        if (i != _body->startNode && i != _body->endNode) body->setMass(i, _nodeMass);
    body->m_materials[0]->m_kLST = 1.0f;
    body->setUserPointer(nullptr); // queries skip ropes
    ApplySolverSettings();
    // Link constants depend on node masses and material stiffness, so this comes after both are
    // set.
    body->updateLinkConstants();
    physics.TrackRope(*this);
    Freeze();
}

void Rope::DropBody() {
    if (!_body) return;
    PhysicsWorld& physics = PhysicsWorld::Instance();
    // The world keeps a raw pointer, so the body must leave before it is freed. hasWorld() comes
    // first because world() would create a world just to remove something from it.
    if (_body->inWorld && physics.hasWorld()) physics.world().removeSoftBody(_body->body.get());
    physics.ForgetRope(*this);
    _body.reset();
}

void Rope::ApplySolverSettings() {
    if (!built()) return;
    btSoftBody* body = _body->body.get();
    // Without a solver the body keeps the values it already has.
    if (RopeSolver* s = _solver.Get()) {
        body->m_cfg.kDP = s->damping();
        body->m_cfg.piterations = s->iterations();
    }
}

// Compares the wanted state with inWorld and acts only on a difference, so repeated calls do not
// add or remove the body twice.
void Rope::Refresh() {
    if (!built()) return;
    RopeSolver* s = _solver.Get();
    bool live = isActiveAndEnabled() && s && s->simulating();
    if (live == _body->inWorld) return;
    PhysicsWorld& physics = PhysicsWorld::Instance();
    btSoftBody* body = _body->body.get();
    if (live) {
        // Must run while inWorld is still false, since it returns at once for a rope in the world;
        // otherwise the rope would start from the pose its object had when it was last synced.
        FollowWhileFrozen();
        // Soft bodies collide with nothing: an empty mask keeps them out of every pair.
        physics.world().addSoftBody(body, PhysicsWorld::AllGroups, 0);
        physics.AddRope(*this);
    } else {
        physics.world().removeSoftBody(body);
        physics.RemoveRope(*this);
        Freeze();
    }
    _body->inWorld = live;
}

// Clears velocity and force and sets the previous position to the current one, so no old motion
// returns when the rope simulates again. Expects a built rope.
void Rope::Freeze() {
    btSoftBody* body = _body->body.get();
    const Transform* t = transform();
    _body->frozenLocal.resize(static_cast<size_t>(body->m_nodes.size()));
    for (int i = 0; i < body->m_nodes.size(); ++i) {
        btSoftBody::Node& n = body->m_nodes[i];
        n.m_v.setZero();
        n.m_f.setZero();
        n.m_q = n.m_x;
        _body->frozenLocal[static_cast<size_t>(i)] = t->InverseTransformPoint(FromBt(n.m_x));
    }
    _body->frozenVersion = t->version();
}

// A frozen rope keeps its shape relative to its object, so a template placed after it was built, or an
// object moved while frozen, carries its rope along.
void Rope::FollowWhileFrozen() const {
    if (!built() || _body->inWorld) return;
    const Transform* t = transform();
    // Equal versions mean the nodes already match the Transform, so repeated reads cost little.
    // Attachments are not consulted here; pinned ends return to them in BeforeStep.
    if (t->version() == _body->frozenVersion) return;
    btSoftBody* body = _body->body.get();
    for (int i = 0; i < body->m_nodes.size() && i < static_cast<int>(_body->frozenLocal.size()); ++i) {
        btSoftBody::Node& n = body->m_nodes[i];
        n.m_x = n.m_q = ToBt(t->TransformPoint(_body->frozenLocal[static_cast<size_t>(i)]));
    }
    body->updateBounds();
    _body->frozenVersion = t->version();
}

// Needs a built rope. Pinned nodes have no inverse mass, so the solver does not move them; their
// positions are written here, and zero velocity keeps the step from carrying them further.
void Rope::BeforeStep() {
    btSoftBody* body = _body->body.get();
    auto pin = [&](int node, bool start) {
        if (node < 0) return;
        btSoftBody::Node& n = body->m_nodes[node];
        n.m_x = ToBt(EndPosition(start));
        n.m_v.setZero();
    };
    pin(_body->startNode, true);
    pin(_body->endNode, false);
}

int Rope::nodeCount() const {
    return built() ? _body->body->m_nodes.size() : 0;
}

Vector3 Rope::NodePosition(int node) const {
    // A bad index or an unbuilt rope gives the origin, which a real node may also occupy; check
    // nodeCount() to tell them apart.
    if (node < 0 || node >= nodeCount()) return Vec3::zero;
    FollowWhileFrozen();
    return FromBt(_body->body->m_nodes[node].m_x);
}

float Rope::NodeMass(int node) const {
    if (node < 0 || node >= nodeCount()) return 0.0f;
    return _body->body->getMass(node);
}

std::vector<Vector3> Rope::positions() const {
    std::vector<Vector3> out;
    if (!built()) return out;
    FollowWhileFrozen();
    const btSoftBody& body = *_body->body;
    out.reserve(static_cast<size_t>(body.m_nodes.size()));
    for (int i = 0; i < body.m_nodes.size(); ++i)
        out.push_back(FromBt(body.m_nodes[i].m_x));
    return out;
}

int Rope::linkCount() const {
    return built() ? _body->body->m_links.size() : 0;
}

std::pair<int, int> Rope::LinkNodes(int link) const {
    if (link < 0 || link >= linkCount()) return {-1, -1};
    const btSoftBody& body = *_body->body;
    const btSoftBody::Link& l = body.m_links[link];
    return {NodeIndex(body, l.m_n[0]), NodeIndex(body, l.m_n[1])};
}

// Collects each node's neighbours from the links, then walks from node to node. Tearing link 1 of
// a 3-element rope adds nodes 4 and 5 and leaves links 0-1, 1-4, 2-3 and 5-2, so the nodes fall
// into the strands {0, 1, 4} and {2, 3, 5}.
std::vector<std::vector<Vector3>> Rope::Strands() const {
    std::vector<std::vector<Vector3>> out;
    if (!built()) return out;
    FollowWhileFrozen();
    const btSoftBody& body = *_body->body;
    const int n = body.m_nodes.size();
    std::vector<std::vector<int>> next(static_cast<size_t>(n));
    for (int i = 0; i < body.m_links.size(); ++i) {
        auto [a, b] = LinkNodes(i);
        next[static_cast<size_t>(a)].push_back(b);
        next[static_cast<size_t>(b)].push_back(a);
    }
    std::vector<bool> seen(static_cast<size_t>(n), false);
    auto walk = [&](int from) {
        std::vector<Vector3> strand;
        int prev = -1, at = from;
        while (at >= 0 && !seen[static_cast<size_t>(at)]) {
            seen[static_cast<size_t>(at)] = true;
            strand.push_back(FromBt(body.m_nodes[at].m_x));
            int step = -1;
            for (int m : next[static_cast<size_t>(at)])
                if (m != prev && !seen[static_cast<size_t>(m)]) step = m;
            prev = at;
            at = step;
        }
        // A lone node makes no line to draw.
        if (strand.size() > 1) out.push_back(std::move(strand));
    };
    // Ends first (nodes with one neighbour), in node order, so each strand runs from its start-most end.
    for (int i = 0; i < n; ++i)
        if (!seen[static_cast<size_t>(i)] && next[static_cast<size_t>(i)].size() == 1) walk(i);
    // Picks up nodes the first pass could not reach, those in a piece without an end.
    for (int i = 0; i < n; ++i)
        if (!seen[static_cast<size_t>(i)] && !next[static_cast<size_t>(i)].empty()) walk(i);
    return out;
}

bool Rope::Tear(int link, float at) {
    if (link < 0 || link >= linkCount()) return false;
    std::vector<bool>& loose = _body->looseEnds;
    // Filled on the first tear; later calls find it already matching the link count, because each
    // tear appends one entry.
    loose.resize(static_cast<size_t>(linkCount()), false);
    if (loose[static_cast<size_t>(link)]) return false;
    // cutLink places the new nodes between the current ones, so a frozen rope has to catch up with
    // its object first.
    FollowWhileFrozen();
    // Keeps both halves from shrinking to nothing.
    at = std::clamp(at, 0.1f, 0.9f);
    btSoftBody* body = _body->body.get();
    auto [a, b] = LinkNodes(link);
    // Copied before the cut because the first half's new length overwrites m_rl before the second
    // half is computed. Length 0.2 torn at 0.25 gives 0.05 and 0.15.
    btScalar restLength = body->m_links[link].m_rl;
    // The element keeps its index as (a, new node) and the appended link is (other new node, b).
    if (!body->cutLink(a, b, at)) return false;
    // cutLink gives its two new nodes a mass of 1 and both halves the whole element's length.
    int last = body->m_nodes.size() - 1;
    // The new nodes are the last two: 11 nodes become 13, with new indices 11 and 12.
    body->setMass(last - 1, _nodeMass);
    body->setMass(last, _nodeMass);
    body->m_links[link].m_rl = restLength * at;
    body->m_links[body->m_links.size() - 1].m_rl = restLength * (1.0f - at);
    loose[static_cast<size_t>(link)] = true;
    loose.push_back(true);
    if (!_body->inWorld) {
        // Keep the frozen shape in step with the new nodes.
        const Transform* t = transform();
        // Appended in node order, so frozenLocal[i] still belongs to node i.
        for (int i = last - 1; i <= last; ++i) {
            btSoftBody::Node& n = body->m_nodes[i];
            n.m_v.setZero();
            _body->frozenLocal.push_back(t->InverseTransformPoint(FromBt(n.m_x)));
        }
    }
    return true;
}

void Rope::RebuildConstraints() {
    if (!built()) return;
    btSoftBody* body = _body->body.get();
    for (int i = 0; i < body->m_links.size(); ++i) {
        btSoftBody::Link& l = body->m_links[i];
        // The solver compares the squared link length with m_c1, and updateLinkConstants does not
        // refresh it from m_rl. A half of length 0.05 needs 0.0025 here.
        l.m_c1 = l.m_rl * l.m_rl;
    }
    // Refreshes the mass-dependent part, which the tears changed by putting new nodes on the
    // links.
    body->updateLinkConstants();
}

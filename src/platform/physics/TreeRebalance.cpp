#include "platform/physics/TreeRebalance.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <new>
#include <utility>

namespace detail {

namespace {
// Below this many leaves a group is paired bottom-up (btDbvt::optimizeTopDown's default).
constexpr int BottomUpLimit = 128;

using NodeList = btAlignedObjectArray<btDbvtNode*>;

// Bullet's measure of a box: volume plus the lengths of its edges.
btScalar SizeOf(const btDbvtVolume& box) {
    const btVector3 edges = box.Lengths();
    return edges.x() * edges.y() * edges.z() + edges.x() + edges.y() + edges.z();
}

btScalar MergedSize(const btDbvtVolume& a, const btDbvtVolume& b) {
    btDbvtVolume merged;
    Merge(a, b, merged);
    return SizeOf(merged);
}

// Node keeping as btDbvt does it: the last freed node is held back and is the next one made.
void DeleteNode(btDbvt& tree, btDbvtNode* node) {
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

btDbvtNode* NewNode(btDbvt& tree) {
    btDbvtNode* node = tree.m_free;
    if (node)
        tree.m_free = nullptr;
    else
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = nullptr;
    node->childs[0] = nullptr;
    node->childs[1] = nullptr;
    return node;
}

// The leaves in depth-first order, children first; every inner node is deleted on the way back up.
void FetchLeaves(btDbvt& tree, btDbvtNode* node, NodeList& leaves) {
    if (node->isinternal()) {
        FetchLeaves(tree, node->childs[0], leaves);
        FetchLeaves(tree, node->childs[1], leaves);
        DeleteNode(tree, node);
    } else {
        leaves.push_back(node);
    }
}

// Pairs count (2..BottomUpLimit) leaves until one root is left in leaves[0]: each time the two whose
// merged box is smallest, the first such pair in (i, j) order, i < j; the new node takes i's place and the
// last leaf takes j's. sizes[i][j] holds every pair's merged size, rowMin[i] / rowAt[i] the smallest of
// row i over j > i and its first column (-1 when none is finite).
void BottomUp(btDbvt& tree, btDbvtNode** leaves, int count) {
    static_assert(BottomUpLimit * BottomUpLimit * sizeof(btScalar) <= 64 * 1024,
                  "scratch lives on the stack");
    btScalar sizes[BottomUpLimit][BottomUpLimit];
    btScalar rowMin[BottomUpLimit];
    int rowAt[BottomUpLimit];
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            sizes[i][j] = sizes[j][i] = MergedSize(leaves[i]->volume, leaves[j]->volume);
    auto scanRow = [&](int i, int n) {
        btScalar best = SIMD_INFINITY;
        int at = -1;
        for (int j = i + 1; j < n; ++j)
            if (sizes[i][j] < best) best = sizes[i][j], at = j;
        rowMin[i] = best;
        rowAt[i] = at;
    };
    auto offer = [&](int i, int j) {
        const btScalar v = sizes[i][j];
        if (v < rowMin[i] || (v == rowMin[i] && rowAt[i] >= 0 && j < rowAt[i])) rowMin[i] = v, rowAt[i] = j;
    };
    for (int i = 0; i < count; ++i)
        scanRow(i, count);

    while (count > 1) {
        btScalar best = SIMD_INFINITY;
        int a = -1;
        for (int i = 0; i + 1 < count; ++i)
            if (rowMin[i] < best) best = rowMin[i], a = i;
        // No finite pair: Bullet would index before the list; pair the first two instead.
        const int b = a >= 0 ? rowAt[a] : 1;
        if (a < 0) a = 0;

        btDbvtNode* first = leaves[a];
        btDbvtNode* second = leaves[b];
        btDbvtNode* parent = NewNode(tree);
        Merge(first->volume, second->volume, parent->volume);
        parent->childs[0] = first;
        parent->childs[1] = second;
        first->parent = parent;
        second->parent = parent;
        const int last = count - 1;
        leaves[a] = parent;
        leaves[b] = leaves[last];
        --count;

        if (b != last)
            for (int j = 0; j < count; ++j)
                if (j != b) sizes[b][j] = sizes[j][b] = sizes[last][j];
        for (int j = 0; j < count; ++j)
            if (j != a)
                sizes[a][j] = sizes[j][a] = j < a ? MergedSize(leaves[j]->volume, parent->volume)
                                                  : MergedSize(parent->volume, leaves[j]->volume);
        for (int i = 0; i + 1 < count; ++i) {
            const int at = rowAt[i];
            if (i == a || i == b || at == a || at == b || at == last) {
                scanRow(i, count);
                continue;
            }
            if (a > i) offer(i, a);
            if (b > i && b < count) offer(i, b);
        }
        rowMin[count - 1] = SIMD_INFINITY;
        rowAt[count - 1] = -1;
    }
}

bool LeftOf(const btDbvtNode* leaf, const btVector3& origin, const btVector3& axis) {
    return btDot(axis, leaf->volume.Center() - origin) <= 0;
}

// Orders leaves so the ones left of the plane through origin come first; returns how many they are.
int Split(btDbvtNode** leaves, int count, const btVector3& origin, const btVector3& axis) {
    int begin = 0;
    int end = count;
    for (;;) {
        while (begin != end && LeftOf(leaves[begin], origin, axis))
            ++begin;
        if (begin == end) break;
        while (begin != end && !LeftOf(leaves[end - 1], origin, axis))
            --end;
        if (begin == end) break;
        --end;
        std::swap(leaves[begin], leaves[end]);
        ++begin;
    }
    return begin;
}

// Above BottomUpLimit leaves: halve along the axis through the group's centre that splits it most
// evenly (the first such axis), every node made before the ones below it; else pair bottom-up.
btDbvtNode* TopDown(btDbvt& tree, btDbvtNode** leaves, int count) {
    static const btVector3 axes[] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    if (count <= 1) return leaves[0];
    if (count <= BottomUpLimit) {
        BottomUp(tree, leaves, count);
        return leaves[0];
    }
    btDbvtVolume bounds = leaves[0]->volume;
    for (int i = 1; i < count; ++i)
        Merge(bounds, leaves[i]->volume, bounds);
    const btVector3 origin = bounds.Center();
    int sides[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < count; ++i) {
        const btVector3 x = leaves[i]->volume.Center() - origin;
        for (int k = 0; k < 3; ++k)
            ++sides[k][btDot(x, axes[k]) > 0 ? 1 : 0];
    }
    int bestAxis = -1;
    int bestImbalance = count;
    for (int k = 0; k < 3; ++k) {
        if (sides[k][0] > 0 && sides[k][1] > 0) {
            const int imbalance = static_cast<int>(btFabs(btScalar(sides[k][0] - sides[k][1])));
            if (imbalance < bestImbalance) bestAxis = k, bestImbalance = imbalance;
        }
    }
    const int partition = bestAxis >= 0 ? Split(leaves, count, origin, axes[bestAxis]) : count / 2 + 1;
    btDbvtNode* node = NewNode(tree);
    node->volume = bounds;
    node->childs[0] = TopDown(tree, leaves, partition);
    node->childs[1] = TopDown(tree, leaves + partition, count - partition);
    node->childs[0]->parent = node;
    node->childs[1]->parent = node;
    return node;
}
} // namespace

void RebalanceTree(btDbvt& tree) {
    if (!tree.m_root) return;
    NodeList leaves;
    leaves.reserve(tree.m_leaves);
    FetchLeaves(tree, tree.m_root, leaves);
    tree.m_root = TopDown(tree, &leaves[0], leaves.size());
}

void RebalanceBroadphase(btDbvtBroadphase& broadphase) {
    RebalanceTree(broadphase.m_sets[0]);
    RebalanceTree(broadphase.m_sets[1]);
}
} // namespace detail

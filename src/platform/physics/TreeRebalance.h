#pragma once
// Internal: a faster way to the very tree Bullet's re-balancing builds. btDbvt::optimizeTopDown splits the
// leaves top-down until at most 128 are left, then pairs them bottom-up by trying every pair again after
// each pairing: cubic in the leaves, about 1 ms for a hundred. RebalanceTree builds the same tree (the same
// shape, the same boxes bit for bit, its nodes made and freed through Bullet's allocator in the same order,
// so even the nodes' addresses, which Bullet's incremental tidying compares, come out the same) keeping
// every pair's merged size and each row's smallest one, which is about quadratic.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace detail {
// What tree.optimizeTopDown() (threshold 128) does, faster.
void RebalanceTree(btDbvt& tree);
// What broadphase.optimize() does, faster: both of its trees, the moving one first.
void RebalanceBroadphase(btDbvtBroadphase& broadphase);
} // namespace detail

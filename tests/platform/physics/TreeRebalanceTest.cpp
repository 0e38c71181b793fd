// RebalanceTree against Bullet's own btDbvt::optimizeTopDown: two trees built alike, one re-balanced by
// each, must come out the same node for node, box for box, and must have made and freed their nodes in
// the same order (Bullet's incremental tidying compares node addresses, so the order is part of the tree).
#include "platform/physics/TreeRebalance.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tree_rebalance_test {
// Every Bullet allocation and free while a Recorder is alive, as a story told in labels: a node is
// named by where it stood in the tree before the re-balancing ("old 12"), or by the order it was
// made in during it ("new 3"), so two trees' stories compare although their addresses differ.
struct Recorder {
    static inline Recorder* current = nullptr;
    std::map<const void*, std::string> names;
    std::vector<std::string> story;
    int made = 0;

    Recorder() {
        current = this;
        btAlignedAllocSetCustomAligned(&Allocate, &Free);
    }
    ~Recorder() {
        btAlignedAllocSetCustomAligned(nullptr, nullptr);
        current = nullptr;
    }
    std::string NameOf(const void* p) const {
        auto it = names.find(p);
        return it == names.end() ? "unnamed" : it->second;
    }
    static void* Allocate(size_t size, int alignment) {
        void* p = nullptr;
        if (posix_memalign(&p, static_cast<size_t>(alignment), size) != 0) return nullptr;
        if (Recorder* r = current) {
            r->names[p] = "new " + std::to_string(r->made++);
            r->story.push_back("make " + std::to_string(size) + " as " + r->names[p]);
        }
        return p;
    }
    static void Free(void* p) {
        if (Recorder* r = current; r && p) r->story.push_back("free " + r->NameOf(p));
        std::free(p);
    }
};

struct Box {
    btVector3 min, max;
};

void NameNodes(const btDbvtNode* node, Recorder& recorder, int& counter) {
    recorder.names[node] = "old " + std::to_string(counter++);
    if (node->isinternal()) {
        NameNodes(node->childs[0], recorder, counter);
        NameNodes(node->childs[1], recorder, counter);
    }
}

// The tree written out in full: every node's name, box bits, and for a leaf its data.
void Describe(const btDbvtNode* node, const btDbvtNode* parent, const Recorder& recorder, std::string& out) {
    out += recorder.NameOf(node);
    out += node->parent == parent ? "" : " (wrong parent)";
    float bits[6] = {node->volume.Mins().x(), node->volume.Mins().y(), node->volume.Mins().z(),
                     node->volume.Maxs().x(), node->volume.Maxs().y(), node->volume.Maxs().z()};
    for (float f : bits) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        out += " " + std::to_string(u);
    }
    if (node->isleaf()) {
        out += " leaf " + std::to_string(reinterpret_cast<uintptr_t>(node->data)) + "\n";
        return;
    }
    out += "\n";
    Describe(node->childs[0], node, recorder, out);
    Describe(node->childs[1], node, recorder, out);
}

// Builds a tree of the boxes (every removeEvery-th leaf taken out again, which leaves a freed node held
// back), re-balances it one way or the other and tells what happened.
std::string Rebalanced(const std::vector<Box>& boxes, int removeEvery, bool ours) {
    Recorder recorder;
    std::string out;
    {
        btDbvt tree;
        std::vector<btDbvtNode*> leaves;
        for (size_t i = 0; i < boxes.size(); ++i)
            leaves.push_back(tree.insert(btDbvtVolume::FromMM(boxes[i].min, boxes[i].max),
                                         reinterpret_cast<void*>(i + 1)));
        if (removeEvery > 0)
            for (size_t i = 0; i < leaves.size(); i += static_cast<size_t>(removeEvery))
                tree.remove(leaves[i]);
        int counter = 0;
        if (tree.m_root) NameNodes(tree.m_root, recorder, counter);
        if (tree.m_free) recorder.names[tree.m_free] = "held back";
        recorder.story.clear();
        if (ours)
            detail::RebalanceTree(tree);
        else
            tree.optimizeTopDown();
        for (const std::string& line : recorder.story)
            out += line + "\n";
        if (tree.m_root) Describe(tree.m_root, nullptr, recorder, out);
        out += "held back: " + (tree.m_free ? recorder.NameOf(tree.m_free) : std::string("none")) + "\n";
    }
    return out;
}

enum class Layout { Scattered, Grid, OnePlace, Line, Road };

std::vector<Box> Boxes(Layout layout, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Box> out;
    for (int i = 0; i < count; ++i) {
        btVector3 c(0, 0, 0), h(0.5f, 0.5f, 0.5f);
        switch (layout) {
        case Layout::Scattered:
            c = btVector3(unit(rng) * 40 - 20, unit(rng) * 10, unit(rng) * 200);
            h = btVector3(0.1f + unit(rng) * 3, 0.1f + unit(rng), 0.1f + unit(rng) * 5);
            break;
        case Layout::Grid: // equal boxes on a grid: many pairs tie for the smallest merge
            c = btVector3(static_cast<float>(i % 5) * 2, 0, static_cast<float>(i / 5) * 2);
            break;
        case Layout::OnePlace: // all centres alike: no axis splits them
            c = btVector3(1, 2, 3);
            break;
        case Layout::Line: // only one axis splits them
            c = btVector3(0, 0, static_cast<float>(i) * 0.75f);
            break;
        case Layout::Road: // a course: long road pieces and small triggers along them, some at zero
            c = i % 3 ? btVector3(static_cast<float>(i % 3 - 1) * 2.5f, 0.5f, static_cast<float>(i) * 1.5f)
                      : btVector3(0, -0.25f, static_cast<float>(i) * 1.5f);
            h = i % 3 ? btVector3(0.5f, 0.5f, 0.5f) : btVector3(4, 0.25f, 6);
            break;
        }
        out.push_back({c - h, c + h});
    }
    return out;
}
} // namespace tree_rebalance_test

using namespace tree_rebalance_test;

TEST(TreeRebalanceTest, BuildsBulletsTreeWithTheSameNodesInTheSameOrder) {
    struct Case {
        Layout layout;
        int count;
        int removeEvery;
    } cases[] = {
        {Layout::Scattered, 2, 0},   {Layout::Scattered, 3, 0},   {Layout::Scattered, 17, 5},
        {Layout::Scattered, 128, 0}, {Layout::Scattered, 129, 7}, {Layout::Scattered, 700, 3},
        {Layout::Grid, 60, 0},       {Layout::Grid, 128, 4},      {Layout::Grid, 400, 0},
        {Layout::OnePlace, 40, 0},   {Layout::OnePlace, 300, 9},  {Layout::Line, 90, 0},
        {Layout::Line, 260, 0},      {Layout::Road, 120, 6},      {Layout::Road, 900, 0},
    };
    for (const Case& c : cases)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::vector<Box> boxes = Boxes(c.layout, c.count, seed);
            const std::string bullet = Rebalanced(boxes, c.removeEvery, false);
            const std::string ours = Rebalanced(boxes, c.removeEvery, true);
            ASSERT_EQ(ours, bullet) << "layout " << static_cast<int>(c.layout) << ", " << c.count
                                    << " boxes, seed " << seed;
        }
}

TEST(TreeRebalanceTest, LeavesAnEmptyOrSingleLeafTreeAsItIs) {
    EXPECT_EQ(Rebalanced({}, 0, true), Rebalanced({}, 0, false));
    const std::vector<Box> one = Boxes(Layout::Scattered, 1, 1);
    EXPECT_EQ(Rebalanced(one, 0, true), Rebalanced(one, 0, false));
}

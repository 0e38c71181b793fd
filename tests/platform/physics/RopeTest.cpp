/*
 * Tests ropes made of nodes and links: how they are built, frozen, released, cut, attached and
 * copied. One helper builds an obstacle with a solver and an updater on the root and a rope and
 * its cutter below it, and tests step the engine by whole frames and read node positions in world
 * space. A rope simulates only while its solver and its updater are both present and enabled;
 * until then its nodes just follow their object. Cutting changes nodes and links at once, but the
 * parts fall only in a rope that is simulating.
 */
#include "platform/physics/Rope.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/physics/RopeCutter.h"
#include "platform/physics/RopeSolver.h"
#include "platform/physics/RopeUpdater.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr float Frame = 1.0f / 60;

// An obstacle's rope: solver and updater on the root, a rope of 8 elements from x -2 to 2 at height 5,
// and a cutter at the rope's height with two markers above it.
struct Rig {
    GameObject* root;
    RopeSolver* solver;
    RopeUpdater* updater;
    Rope* rope;
    RopeCutter* cutter;
};

Rig MakeRig(bool withUpdater = true) {
    // The braces set all pointers to null, so the updater reads as null when the rig is built
    // without one.
    Rig r{};
    r.root = GameObject::New("Obstacle");
    r.root->transform()->SetPosition({0, 5, 0});
    r.solver = r.root->AddComponent<RopeSolver>();
    if (withUpdater) r.updater = r.root->AddComponent<RopeUpdater>();
    GameObject* ropeObject = GameObject::New("Rope", r.root->transform());
    r.rope = ropeObject->AddComponent<Rope>();
    // The ends are given relative to the rope's object. With the root at y 5 the rope runs from
    // (-2, 5, 0) to (2, 5, 0) in the world.
    r.rope->SetStartPoint({-2, 0, 0});
    r.rope->SetEndPoint({2, 0, 0});
    r.rope->SetElementCount(8);
    r.rope->SetNodeMass(0.1f);
    // Comes after the ends, element count and mass, because the nodes and links are laid out from
    // those settings.
    r.rope->Rebuild();
    GameObject* cutterObject = GameObject::New("Cutter", r.root->transform());
    GameObject* top = GameObject::New("CutStart", cutterObject->transform());
    top->transform()->SetLocalPosition({0, 0.5f, 0});
    GameObject* bottom = GameObject::New("CutEnd", cutterObject->transform());
    bottom->transform()->SetLocalPosition({0, 2, 0});
    r.cutter = cutterObject->AddComponent<RopeCutter>();
    // In the world the markers stand at y 5.5 and 7, so the line between them starts out half a
    // unit above the rope.
    r.cutter->SetMarkers(top->transform(), bottom->transform());
    r.cutter->SetRope(r.rope);
    return r;
}

void RunFor(float seconds) {
    // Adding a half before the cast rounds to the nearest whole number of frames, so 0.1 seconds
    // is 6 frames even if the division falls slightly short.
    for (int i = 0, n = static_cast<int>(seconds / Frame + 0.5f); i < n; ++i)
        Engine::Step(Frame);
}

// An empty list gives 1e9, a height that would fail the upper bounds checked below.
float Lowest(const std::vector<Vector3>& points) {
    float y = 1e9f;
    for (const Vector3& p : points)
        y = std::min(y, p.y);
    return y;
}

class RopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }
};
} // namespace

TEST_F(RopeTest, ARopeIsBuiltStraightBetweenItsEnds) {
    Rig r = MakeRig();
    ASSERT_EQ(r.rope->nodeCount(), 9);
    ASSERT_EQ(r.rope->linkCount(), 8);
    for (int i = 0; i < 9; ++i) {
        Vector3 p = r.rope->NodePosition(i);
        // Eight elements over 4 units are 0.5 long each, so node 4 sits at x 0 and node 8 at x 2.
        EXPECT_NEAR(p.x, -2.0f + 0.5f * i, 1e-5f);
        EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    }
    // A mass of zero marks a node the simulation does not move, which is how the ends hold the
    // rope up.
    EXPECT_EQ(r.rope->NodeMass(0), 0.0f) << "pinned";
    EXPECT_EQ(r.rope->NodeMass(8), 0.0f);
    EXPECT_FLOAT_EQ(r.rope->NodeMass(4), 0.1f);
    EXPECT_EQ(r.rope->LinkNodes(3), std::make_pair(3, 4));
    EXPECT_EQ(r.rope->Strands().size(), 1u);
    EXPECT_EQ(r.rope->solver(), r.solver);
}

TEST_F(RopeTest, AFrozenRopeHangsStillUntilItsSolverAndUpdaterBothRun) {
    struct Case {
        const char* what;
        // Both functions take the rig by reference because one case replaces the updater: the new
        // pointer has to be stored in the rig for the second freeze to destroy the right one.
        void (*freeze)(Rig&);
        void (*thaw)(Rig&);
    } cases[] = {
        {"solver off", [](Rig& r) { r.solver->SetEnabled(false); },
         [](Rig& r) { r.solver->SetEnabled(true); }},
        {"updater off", [](Rig& r) { r.updater->SetEnabled(false); },
         [](Rig& r) { r.updater->SetEnabled(true); }},
        {"both off",
         [](Rig& r) {
             r.solver->SetEnabled(false);
             r.updater->SetEnabled(false);
         },
         [](Rig& r) {
             r.updater->SetEnabled(true);
             r.solver->SetEnabled(true);
         }},
        {"no updater yet", [](Rig& r) { Destroy(r.updater); },
         [](Rig& r) { r.updater = r.root->AddComponent<RopeUpdater>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Rig r = MakeRig();
        c.freeze(r);
        std::vector<Vector3> before = r.rope->positions();
        RunFor(1.0f);
        EXPECT_FALSE(r.rope->simulating());
        EXPECT_EQ(r.rope->positions(), before);
        c.thaw(r);
        // Checked before any frame has run: the rope must go live as soon as the missing part is
        // back.
        EXPECT_TRUE(r.rope->simulating());
        RunFor(0.5f);
        EXPECT_LT(r.rope->NodePosition(4).y, 5.0f - 0.1f) << "sags once live";
        EXPECT_NEAR(r.rope->NodePosition(0).y, 5.0f, 1e-5f) << "pinned ends hold";
        EXPECT_NEAR(r.rope->NodePosition(8).x, 2.0f, 1e-5f);
        // Frozen again: it stops where it is.
        c.freeze(r);
        std::vector<Vector3> held = r.rope->positions();
        RunFor(0.5f);
        EXPECT_EQ(r.rope->positions(), held);
    }
}

TEST_F(RopeTest, AFrozenRopeMovesRigidlyWithItsObject) {
    Rig r = MakeRig();
    r.solver->SetEnabled(false);
    RunFor(0.1f);
    // The simulation is off, so the nodes must be carried along by the transform. Node 2 started
    // at x -1 and keeps that x.
    r.root->transform()->SetPosition({0, 5, 13}); // a template placed after it woke
    Vector3 p = r.rope->NodePosition(2);
    EXPECT_NEAR(p.x, -1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, 13.0f, 1e-5f);
    r.solver->SetEnabled(true);
    RunFor(0.5f);
    EXPECT_NEAR(r.rope->NodePosition(0).z, 13.0f, 1e-5f);
    // A released rope must start from its new place. A middle node still near z 0 would mean that
    // the simulation kept the old positions.
    EXPECT_NEAR(r.rope->NodePosition(4).z, 13.0f, 1e-3f);
}

TEST_F(RopeTest, TheCutterTearsWhereItCrossesAndTheRopeFallsApart) {
    Rig r = MakeRig();
    RunFor(0.5f);
    // Points are x and y, and the result is the number of links torn. The line must cross a link
    // to count: this one passes beside the rope, the next has the right x but ends above it.
    EXPECT_EQ(r.cutter->CutSegment({5, 0}, {5, 10}), 0) << "a cut line beside the rope tears nothing";
    EXPECT_EQ(r.cutter->CutSegment({-1.7f, 6}, {-1.7f, 5.5f}), 0)
        << "a cut line above the rope tears nothing";
    // Starts a move that sweeps the markers 50 units down at x 0.3 over the following frames,
    // which is why nothing is torn yet on the next line.
    r.cutter->CutAt(0.3f);
    EXPECT_EQ(r.rope->linkCount(), 8) << "the first markers' segment is still above the rope";
    RunFor(0.3f);
    EXPECT_FALSE(r.cutter->cutting());
    EXPECT_NEAR(r.cutter->cutStart()->position().y, 5.5f - 50.0f, 1e-3f);
    EXPECT_NEAR(r.cutter->cutEnd()->position().x, 0.3f, 1e-5f);
    // Only the element spanning x 0 .. 0.5 crossed the cut line, and its loose ends, though they touch
    // the line on every later frame of the move, were not torn again.
    ASSERT_EQ(r.rope->linkCount(), 9);
    EXPECT_EQ(r.cutter->CutSegment({0.3f, 10}, {0.3f, 0}), 0);
    // Tearing gives the link two loose ends: 9 + 2 = 11 nodes. The torn link is replaced by two,
    // one from each old neighbour to its new end, so 8 links become 9.
    ASSERT_EQ(r.rope->nodeCount(), 11);
    EXPECT_FLOAT_EQ(r.rope->NodeMass(9), 0.1f) << "new ends weigh what the other nodes weigh";
    EXPECT_FLOAT_EQ(r.rope->NodeMass(10), 0.1f);
    // The left half keeps the torn link's index and still begins at node 4; the right half is
    // added at the end of the list and leads to node 5.
    EXPECT_EQ(r.rope->LinkNodes(4).first, 4);
    EXPECT_EQ(r.rope->LinkNodes(8).second, 5);
    RunFor(2.0f);
    auto strands = r.rope->Strands();
    ASSERT_EQ(strands.size(), 2u);
    // Torn at x 0.3, each part hangs from its pin: 2.3 units on the left, 1.7 on the right.
    EXPECT_NEAR(strands[0].front().x, -2.0f, 1e-5f);
    // Hanging straight, the left part would reach 5 - 2.3 = 2.7. It must get below 3.1 but not
    // below 2.5, which allows for some swing and a little stretch.
    EXPECT_LT(Lowest(strands[0]), 5.0f - 1.9f);
    EXPECT_GT(Lowest(strands[0]), 5.0f - 2.3f - 0.2f) << "the parts keep their length";
    EXPECT_LT(Lowest(strands[1]), 5.0f - 1.3f);
    EXPECT_GT(Lowest(strands[1]), 5.0f - 1.7f - 0.2f);
}

TEST_F(RopeTest, ARopeTornWhileFrozenFallsApartWhenReleased) {
    Rig r = MakeRig();
    r.solver->SetEnabled(false);
    RunFor(0.1f);
    // The cut splits the rope into two strands right away even though nothing is simulating; only
    // the falling waits for the solver.
    EXPECT_EQ(r.cutter->CutSegment({-0.2f, 10}, {-0.2f, 0}), 1);
    EXPECT_EQ(r.rope->Strands().size(), 2u);
    RunFor(0.5f);
    EXPECT_NEAR(Lowest(r.rope->positions()), 5.0f, 1e-5f) << "still frozen";
    r.solver->SetEnabled(true);
    RunFor(2.0f);
    EXPECT_LT(Lowest(r.rope->positions()), 5.0f - 1.5f);
}

TEST_F(RopeTest, SolverDampingReachesItsRopesWhenApplied) {
    Rig calm = MakeRig();
    Rig loose = MakeRig();
    // Both rigs are built at the same place, so this one is moved away to keep the two ropes
    // apart.
    loose.root->transform()->SetPosition({0, 5, 10});
    calm.solver->SetDamping(0.9f);
    EXPECT_FLOAT_EQ(calm.solver->damping(), 0.9f);
    // The new damping is handed to the ropes by this call, so it has to follow the setter. The
    // damped rope must then have sagged less after the same nine frames.
    calm.solver->ApplySettings();
    RunFor(0.15f);
    EXPECT_GT(calm.rope->NodePosition(4).y, loose.rope->NodePosition(4).y + 0.02f);
}

TEST_F(RopeTest, AnEndAttachedToATransformFollowsIt) {
    Rig r = MakeRig();
    GameObject* hook = GameObject::New("Hook");
    // Exactly where the rope's end already is, so attaching it causes no jolt before the hook
    // moves.
    hook->transform()->SetPosition({2, 5, 0});
    r.rope->SetEndAttachment(hook->transform());
    RunFor(0.2f);
    hook->transform()->SetPosition({2, 7, 0});
    RunFor(0.2f);
    EXPECT_NEAR(r.rope->NodePosition(8).y, 7.0f, 1e-4f);
    // The next node is one element of 0.5 away from the end, so with the hook at y 7 it should
    // hang near 6.5, well above the 5 it started from.
    EXPECT_GT(r.rope->NodePosition(7).y, 5.5f) << "the rope is pulled up after it";
}

TEST_F(RopeTest, ASolverAddedAfterItsRopeTakesItOver) {
    GameObject* root = GameObject::New("Late");
    GameObject* child = GameObject::New("Rope", root->transform());
    Rope* rope = child->AddComponent<Rope>();
    RunFor(0.2f);
    EXPECT_EQ(rope->solver(), nullptr);
    EXPECT_FALSE(rope->simulating());
    auto* solver = root->AddComponent<RopeSolver>();
    root->AddComponent<RopeUpdater>();
    // No frame is run in between: adding the solver to an ancestor must be enough for it to find
    // ropes that already exist below it.
    EXPECT_EQ(rope->solver(), solver);
    EXPECT_TRUE(rope->simulating());
}

TEST_F(RopeTest, CopiesBuildTheirOwnUntornRope) {
    Rig r = MakeRig();
    // Tears the original first, giving it 9 links. The copy must still come out with 8, so it is
    // built from the rope's settings and not from its torn state.
    r.cutter->CutSegment({0.2f, 10}, {0.2f, 0});
    GameObject* copy = Instantiate(r.root, Vector3(0, 5, 20), QuaternionIdentity());
    Rope* rope = copy->GetComponentInChildren<Rope>();
    ASSERT_NE(rope, r.rope);
    EXPECT_EQ(rope->linkCount(), 8);
    EXPECT_NEAR(rope->NodePosition(0).z, 20.0f, 1e-5f);
    EXPECT_EQ(rope->solver(), copy->GetComponent<RopeSolver>());
    EXPECT_EQ(copy->GetComponentInChildren<RopeCutter>()->rope(), rope) << "references stay inside the copy";
    EXPECT_TRUE(rope->simulating());
}

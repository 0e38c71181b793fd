/*
 * Moves static, kinematic and dynamic colliders through trigger volumes frame by frame and checks
 * which enter and exit events come out, and when. Listener components turn the physics callbacks
 * into lines of text in g_heard, stamped with the frame number, and the tests read them back
 * through Events, Count and WellFormed. Because g_heard outlives a single test, SetUp empties it
 * as well as resetting the engine, and tests that loop over a table of cases call SetUp again at
 * the top of every pass. Movement is mostly along z, so the step of first contact or parting
 * follows from the shapes' half lengths.
 */
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {
// "<hearer> enter <other>" / "<hearer> exit <other>", with the frame each was heard in. Which side of a
// pair hears first is not specified, so events() sorts the events of each frame.
std::vector<std::pair<uint64_t, std::string>> g_heard;

void Heard(const std::string& text) {
    g_heard.emplace_back(Time::FrameCount(), text);
}

// Pairs compare by frame first and then by text, so within one frame "Runner enter T" comes before
// "T enter Runner" whichever was delivered first. Expected lists in the tests must therefore be
// alphabetical inside each frame. The true delivery order survives only in g_heard, because the
// sort works on a copy.
std::vector<std::string> Events() {
    auto sorted = g_heard;
    std::stable_sort(sorted.begin(), sorted.end());
    std::vector<std::string> out;
    for (auto& [frame, text] : sorted)
        out.push_back(text);
    return out;
}

// Each hearer's events about each other collider alternate enter, exit, enter ...
bool WellFormed() {
    // Maps "hearer|other" to whether the hearer is currently inside. A missing key starts as
    // false, so the first event of a pair has to be an enter.
    std::map<std::string, bool> inside;
    for (const auto& heard : g_heard) {
        std::string key = heard.second;
        bool enter = key.find(" enter ") != std::string::npos;
        if (enter)
            key.replace(key.find(" enter "), 7, "|");
        else
            key.replace(key.find(" exit "), 6, "|");
        // Two enters in a row, two exits in a row, or an exit with no enter before it all repeat
        // the stored state and fail here. A pair still inside at the end is accepted.
        if (inside[key] == enter) return false;
        inside[key] = enter;
    }
    return true;
}

// The hearer is named by the object carrying this component, the other side by the object of the
// collider that was met. With a collider on a child, the other side therefore reads as the child
// and not as the body above it.
class Listener : public Behaviour {
protected:
    void OnTriggerEnter(Collider& other) override { Heard(name() + " enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { Heard(name() + " exit " + other.name()); }
};

constexpr float PhysicsStep = 0.02f; // one physics step per frame

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        g_heard.clear();
    }
    void TearDown() override { Engine::Reset(); }

    // The box keeps its default size of one unit, so it reaches 0.5 to either side of the given
    // position. It gets no Rigidbody, so it relies on the other side of a pair to bring one.
    static GameObject* Trigger(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::New(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        go->AddComponent<Listener>();
        return go;
    }
    // A kinematic runner: a capsule along z, radius 0.25, length 1.
    static GameObject* Runner(bool trigger = false) {
        GameObject* go = GameObject::New("Runner");
        go->SetLayer(8);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        // The height includes the round caps, so the tips lie 0.5 in front of and behind the
        // centre. Against a trigger at z = 2 (1.5 to 2.5) the runner overlaps while its centre is
        // between z = 1 and z = 3.
        capsule->SetRadius(0.25f);
        capsule->SetHeight(1.0f);
        capsule->SetDirection(2);
        capsule->SetIsTrigger(trigger);
        go->AddComponent<Listener>();
        return go;
    }
    // The move is made before the step, so the physics step of that same frame already sees the
    // new position. Total travel is delta times frames.
    static void MoveBy(GameObject* go, const Vector3& delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            go->transform()->SetPosition(go->transform()->position() + delta);
            Engine::Step(PhysicsStep);
        }
    }
    static int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : Events())
            n += e == event;
        return n;
    }
};
} // namespace

TEST_F(TriggerTest, KinematicBodyThroughARowOfTriggersEntersAndLeavesEachOnceInOrder) {
    struct Case {
        const char* what;
        bool runnerIsTrigger;
    } cases[] = {{"solid runner", false}, {"trigger runner", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once; running it again gives the second case an
        // empty scene and an empty event list.
        SetUp();
        // Boxes at z = 3, 6, 9 and 12. The runner is inside the first from z = 2 to 4 and inside
        // the second from z = 5 to 7, so it has left one before it meets the next and the order of
        // events is unambiguous.
        for (int i = 1; i <= 4; ++i)
            Trigger("T" + std::to_string(i), {0, 0, 3.0f * i});
        GameObject* runner = Runner(c.runnerIsTrigger);
        MoveBy(runner, {0, 0, 0.1f}, 160); // z 0 -> 16
        std::vector<std::string> expected;
        for (int i = 1; i <= 4; ++i) {
            std::string t = "T" + std::to_string(i);
            // Enter and exit are listed in separate pairs because they fall in different frames;
            // inside each pair the order is the alphabetical one that Events produces.
            expected.insert(expected.end(), {"Runner enter " + t, t + " enter Runner"});
            expected.insert(expected.end(), {"Runner exit " + t, t + " exit Runner"});
        }
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(TriggerTest, EnterComesInTheStepTheShapesFirstOverlap) {
    Trigger("T", {0, 0, 2}); // spans z 1.5 .. 2.5
    GameObject* runner = Runner();
    runner->transform()->SetPosition({0, 0, 0.9f}); // front tip at 1.4
    Engine::Step(PhysicsStep);
    EXPECT_TRUE(Events().empty());
    MoveBy(runner, {0, 0, 0.2f}, 1); // tip at 1.6
    EXPECT_EQ(Count("T enter Runner"), 1);
    EXPECT_EQ(Count("Runner enter T"), 1);
    // Ends at z = 2.1 with the rear tip at 1.6, still short of the far face at 2.5, so no exit is
    // due.
    MoveBy(runner, {0, 0, 0.1f}, 10);
    EXPECT_EQ(Events().size(), 2u) << "staying inside reports nothing more";
}

TEST_F(TriggerTest, PairsWithoutARigidbodyOrWithinOneBodyReportNothing) {
    // Static against static: a moving collider without a Rigidbody meets no trigger.
    Trigger("T", {0, 0, 2});
    GameObject* mover = GameObject::New("Mover");
    mover->AddComponent<SphereCollider>();
    mover->AddComponent<Listener>();
    // One body: a trigger on a child of the runner overlaps the runner's own capsule.
    GameObject* runner = Runner();
    // Ten units aside on x, so that the runner meets neither T nor the mover and the only pair it
    // could report is the one with its own child.
    runner->transform()->SetPosition({10, 0, 0});
    GameObject* part = GameObject::New("Part", runner->transform());
    part->AddComponent<SphereCollider>()->SetIsTrigger(true);
    part->AddComponent<Listener>();
    MoveBy(mover, {0, 0, 0.1f}, 40);
    MoveBy(runner, {0, 0, 0.1f}, 5);
    // The message is evaluated only when the check fails, which is when the list has a first
    // element to show.
    EXPECT_TRUE(Events().empty()) << Events().front();
}

// Root has no collider of its own, yet its listener must hear what the child's collider touches.
// Each change gives three events: one to the child, one to the body's object and one to the
// trigger, which names the child as the other side.
TEST_F(TriggerTest, TheRigidbodysObjectHearsContactsOfColliderOnItsChildren) {
    GameObject* t = Trigger("T", {0, 0, 2});
    (void)t;
    GameObject* root = GameObject::New("Root");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    root->AddComponent<Listener>();
    GameObject* child = GameObject::New("Child", root->transform());
    child->AddComponent<SphereCollider>()->SetRadius(0.2f);
    child->AddComponent<Listener>();
    // The sphere's radius of 0.2 puts it inside while z is between 1.3 and 2.7; 40 frames carry it
    // to z = 4, well past the trigger.
    MoveBy(root, {0, 0, 0.1f}, 40);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Child enter T", "Root enter T", "T enter Child",
                                                  "Child exit T", "Root exit T", "T exit Child"}));
}

TEST_F(TriggerTest, LeavingTheWorldWhileInsideReportsTheExitToTheSideThatStays) {
    struct Case {
        const char* what;
        bool runnerLeaves;
        void (*leave)(GameObject*);
    } cases[] = {
        {"trigger destroyed", false, [](GameObject* go) { Destroy(go); }},
        {"trigger deactivated", false, [](GameObject* go) { go->SetActive(false); }},
        {"trigger collider disabled", false,
         [](GameObject* go) { go->GetComponent<Collider>()->SetEnabled(false); }},
        {"trigger collider destroyed", false, [](GameObject* go) { Destroy(go->GetComponent<Collider>()); }},
        {"runner destroyed", true, [](GameObject* go) { Destroy(go); }},
        {"runner deactivated", true, [](GameObject* go) { go->SetActive(false); }},
        {"runner collider disabled", true,
         [](GameObject* go) { go->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject* trigger = Trigger("T", {0, 0, 2});
        GameObject* runner = Runner();
        // The id is taken while the runner exists, because the pointer can't be used to find out
        // later whether the runner was destroyed.
        ObjectId runnerId = runner->id();
        MoveBy(runner, {0, 0, 0.1f}, 20); // now inside
        ASSERT_EQ(Events(), (std::vector<std::string>{"Runner enter T", "T enter Runner"}));
        // Drops the two enters, so that the next check sees just what the leaving caused.
        g_heard.clear();
        c.leave(c.runnerLeaves ? runner : trigger);
        Engine::Step(PhysicsStep);
        // Exactly one event is expected: the side that was destroyed, deactivated or disabled
        // hears nothing about its own leaving.
        EXPECT_EQ(Events(), std::vector<std::string>{c.runnerLeaves ? "T exit Runner" : "Runner exit T"});
        g_heard.clear();
        // A destroyed runner is no longer found and a deactivated one is left where it is.
        // Otherwise the runner travels from z = 2 to z = 5, past the point at z = 3 where an exit
        // would come, to show that the exit isn't reported a second time.
        if (auto* still = static_cast<GameObject*>(Object::Find(runnerId));
            still && still->activeInHierarchy())
            MoveBy(still, {0, 0, 0.1f}, 30);
        EXPECT_TRUE(Events().empty()) << "nothing more after the exit";
    }
}

TEST_F(TriggerTest, AColliderSwitchedBackOnInsideEntersAgain) {
    GameObject* trigger = Trigger("T", {0, 0, 2});
    GameObject* runner = Runner();
    MoveBy(runner, {0, 0, 0.1f}, 20);
    auto* box = trigger->GetComponent<Collider>();
    box->SetEnabled(false);
    // This step has to run while the box is off. It delivers the exit to the runner, and the step
    // after SetEnabled(true) then finds a new overlap; T has no exit in the list because its own
    // collider was the one switched off.
    Engine::Step(PhysicsStep);
    box->SetEnabled(true);
    Engine::Step(PhysicsStep);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Runner enter T", "T enter Runner", "Runner exit T",
                                                  "Runner enter T", "T enter Runner"}));
}

TEST_F(TriggerTest, ALayerChangeInsideNeitherLeavesNorEntersAgain) {
    GameObject* trigger = Trigger("T", {0, 0, 2});
    trigger->SetLayer(17);
    GameObject* runner = Runner();
    MoveBy(runner, {0, 0, 0.1f}, 20);
    trigger->SetLayer(0);
    runner->SetLayer(4);
    // A small move of 0.1 in total keeps the runner inside, at about z = 2.1, while giving the
    // physics fresh positions to test under the new layers.
    MoveBy(runner, {0, 0, 0.02f}, 5);
    EXPECT_EQ(Events().size(), 2u);
    MoveBy(runner, {0, 0, 0.1f}, 20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Runner enter T", "T enter Runner", "Runner exit T",
                                                  "T exit Runner"}));
}

TEST_F(TriggerTest, TriggersMovedByTheirTransformMeetAStillRunner) {
    GameObject* trigger = Trigger("T", {0, 0, -3});
    Runner();
    // Box and capsule each reach 0.5 along z, so they overlap while the trigger is within 1 of the
    // origin: the enter falls in the first 30 frames and the exit in the second 30.
    MoveBy(trigger, {0, 0, 0.1f}, 30); // the trigger sweeps over the runner at the origin
    MoveBy(trigger, {0, 0, 0.1f}, 30);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Runner enter T", "T enter Runner", "Runner exit T",
                                                  "T exit Runner"}));
}

TEST_F(TriggerTest, APairThatStandsStillKeepsItsOverlapUntilOneSideIsMoved) {
    // Neither side of these pairs is moved by the solver, so a still pair is not tested again; every way of
    // moving one side must still be seen, in the next step.
    enum class Move { Runner, Trigger, RunnerPushedBeforeTheStep, RunnersChildCollider };
    struct Case {
        const char* what;
        Move move;
    } cases[] = {{"the runner moved by its Transform", Move::Runner},
                 {"the static trigger moved by its Transform", Move::Trigger},
                 {"the runner moved and pushed to the world by a query before the step",
                  Move::RunnerPushedBeforeTheStep},
                 {"the runner's body moved, its collider on a child", Move::RunnersChildCollider}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject* trigger = Trigger("T", {0, 0, 0});
        GameObject* runner = Runner();
        if (c.move == Move::RunnersChildCollider) {
            // Replaces the runner's own capsule with a sphere of the same radius on a child, so
            // that moving the body moves the collider only through its parent. The distances used
            // below hold for both shapes.
            Destroy(runner->GetComponent<CapsuleCollider>());
            Engine::Step(Step);
            GameObject* part = GameObject::New("Part", runner->transform());
            part->AddComponent<SphereCollider>()->SetRadius(0.25f);
            part->AddComponent<Listener>();
            g_heard.clear(); // the capsule's own enter and exit
        }
        const bool child = c.move == Move::RunnersChildCollider;
        const std::string runnerSide = child ? "Part" : "Runner";
        const size_t perChange = child ? 3 : 2; // the body's object hears its child's contacts too
        auto place = [&](const Vector3& at) {
            GameObject* moved = c.move == Move::Trigger ? trigger : runner;
            // Moving the trigger by the opposite amount gives the same offset between the two
            // shapes, so one set of positions serves every case.
            moved->transform()->SetPosition(c.move == Move::Trigger ? -at : at);
            // Hands the new position to the physics world ahead of the step. The step must still
            // notice that the pair has to be tested again, although the move was taken over
            // earlier.
            if (c.move == Move::RunnerPushedBeforeTheStep) Physics::SyncTransforms();
        };
        for (int i = 0; i < 30; ++i)
            Engine::Step(Step);
        EXPECT_EQ(Count("T enter " + runnerSide), 1);
        EXPECT_EQ(Events().size(), perChange) << "a still pair stays inside";

        // Out past the box's corner edge, where the bounding boxes still overlap so the pair stays in the
        // broad phase (radius 0.25 from the edge at x = y = 0.5: 0.28 away), then still again.
        place({0.7f, 0.7f, 0});
        Engine::Step(Step);
        EXPECT_EQ(Count("T exit " + runnerSide), 1);
        for (int i = 0; i < 10; ++i)
            Engine::Step(Step);
        place({0.1f, 0, 0}); // back in
        Engine::Step(Step);
        EXPECT_EQ(Count("T enter " + runnerSide), 2);
        place({0.2f, 0, 0}); // a move that stays inside reports nothing
        for (int i = 0; i < 10; ++i)
            Engine::Step(Step);
        // Enter, exit and enter again make three changes: 6 events normally, 9 when the collider
        // sits on a child.
        EXPECT_EQ(Events().size(), 3 * perChange);
        EXPECT_TRUE(WellFormed());
    }
}

TEST_F(TriggerTest, NothingIsReportedWhileTimeStandsStill) {
    Trigger("T", {0, 0, 2});
    GameObject* runner = Runner();
    Time::SetTimeScale(0.0f);
    // Places the runner in the middle of the trigger while the clock is stopped. The overlap must
    // stay unreported for ten frames, yet not be lost: the first step after time resumes reports
    // it once.
    runner->transform()->SetPosition({0, 0, 2});
    for (int i = 0; i < 10; ++i)
        Engine::Step(PhysicsStep);
    EXPECT_TRUE(Events().empty());
    Time::SetTimeScale(1.0f);
    Engine::Step(PhysicsStep);
    EXPECT_EQ(Count("T enter Runner"), 1);
}

TEST_F(TriggerTest, EveryFixedStepOfALongFrameIsChecked) {
    // One 0.1 s frame is five steps; a trigger passed in between is still entered and left.
    Trigger("T", {0, 0, 2});
    GameObject* runner = Runner();
    runner->transform()->SetPosition({0, 0, 0});
    auto* rb = runner->GetComponent<Rigidbody>();
    // Made dynamic so that the solver moves it on every fixed step, where a Transform move would
    // happen once per frame. Gravity is off to keep the path straight along z.
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 20}); // 0.4 per step: inside the 1-unit trigger for a step or two
    Engine::Step(0.1f);
    // Two frames cover about 4 units, so the runner's rear tip ends near z = 3.5, beyond the box's
    // far face at 2.5, and the exit has been delivered too.
    Engine::Step(0.1f);
    EXPECT_EQ(Count("T enter Runner"), 1);
    EXPECT_EQ(Count("T exit Runner"), 1);
}

namespace {
// Switches its own trigger's partner off from inside the enter handler.
class Disarmer : public Behaviour {
protected:
    void OnTriggerEnter(Collider& other) override {
        Heard(name() + " enter " + other.name());
        if (other.name() == "Runner") other.gameObject()->SetActive(false);
        // The handler also destroys the object it is running on, so delivery has to cope with both
        // sides of the pair going away during the callback.
        Destroy(gameObject());
    }
    void OnTriggerExit(Collider& other) override { Heard(name() + " exit " + other.name()); }
};
} // namespace

TEST_F(TriggerTest, HandlersThatSwitchOffTheOtherSideDuringDeliveryAreSafe) {
    GameObject* a = GameObject::New("A");
    a->transform()->SetPosition({0, 0, 2});
    a->AddComponent<BoxCollider>()->SetIsTrigger(true);
    a->AddComponent<Disarmer>();
    // A destroys itself in its handler, so its fate is checked through the id and not through the
    // pointer.
    ObjectId aId = a->id();
    GameObject* b = Trigger("B", {0, 0, 2.2f});
    GameObject* runner = Runner();
    MoveBy(runner, {0, 0, 0.1f}, 20);
    // A's handler switches the runner off in the middle of delivering the step's enters (B's among them).
    EXPECT_EQ(Count("A enter Runner"), 1);
    EXPECT_FALSE(runner->activeSelf());
    EXPECT_TRUE(WellFormed());
    // Equal counts allow for B hearing nothing at all as well as for a matched enter and exit;
    // what they rule out is an enter left without its exit.
    EXPECT_EQ(Count("B enter Runner"), Count("B exit Runner"));
    (void)b;
    Engine::Step(PhysicsStep);
    EXPECT_EQ(Object::Find(aId), nullptr);
    EXPECT_TRUE(WellFormed());
}

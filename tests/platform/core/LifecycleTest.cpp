/*
 * Pins down the order and timing of behaviour callbacks across scene loads, activation,
 * destruction and changes made in the middle of a frame. Probes write their calls to a shared log
 * under the name of their object; a test causes one event, takes the log and compares it with the
 * exact sequence expected. Because taking the log also empties it, a spare take discards the calls
 * of the set-up. Loads and destruction take effect at the end of a stepped frame, while SetActive
 * and SetEnabled make their calls at once.
 */
#include "platform/core/Probe.h"

#include <gtest/gtest.h>

namespace {
class LifecycleTest : public CoreTest {};

// In a running scene the probe wakes before this returns. Inside a build-list function waking
// waits until the scene has been built, so the caller can still disable or deactivate what it gets
// and change which calls follow.
GameObject* WithProbe(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::New(name, parent);
    go->AddComponent<Probe>();
    return go;
}

// Adds a probe on another object during its Update, once.
class Spawner : public Behaviour {
public:
    Ref<GameObject> target;

protected:
    void Update() override {
        // The check for an existing probe limits this to one; without it each later frame would
        // add another. An empty target does nothing.
        if (target && !target->GetComponent<Probe>()) target->AddComponent<Probe>();
    }
};

// Disables another behaviour during its own Update.
class Disabler : public Behaviour {
public:
    Ref<Probe> victim;

protected:
    void Update() override {
        // Does nothing while victim is empty, so a test can choose the frame in which the
        // disabling begins.
        if (victim) victim->SetEnabled(false);
    }
};
} // namespace

// ---- scene loads ----

TEST_F(LifecycleTest, SceneLoadRunsAwakeAndEnableInCreationOrderThenStartBeforeUpdate) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     GameObject* a = WithProbe("a");
                                     // The inner call runs first, as its result is the parent
                                     // argument, so b exists before c and the creation order is a,
                                     // b, c, d.
                                     WithProbe("c", WithProbe("b", a->transform())->transform());
                                     WithProbe("d");
                                 }}});
    SceneManager::LoadScene(0);
    EXPECT_TRUE(probe::Take().empty()) << "a load waits for the end of the frame";
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable",
                                    "d.Awake", "d.OnEnable"}));
    Step();
    // The load ended the previous frame, so Start comes in this one. Each phase finishes for all
    // four objects before the next begins.
    EXPECT_EQ(probe::Take(),
              (Calls{"a.Start", "b.Start", "c.Start", "d.Start", "a.Update", "b.Update", "c.Update",
                     "d.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                                    "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}))
        << "Start runs once";
}

TEST_F(LifecycleTest, SingleLoadTearsDownTheOldSceneBeforeTheNewOneWakes) {
    SceneManager::SetBuildList({{"Old",
                                 [](Scene&) {
                                     WithProbe("child", WithProbe("old1")->transform());
                                     WithProbe("old2");
                                 }},
                                {"New", [](Scene&) {
                                     WithProbe("new1");
                                     WithProbe("new2");
                                 }}});
    SceneManager::LoadScene(0);
    Step(2);
    // The step that performs the next load first runs a frame of the old scene, whose update calls
    // would otherwise mix with the teardown being checked.
    for (Probe* p : FindObjectsOfType<Probe>())
        p->logUpdates = false;
    probe::Take();
    SceneManager::LoadScene(1);
    Step();
    // The old scene gets its OnDisable calls in full before its first OnDestroy, and both passes
    // follow creation order: old1 is made before child because it is the argument for its parent.
    EXPECT_EQ(probe::Take(), (Calls{"old1.OnDisable", "child.OnDisable", "old2.OnDisable", "old1.OnDestroy",
                                    "child.OnDestroy", "old2.OnDestroy", "new1.Awake", "new1.OnEnable",
                                    "new2.Awake", "new2.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
    EXPECT_EQ(SceneManager::loadedScenes().size(), 1u);
}

// ---- activation ----

TEST_F(LifecycleTest, SetActiveOnParentsAndChildrenCallsEnableAndDisableOnEveryChange) {
    SceneManager::CreateScene("Test");
    GameObject* root = WithProbe("root");
    GameObject* child = WithProbe("child", root->transform());
    WithProbe("leaf", child->transform());
    probe::Take();

    struct Case {
        GameObject* target;
        bool active;
        Calls expected;
    };
    // The steps build on each other. Setting child active under an inactive root, for example,
    // logs nothing but does set its flag, which is why the last step enables all three again.
    const std::vector<Case> cases = {
        {root, false, {"root.OnDisable", "child.OnDisable", "leaf.OnDisable"}},
        {root, false, {}}, // no change, no calls
        {root, true, {"root.OnEnable", "child.OnEnable", "leaf.OnEnable"}},
        {child, false, {"child.OnDisable", "leaf.OnDisable"}},
        {root, false, {"root.OnDisable"}}, // the child was already inactive
        {child, true, {}},                 // its parent is inactive: still nothing runs
        {root, true, {"root.OnEnable", "child.OnEnable", "leaf.OnEnable"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].target->SetActive(cases[i].active);
        EXPECT_EQ(probe::Take(), cases[i].expected) << "step " << i;
    }
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, AwakeRunsOnceEvenWhileDisabledAndStartWaitsForTheFirstEnabledFrame) {
    // Disabled while the scene is still being built, so the probe wakes without an OnEnable.
    SceneManager::SetBuildList(
        {{"Level", [](Scene&) { WithProbe("p")->GetComponent<Probe>()->SetEnabled(false); }}});
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(probe::Take(), Calls{"p.Awake"});
    Step();
    EXPECT_TRUE(probe::Take().empty()) << "a disabled behaviour gets no Start and no Update";

    auto* p = FindObjectOfType<Probe>();
    // Three changes with no frame between them give three calls at once, yet they still lead to a
    // single Start, in the next stepped frame.
    p->SetEnabled(true);
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_EQ(probe::Take(), (Calls{"p.OnEnable", "p.OnDisable", "p.OnEnable"}));
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(probe::Take(), (Calls{"p.OnDisable", "p.OnEnable"}));
    Step(2);
    EXPECT_EQ(probe::Take(), (Calls{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"}));
    EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ObjectInactiveAtLoadWakesOnlyWhenActivated) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     WithProbe("sleeper")->SetActive(false);
                                     WithProbe("awake");
                                 }}});
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"awake.Awake", "awake.OnEnable"}));
    // Needs true because the object is inactive. It was created first, so it is the one returned,
    // and the assertion stops the test if that changes.
    GameObject* sleeper = FindObjectOfType<Probe>(true)->gameObject();
    ASSERT_EQ(sleeper->name(), "sleeper");
    Step();
    probe::Take();
    sleeper->SetActive(true);
    EXPECT_EQ(probe::Take(), (Calls{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAnInactiveNeverAwokenObjectCallsNothing) {
    SceneManager::CreateScene("Test");
    GameObject* parent = GameObject::New("parent");
    // Comes before the child is created, so the child's probe never wakes and destruction has no
    // OnDisable or OnDestroy to pair with it.
    parent->SetActive(false);
    Ref<GameObject> child = WithProbe("child", parent->transform());
    Destroy(parent);
    Step();
    EXPECT_TRUE(probe::Take().empty());
    EXPECT_FALSE(child);
}

// ---- destroy ----

TEST_F(LifecycleTest, DestroyOfASubtreeDisablesThenDestroysEveryObjectAtTheEndOfTheFrame) {
    SceneManager::CreateScene("Test");
    GameObject* root = WithProbe("root");
    GameObject* child = WithProbe("child", root->transform());
    GameObject* leaf = WithProbe("leaf", child->transform());
    GameObject* other = WithProbe("other");
    Step();
    for (Probe* p : FindObjectsOfType<Probe>())
        p->logUpdates = false;
    probe::Take();

    // These turn false once their objects are gone. The plain child and leaf pointers must not be
    // used after the step below.
    Ref<GameObject> refChild = child, refLeaf = leaf;
    Ref<Probe> refProbe = leaf->GetComponent<Probe>();
    Destroy(child);
    EXPECT_TRUE(refChild) << "destroy waits for the end of the frame";
    EXPECT_TRUE(probe::Take().empty());
    Step();
    EXPECT_EQ(probe::Take(),
              (Calls{"child.OnDisable", "leaf.OnDisable", "child.OnDestroy", "leaf.OnDestroy"}));
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refLeaf);
    EXPECT_FALSE(refProbe);
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Root and other are left: the destroyed pair is gone from the scene's list as well as from
    // root's children.
    EXPECT_EQ(other->scene()->objects().size(), 2u);
}

// ---- the frame ----

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsOnTheNextFrame) {
    SceneManager::CreateScene("Test");
    GameObject* target = GameObject::New("late");
    // The probe is added in the middle of the first frame and wakes there, but its Start waits for
    // the next frame, and even the LateUpdate of the current one passes it by.
    GameObject::New("spawner")->AddComponent<Spawner>()->target = target;
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"late.Awake", "late.OnEnable"})) << "no Start, Update or LateUpdate yet";
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourDisabledDuringUpdateMissesTheRestOfTheFrame) {
    SceneManager::CreateScene("Test");
    // Created before the victim so that its Update runs first; the other way round the victim
    // would already have updated in that frame.
    auto* disabler = GameObject::New("disabler")->AddComponent<Disabler>();
    Probe* victim = WithProbe("victim")->GetComponent<Probe>();
    Step();
    probe::Take();
    // Set after a full frame, so the victim has had its Start and enabling it again later logs no
    // second one.
    disabler->victim = victim;
    Step();
    EXPECT_EQ(probe::Take(), Calls{"victim.OnDisable"});
    victim->SetEnabled(true);
    // Left in place, this would switch the victim off again during the next step.
    disabler->victim = nullptr;
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"victim.OnEnable", "victim.Update", "victim.LateUpdate"}));
}

TEST_F(LifecycleTest, EnabledFlagsChangedWhileInactiveTakeEffectOnActivation) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     GameObject* a = WithProbe("a");
                                     WithProbe("b");
                                     a->SetActive(false);
                                 }}});
    SceneManager::LoadScene(0);
    Step();
    probe::Take();
    // Find skips inactive objects, so a is reached through the scene of b, where it comes first
    // because it was created first.
    GameObject* a = GameObject::Find("b")->scene()->objects()[0].get();
    Probe* p = a->GetComponent<Probe>();
    p->SetEnabled(false);
    p->SetEnabled(true);
    p->SetEnabled(false);
    EXPECT_TRUE(probe::Take().empty()) << "an inactive object's behaviours get no calls";
    EXPECT_FALSE(p->enabled());
    // The last of the three changes left the probe disabled, so activation brings Awake alone, and
    // OnEnable follows when the flag is set.
    a->SetActive(true);
    EXPECT_EQ(probe::Take(), Calls{"a.Awake"}) << "awake, but disabled";
    EXPECT_FALSE(p->isActiveAndEnabled());
    p->SetEnabled(true);
    EXPECT_EQ(probe::Take(), Calls{"a.OnEnable"});
}

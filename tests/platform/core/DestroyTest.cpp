#include "platform/Debug.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/core/Probe.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {
class DestroyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::CreateScene("Test");
    }
};

// Destroys its target during Update and checks the target is still there for the rest of the frame.
class Destroyer : public Behaviour {
public:
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;

protected:
    void Update() override {
        if (!target) return;
        Destroy(target.Get());
        sawTargetAfterDestroy = static_cast<bool>(target);
    }
};

class Other : public Behaviour {};

class Ticker : public Behaviour {
public:
    int ticks = 0;

protected:
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};
} // namespace

TEST_F(DestroyTest, ReferenceReadsEmptyOnceTheFrameEnds) {
    GameObject* victim = GameObject::New("victim");
    GameObject::New("child", victim->transform());
    auto* d = GameObject::New("destroyer")->AddComponent<Destroyer>();
    d->target = victim;
    Ref<GameObject> ref = victim;
    Ref<Transform> childRef = victim->transform()->GetChild(0);
    size_t before = Object::LiveCount();
    Step();
    EXPECT_TRUE(d->sawTargetAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Object::LiveCount(), before - 4) << "two objects and their transforms are gone";
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(DestroyTest, DelayCountsScaledTime) {
    struct Case {
        float scale;
        float delay;
        int framesAlive; // frames of 1/60 s during which it must still exist
    };
    const std::vector<Case> cases = {{1.0f, 1.0f, 58}, {0.5f, 1.0f, 118}, {2.0f, 1.0f, 29}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.scale);
        Ref<GameObject> ref = GameObject::New("timed");
        Destroy(ref.Get(), c.delay);
        Step(c.framesAlive);
        EXPECT_TRUE(ref) << "scale " << c.scale;
        Step(4);
        EXPECT_FALSE(ref) << "scale " << c.scale;
    }
    Time::SetTimeScale(0.0f);
    Ref<GameObject> paused = GameObject::New("paused");
    Destroy(paused.Get(), 0.01f);
    Step(300);
    EXPECT_TRUE(paused) << "no time passes while the time scale is 0";
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_FALSE(paused);
}

TEST_F(DestroyTest, DestroyingAComponentRemovesOnlyThatComponent) {
    GameObject* go = GameObject::New("piece");
    go->AddComponent<Probe>();
    go->AddComponent<Other>();
    auto* ticker = go->AddComponent<Ticker>();
    Step();
    Ref<Probe> probeRef = go->GetComponent<Probe>();
    Ref<Ticker> tickerRef = ticker;
    for (Probe* p : FindObjectsOfType<Probe>())
        p->logUpdates = false;
    probe::Take();

    Destroy(go->GetComponent<Probe>());
    Destroy(ticker);
    EXPECT_NE(go->GetComponent<Probe>(), nullptr) << "gone only at the end of the frame";
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"piece.OnDisable", "piece.OnDestroy"}));
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(tickerRef);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(go->components().size(), 2u); // the Transform and Other
    EXPECT_EQ(RoutineScheduler::Count(), 0u) << "the destroyed behaviour's routine went with it";
}

TEST_F(DestroyTest, TransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::New("solid");
    Debug::Capture capture;
    Destroy(go->transform());
    Step();
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "Transform"));
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(GameObject::Find("solid"), go);
}

TEST_F(DestroyTest, DestroyingTwiceOrAnEmptyObjectIsHarmless) {
    Ref<GameObject> ref = GameObject::New("twice");
    Destroy(ref.Get());
    Destroy(ref.Get());
    Destroy(ref.Get(), 0.5f);
    Destroy(static_cast<GameObject*>(nullptr));
    Step(60);
    EXPECT_FALSE(ref);
}

namespace {
// Asks for its own object's destruction after a delay during its first Update.
class SelfDestroyer : public Behaviour {
public:
    float delay = 0.0f;
    bool asked = false;

protected:
    void Update() override {
        if (asked) return;
        asked = true;
        Destroy(gameObject(), delay);
    }
};
} // namespace

TEST_F(DestroyTest, DelayAskedDuringAFrameStartsCountingWithTheNextFrame) {
    // 0.04 s is 2.4 frames of 1/60 s: the object lives through the two frames after the request
    // and goes at the end of the third, as a 0.04 s wait started in the same Update would end.
    GameObject* go = GameObject::New("delayed");
    go->AddComponent<SelfDestroyer>()->delay = 0.04f;
    Ref<GameObject> ref = go;
    Step(); // Start and the request
    Step(2);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
}

// ---- hierarchy changes while an object dies ----

namespace {
// Changes the hierarchy from inside one of its object's dying callbacks.
class DyingEdit : public Behaviour {
public:
    bool inDisable = false; // else in OnDestroy
    std::function<void(DyingEdit&)> edit;

protected:
    void OnDisable() override {
        if (inDisable) Run();
    }
    void OnDestroy() override {
        if (!inDisable) Run();
    }

private:
    void Run() {
        if (!edit) return;
        auto once = std::move(edit);
        edit = nullptr;
        once(*this);
    }
};

// Every parent and child pointer in the loaded scenes points at a transform that is still alive and in the
// same scene, and every root is a live parentless object of its scene. Compares pointers only, so a
// dangling one is found without reading freed memory.
void ExpectHierarchyIntact(const char* what) {
    for (Scene* scene : SceneManager::loadedScenes()) {
        std::set<const Transform*> live;
        for (const auto& go : scene->objects())
            live.insert(go->transform());
        for (const auto& go : scene->objects()) {
            const Transform* t = go->transform();
            EXPECT_TRUE(!t->parent() || live.count(t->parent()))
                << what << ": '" << go->name() << "' has a dead parent";
            for (const Transform* child : t->children())
                EXPECT_TRUE(live.count(child)) << what << ": '" << go->name() << "' lists a dead child";
        }
        for (const GameObject* root : scene->rootObjects()) {
            bool found = false;
            for (const auto& go : scene->objects())
                found = found || go.get() == root;
            EXPECT_TRUE(found) << what << ": a dead root in '" << scene->name() << "'";
        }
    }
}
} // namespace

TEST_F(DestroyTest, ParentChangesInsideADyingObjectsCallbacksAreRefused) {
    // The dying object's subtree is already on its way out: a new child under it, an outsider moved into
    // it or a child moved out of it would be left pointing at freed objects, so each is refused with an
    // error. The refused object stays where it was (a new child is made a root).
    Prefab shellTemplate("shell template");
    struct Case {
        const char* what;
        std::function<void(DyingEdit&)> edit;
        const char* survivor; // the object the edit touched, alive afterwards, or nullptr
        bool survivorIsRoot;
    };
    const std::vector<Case> cases = {
        {"new child", [](DyingEdit& d) { GameObject::New("late child", d.transform()); }, "late child", true},
        {"copy made under it",
         [&shellTemplate](DyingEdit& d) { Instantiate(shellTemplate.root(), d.transform()); },
         "shell template", true},
        {"outsider moved in",
         [](DyingEdit& d) { GameObject::Find("outsider")->transform()->SetParent(d.transform()); },
         "outsider", true},
        {"child moved out", [](DyingEdit& d) { d.transform()->GetChild(0)->SetParent(nullptr); }, nullptr,
         false},
        {"child moved to an outsider",
         [](DyingEdit& d) {
             d.transform()->GetChild(0)->SetParent(GameObject::Find("outsider")->transform());
         },
         nullptr, false},
    };
    for (bool inDisable : {false, true})
        for (const Case& c : cases) {
            std::string what = std::string(c.what) + (inDisable ? " in OnDisable" : " in OnDestroy");
            GameObject* dying = GameObject::New("dying");
            Ref<GameObject> kept = GameObject::New("kept child", dying->transform());
            GameObject* outsider = GameObject::New("outsider");
            auto* edit = dying->AddComponent<DyingEdit>();
            edit->inDisable = inDisable;
            edit->edit = c.edit;
            Debug::Capture capture;
            Destroy(dying);
            Step();
            EXPECT_TRUE(capture.Contains(Debug::Level::Error, "'dying'"))
                << what << ": the error names the dying object";
            EXPECT_FALSE(kept) << what << ": the dying object's child went with it";
            ExpectHierarchyIntact(what.c_str());
            if (c.survivor) {
                GameObject* s = nullptr;
                for (const auto& go : SceneManager::GetActiveScene()->objects())
                    if (go->name() == c.survivor) s = go.get();
                ASSERT_NE(s, nullptr) << what;
                EXPECT_EQ(s->transform()->parent() == nullptr, c.survivorIsRoot) << what;
                if (s != outsider) Destroy(s);
            }
            Destroy(outsider);
            Step();
            EXPECT_TRUE(SceneManager::GetActiveScene()->objects().empty()) << what;
        }
}

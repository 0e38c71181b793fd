#include "platform/Debug.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/core/Probe.h"

#include <gtest/gtest.h>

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

/*
 * Copies templates and live objects with Instantiate and checks what the copy contains, where it
 * is placed and when it wakes. Most tests start from one small enemy tree whose Holder keeps
 * references into the tree, to itself and to an object outside, so remapped and untouched
 * references can be told apart. Probe components log their lifecycle calls under the object's
 * name, and a test takes that log after each step to compare it with the expected calls. Waking
 * happens inside Instantiate, so pose and parent have to be in place before it returns.
 */
#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/core/Probe.h"

#include <gtest/gtest.h>

namespace {
class InstantiateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::CreateScene("Test");
    }
};

// Holds references of every kind a game component keeps, and plain data.
class Holder : public Behaviour {
public:
    Ref<GameObject> inside;         // an object of the same tree
    Ref<Transform> insideTransform; // a component of the same tree
    Ref<Holder> self;
    Ref<GameObject> outside; // an object outside the tree
    std::vector<Ref<GameObject>> list;
    std::vector<int> numbers;
    // Filled in by Awake, so it keeps the position the object had on waking; a pose applied
    // afterwards would not show up here.
    Vector3 awakePosition{0.0f};

protected:
    void Awake() override { awakePosition = transform()->position(); }
};

// Sits ahead of two Holders in the twin test, so a component's place in the whole list differs
// from its place among the Holders.
class Marker : public Behaviour {};

// A template enemy: root (Holder, Probe) with a "Tip" child and an inactive "Hidden" child (Probe).
struct EnemyTemplate {
    Prefab prefab{"Enemy"};
    // These point at the template's own objects, so a test can show that a copy holds different
    // ones.
    GameObject* tip = nullptr;
    GameObject* hidden = nullptr;
    Holder* holder = nullptr;

    // May be null: the waking and pose tests pass nothing, which leaves the outside reference
    // empty.
    explicit EnemyTemplate(GameObject* outside) {
        GameObject* root = prefab.root();
        // Tip is created before Hidden, and the copy test relies on finding them as children 0 and
        // 1.
        tip = GameObject::New("Tip", root->transform());
        tip->transform()->SetLocalPosition({0, 2, 0});
        hidden = GameObject::New("Hidden", root->transform());
        hidden->AddComponent<Probe>();
        hidden->SetActive(false);
        holder = root->AddComponent<Holder>();
        root->AddComponent<Probe>();
        holder->inside = tip;
        holder->insideTransform = tip->transform();
        holder->self = holder;
        holder->outside = outside;
        // Mixes an inner, an outer and an inactive inner object, so each element must be remapped
        // or kept on its own merits.
        holder->list = {tip, outside, hidden};
        holder->numbers = {1, 2, 3};
    }
};
} // namespace

TEST_F(InstantiateTest, CopyIsDeepWithReferencesRemappedInsideAndKeptOutside) {
    GameObject* world = GameObject::New("World");
    EnemyTemplate t(world);
    GameObject* copy = Instantiate(t.prefab.root());
    ASSERT_NE(copy, nullptr);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    GameObject* tip = copy->transform()->GetChild(0)->gameObject();
    GameObject* hidden = copy->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(tip->name(), "Tip");
    EXPECT_NE(tip, t.tip);

    EXPECT_EQ(h->inside.Get(), tip);
    EXPECT_EQ(h->insideTransform.Get(), tip->transform());
    EXPECT_EQ(h->self.Get(), h);
    EXPECT_EQ(h->outside.Get(), world);
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0].Get(), tip);
    EXPECT_EQ(h->list[1].Get(), world);
    EXPECT_EQ(h->list[2].Get(), hidden);
    // The template keeps its own references and data.
    EXPECT_EQ(t.holder->inside.Get(), t.tip);
    // Growing the copy's vector while the template still counts three numbers shows that the two
    // share no storage.
    h->numbers.push_back(4);
    EXPECT_EQ(t.holder->numbers.size(), 3u);
    EXPECT_EQ(tip->transform()->localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, CopyWakesAtOnceAndItsInactiveChildStaysAsleep) {
    EnemyTemplate t(nullptr);
    Step(2);
    EXPECT_TRUE(probe::Take().empty()) << "template components never run";

    GameObject* copy = Instantiate(t.prefab.root());
    // Both calls are logged by the time Instantiate returns, with no step in between. Holder wakes
    // too but writes nothing to the log.
    EXPECT_EQ(probe::Take(), (Calls{"Enemy.Awake", "Enemy.OnEnable"}));
    GameObject* hidden = copy->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->activeInHierarchy());
    Step();
    EXPECT_EQ(probe::Take(), (Calls{"Enemy.Start", "Enemy.Update", "Enemy.LateUpdate"}));
    hidden->SetActive(true);
    EXPECT_EQ(probe::Take(), (Calls{"Hidden.Awake", "Hidden.OnEnable"}));
    EXPECT_FALSE(t.hidden->activeSelf()) << "the template is untouched";
}

TEST_F(InstantiateTest, CopyOfARunningObjectGetsItsOwnStart) {
    GameObject* live = GameObject::New("live");
    live->AddComponent<Probe>();
    // Runs the original past its Start first, so a copy that inherited the started state would
    // miss its own.
    Step();
    probe::Take();
    Instantiate(live);
    EXPECT_EQ(probe::Take(), (Calls{"live.Awake", "live.OnEnable"}));
    Step();
    // Copy and original share the name, so the counts carry the meaning: two objects update, but
    // one Start appears, that of the copy.
    EXPECT_EQ(probe::Take(),
              (Calls{"live.Start", "live.Update", "live.Update", "live.LateUpdate", "live.LateUpdate"}));
}

TEST_F(InstantiateTest, PoseAndParentAreSetBeforeTheCopyWakes) {
    EnemyTemplate t(nullptr);
    GameObject* holderParent = GameObject::New("Parent");
    holderParent->transform()->SetPosition({10, 0, 0});

    GameObject* placed = Instantiate(t.prefab.root(), Vector3(1, 2, 3), Mathf::Euler(0, 90, 0));
    EXPECT_EQ(placed->GetComponent<Holder>()->awakePosition, Vector3(1, 2, 3));
    // Tip sits at (0, 2, 0), on the axis of the turn, so the rotation leaves the offset alone: (1,
    // 2, 3) plus (0, 2, 0) is (1, 4, 3). The tolerance absorbs rounding.
    EXPECT_NEAR(glm::distance(placed->transform()->Find("Tip")->position(), Vector3(1, 4, 3)), 0.0f, 1e-5f);

    t.prefab.root()->transform()->SetLocalPosition({0, 0, 5});
    GameObject* child = Instantiate(t.prefab.root(), holderParent->transform());
    EXPECT_EQ(child->transform()->parent(), holderParent->transform());
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 5)) << "local pose kept under the parent";
    // The parent's (10, 0, 0) plus the local (0, 0, 5) gives this world position, which Awake can
    // see only if the parent was attached before it ran.
    EXPECT_EQ(child->GetComponent<Holder>()->awakePosition, Vector3(10, 0, 5));
    EXPECT_EQ(holderParent->transform()->GetChild(0), child->transform());
}

TEST_F(InstantiateTest, InstantiatingAComponentReturnsTheCopysTwin) {
    Prefab prefab("Piece");
    prefab.root()->AddComponent<Marker>();
    prefab.root()->AddComponent<Holder>()->numbers = {7};
    Holder* original = prefab.root()->AddComponent<Holder>();
    original->numbers = {8};

    // Picking the twin by type alone would return the first Holder, with 7; the value 8 identifies
    // the second.
    Holder* twin = Instantiate(original);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, original);
    EXPECT_EQ(twin->numbers, std::vector<int>{8}) << "the second Holder of the copy, not the first";
    EXPECT_FALSE(twin->gameObject()->isTemplate());

    Holder* placed = Instantiate(original, Vector3(0, 1, 0), QuaternionIdentity());
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 1, 0));
    EXPECT_EQ(placed->numbers, std::vector<int>{8});
}

TEST_F(InstantiateTest, EmptyOriginalIsAnError) {
    Debug::Capture capture;
    // A bare nullptr carries no type to choose an overload by, hence the cast.
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "Instantiate"));
}

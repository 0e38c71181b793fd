/*
 * Exercises the transform tree, the component queries on an object and its relatives, and the
 * scene-wide finds, inside a scene that the fixture makes before each test body. Typed queries are
 * compared with a slower, plain answer: casts over one object's component list, and a walk over
 * the loaded scenes for the finds. The longest test makes a run of changes to one set of objects
 * and repeats the comparison between them, so a stale answer shows at the first check after the
 * change behind it. The expected lists fix order as well as content, which makes creation order in
 * the tests matter.
 */
#include "platform/Debug.h"
#include "platform/core/Probe.h"

#include <gtest/gtest.h>

namespace {
class HierarchyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Test bodies create root objects without naming a scene, so one is made here, once the
        // base set-up has run.
        SceneManager::CreateScene("Test");
    }
};

// Carries no state, since the queries tell components apart by type. A query for Part must also
// return a Special, while OtherBehaviour shares only the Behaviour base with it.
class Part : public Behaviour {};
class OtherBehaviour : public Behaviour {};

// For the typed queries: a derived behaviour, an interface outside the component tree and a behaviour
// that carries it as a second base (so the cast moves the pointer).
class Special : public Part {};
// Has no Component base, so a query for it can succeed only by casting across from the component
// side of an object such as MarkedPart.
struct Marked {
    virtual ~Marked() = default;
    // Differs from the 3 that the test writes, so reading 3 back through a Marked pointer proves
    // that it points at the right part of the object.
    int mark = 7;
};
class MarkedPart : public Behaviour, public Marked {};

// What GetComponent / GetComponents / GetComponentsInChildren must answer: a dynamic_cast of each live
// component, in order.
template <class T> void ExpectQueriesAgreeWithCasts(const GameObject* go) {
    SCOPED_TRACE(go->name() + " as " + typeid(T).name());
    std::vector<T*> expected;
    // The list is walked from the front, so the first hit is also the one GetComponent has to
    // return, and no hit means null.
    for (const auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) expected.push_back(t);
    EXPECT_EQ(go->GetComponent<T>(), expected.empty() ? nullptr : expected.front());
    EXPECT_EQ(go->GetComponents<T>(), expected);
    // Holds only for an object without children, because a matching component on a child would
    // lengthen the result. Passing true keeps the object's own active state out of the comparison.
    EXPECT_EQ(go->GetComponentsInChildren<T>(true), expected) << "no children here";
}

// Asks one object for base, derived and unrelated types in turn, so an answer remembered for one
// type and handed out for another would fail here.
void ExpectEveryQueryAgrees(const GameObject* go) {
    ExpectQueriesAgreeWithCasts<Component>(go);
    ExpectQueriesAgreeWithCasts<Behaviour>(go);
    ExpectQueriesAgreeWithCasts<Part>(go);
    ExpectQueriesAgreeWithCasts<Special>(go);
    ExpectQueriesAgreeWithCasts<Other>(go);
    ExpectQueriesAgreeWithCasts<Marked>(go);
    ExpectQueriesAgreeWithCasts<MarkedPart>(go);
    ExpectQueriesAgreeWithCasts<Transform>(go);
}

std::vector<std::string> ChildNames(const Transform* t) {
    std::vector<std::string> out;
    for (Transform* c : t->children())
        out.push_back(c->name());
    return out;
}
} // namespace

// Each move starts from the order the previous one left, so the expected lists have to be read in
// sequence.
TEST_F(HierarchyTest, SiblingIndicesFollowCreationAndMoves) {
    GameObject* holder = GameObject::New("StackHolder");
    for (const char* n : {"s0", "s1", "s2", "s3"})
        GameObject::New(n, holder->transform());
    Transform* h = holder->transform();
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    EXPECT_EQ(h->GetChild(2)->GetSiblingIndex(), 2);

    h->GetChild(3)->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s3", "s0", "s1", "s2"}));
    h->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    // The index is the final position, counted with the moved child taken out: without s0 the row
    // is s1, s2, s3, and inserting at 2 gives s1, s2, s0, s3.
    h->GetChild(0)->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s1", "s2", "s0", "s3"}));
    h->GetChild(0)->SetSiblingIndex(99); // clamped to the end
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s2", "s0", "s3", "s1"}));

    // A re-parented object becomes the last child; leaving makes the others close up.
    GameObject* loose = GameObject::New("loose");
    loose->transform()->SetParent(h);
    // Four children hold indices 0 to 3, so the newcomer gets 4.
    EXPECT_EQ(loose->transform()->GetSiblingIndex(), 4);
    // Takes out s2, the first child, and makes it a root. The rest shift down by one, loose from 4
    // to 3, which leaves index 4 just past the end.
    h->GetChild(0)->SetParent(nullptr);
    EXPECT_EQ(ChildNames(h), (std::vector<std::string>{"s0", "s3", "s1", "loose"}));
    EXPECT_EQ(h->GetChild(4), nullptr);
    EXPECT_EQ(h->GetChild(-1), nullptr);

    // Roots have sibling indices in their scene too.
    Scene* scene = holder->scene();
    // Detaching s2 appended it to the roots of the scene, after the holder. The object named loose
    // was a root for a while too, but left that list when it got a parent.
    EXPECT_EQ(scene->rootObjects().back()->name(), "s2");
    EXPECT_EQ(holder->transform()->GetSiblingIndex(), 0);
}

TEST_F(HierarchyTest, FindByPathAndAncestry) {
    GameObject* pen = GameObject::New("Pen");
    GameObject* body = GameObject::New("Body", pen->transform());
    GameObject* tip = GameObject::New("Tip", body->transform());
    EXPECT_EQ(pen->transform()->Find("Body"), body->transform());
    // A slash steps down one level, so each part of the path names a direct child of the object
    // found before it.
    EXPECT_EQ(pen->transform()->Find("Body/Tip"), tip->transform());
    EXPECT_EQ(pen->transform()->Find("Tip"), nullptr) << "only direct children by a bare name";
    EXPECT_EQ(pen->transform()->Find("Body/Nope"), nullptr);
    EXPECT_TRUE(tip->transform()->IsChildOf(pen->transform()));
    EXPECT_FALSE(pen->transform()->IsChildOf(tip->transform()));
    EXPECT_EQ(tip->transform()->root(), pen->transform());

    Debug::Capture capture;
    // Accepting this would close a loop from Pen through Body and Tip back to Pen. The call logs
    // an error and leaves Pen a root. The capture has to exist beforehand to see the message.
    pen->transform()->SetParent(tip->transform());
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "descendant"));
    EXPECT_EQ(pen->transform()->parent(), nullptr);
}

TEST_F(HierarchyTest, ChildQueriesSkipInactiveObjectsUnlessAsked) {
    GameObject* root = GameObject::New("root");
    GameObject* off = GameObject::New("off", root->transform());
    GameObject* under = GameObject::New("under", off->transform());
    GameObject* on = GameObject::New("on", root->transform());
    Part* hiddenPart = under->AddComponent<Part>();
    Part* visiblePart = on->AddComponent<Part>();
    // Hides under as well, although its own flag stays set. Since off was created before on,
    // hiddenPart comes first once inactive objects are included.
    off->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Part>(), visiblePart);
    EXPECT_EQ(root->GetComponentInChildren<Part>(true), hiddenPart) << "depth first, in sibling order";
    EXPECT_EQ(root->GetComponentsInChildren<Part>(), std::vector<Part*>{visiblePart});
    EXPECT_EQ(root->GetComponentsInChildren<Part>(true), (std::vector<Part*>{hiddenPart, visiblePart}));
    EXPECT_EQ(off->GetComponentInChildren<Part>(), nullptr);
    // The object a search starts from is filtered like its children: under carries hiddenPart
    // itself, yet the default query comes back empty.
    EXPECT_TRUE(under->GetComponentsInChildren<Part>().empty())
        << "an object whose parent is inactive is inactive itself";
    EXPECT_EQ(under->GetComponentsInChildren<Part>(true), std::vector<Part*>{hiddenPart});
    EXPECT_EQ(root->GetComponentInChildren<OtherBehaviour>(true), nullptr);
}

TEST_F(HierarchyTest, ParentQueryWalksUpFromTheObjectItself) {
    GameObject* runner = GameObject::New("runner");
    GameObject* rig = GameObject::New("rig", runner->transform());
    GameObject* collider = GameObject::New("collider", rig->transform());
    // Parts are added from the top of the chain downwards, so each new one is nearer to collider
    // than the last and must take over as the answer.
    Part* top = runner->AddComponent<Part>();
    EXPECT_EQ(collider->GetComponentInParent<Part>(), top);
    Part* mid = rig->AddComponent<Part>();
    EXPECT_EQ(collider->GetComponentInParent<Part>(), mid) << "the nearest one";
    Part* own = collider->AddComponent<Part>();
    EXPECT_EQ(collider->GetComponentInParent<Part>(), own);
    EXPECT_EQ(runner->GetComponentInParent<OtherBehaviour>(), nullptr);
}

TEST_F(HierarchyTest, SceneWideFindsSeeOnlyActiveObjectsByDefault) {
    // Both objects share a name and a tag, which leaves creation order and active state to decide
    // between them.
    GameObject* first = GameObject::New("Player");
    first->SetTag("Player");
    Part* firstPart = first->AddComponent<Part>();
    GameObject* second = GameObject::New("Player");
    second->SetTag("Player");
    Part* secondPart = second->AddComponent<Part>();

    EXPECT_EQ(FindObjectOfType<Part>(), firstPart) << "creation order";
    EXPECT_EQ(GameObject::FindWithTag("Player"), first);
    EXPECT_TRUE(first->CompareTag("Player"));
    first->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Part>(), secondPart);
    EXPECT_EQ(FindObjectOfType<Part>(true), firstPart);
    EXPECT_EQ(FindObjectsOfType<Part>(), std::vector<Part*>{secondPart});
    EXPECT_EQ(FindObjectsOfType<Part>(true), (std::vector<Part*>{firstPart, secondPart}));
    EXPECT_EQ(GameObject::FindWithTag("Player"), second);
    EXPECT_EQ(GameObject::Find("Player"), second);
    second->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Part>(), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // A disabled behaviour on an active object is still found.
    first->SetActive(true);
    // The enabled flag belongs to the behaviour and does not filter finds; what counts is whether
    // its object is active. The second object is still inactive, so firstPart is the one
    // candidate.
    firstPart->SetEnabled(false);
    EXPECT_EQ(FindObjectOfType<Part>(), firstPart);
}

TEST_F(HierarchyTest, TemplatesAreNotFoundInTheScene) {
    Prefab prefab("Template");
    prefab.root()->AddComponent<Part>();
    prefab.root()->SetTag("Player");
    // Passing true lets inactive objects through, so a null here means the template is left out
    // for being a template, not for being inactive.
    EXPECT_EQ(FindObjectOfType<Part>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_NE(prefab.root()->GetComponentInChildren<Part>(), nullptr)
        << "but they can be searched themselves";
}

TEST_F(HierarchyTest, TypedQueriesAnswerAsACastWouldOnEveryKindOfObject) {
    // Types first met on a template, then on its copy, then on an object made at run time: each query
    // type keeps its own answers, the derived and the second-base cases included.
    Prefab prefab("Template");
    GameObject* original = prefab.root();
    // The value is written through MarkedPart and read back through Marked, so both pointers must
    // lead to the same object.
    original->AddComponent<MarkedPart>()->mark = 3;
    original->AddComponent<Special>();
    ExpectEveryQueryAgrees(original);
    EXPECT_EQ(original->GetComponent<Marked>()->mark, 3) << "the pointer is moved to the second base";

    GameObject* copy = Instantiate(original);
    ExpectEveryQueryAgrees(copy);
    // static_cast applies the offset of the second base at compile time, giving an address to
    // compare with the one the query found at run time.
    EXPECT_EQ(copy->GetComponent<Marked>(), static_cast<Marked*>(copy->GetComponent<MarkedPart>()));

    GameObject* live = GameObject::New("live");
    live->AddComponent<Other>();
    live->AddComponent<Special>();
    live->AddComponent<Part>();
    ExpectEveryQueryAgrees(live);
    EXPECT_EQ(live->GetComponents<Part>().size(), 2u) << "a Special is a Part";
    EXPECT_EQ(live->GetComponent<Marked>(), nullptr);

    // Removal waits for the end of the frame, hence the step. Answers given for this object before
    // it must not survive, or the removed Special would still be returned.
    Destroy(live->GetComponent<Special>());
    Engine::Step(0.02f);
    ExpectEveryQueryAgrees(live);
    EXPECT_EQ(live->GetComponent<Special>(), nullptr);
}

TEST_F(HierarchyTest, LayersOutsideTheRangeAreRefused) {
    GameObject* go = GameObject::New("runner");
    // A layer that is accepted comes first, so a refusal shows as the value staying at 8. The two
    // bad values then log one error each.
    go->SetLayer(8);
    Debug::Capture capture;
    go->SetLayer(32);
    go->SetLayer(-1);
    EXPECT_EQ(go->layer(), 8);
    EXPECT_EQ(capture.Count(Debug::Level::Error), 2u);
}

namespace {
// What a scan of every loaded scene finds: scene by scene, objects in creation order, components in order.
template <class T> std::vector<T*> Scanned(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::loadedScenes())
        for (const auto& go : scene->objects()) {
            // Filters by the object's state in the hierarchy and ignores the enabled flag of the
            // components, the same rule the finds follow.
            if (!includeInactive && !go->activeInHierarchy()) continue;
            // Leans on GetComponents, which the tests above compare with plain casts, so the scan
            // does not depend on the finds it is used to judge.
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        }
    return out;
}

template <class T> void ExpectFindsAsAScanWould(const std::string& when) {
    for (bool includeInactive : {false, true}) {
        // Scanned afresh on each call, so the expectation follows the scenes as they are now. The
        // single find must give the front of this same list, or null when it is empty.
        std::vector<T*> scanned = Scanned<T>(includeInactive);
        EXPECT_EQ(FindObjectsOfType<T>(includeInactive), scanned) << when << ", inactive " << includeInactive;
        EXPECT_EQ(FindObjectOfType<T>(includeInactive), scanned.empty() ? nullptr : scanned.front())
            << when << ", inactive " << includeInactive;
    }
}

// An object with two matching components appears twice, which lets the name lists show how many
// parts each object contributes.
std::vector<std::string> OwnerNames(const std::vector<Part*>& parts) {
    std::vector<std::string> out;
    for (const Part* p : parts)
        out.push_back(p->name());
    return out;
}
} // namespace

TEST_F(HierarchyTest, SceneWideFindsKeepTheScanOrderThroughEveryChange) {
    // Registers the level without loading it; LoadScene(0) near the end of the test builds it. Its
    // hidden object shows up only in finds that include inactive ones.
    SceneManager::SetBuildList({{"Next", [](Scene&) {
                                     GameObject::New("next")->AddComponent<Part>();
                                     GameObject* hidden = GameObject::New("next hidden");
                                     hidden->AddComponent<Special>();
                                     hidden->SetActive(false);
                                 }}});
    SceneManager::AddScene("Extra", [](Scene&) { GameObject::New("extra")->AddComponent<Special>(); });
    // Alive for the whole test with a Part on it, so a find that let templates in would fail at
    // the first check.
    Prefab prefab("template");
    prefab.root()->AddComponent<Part>();

    GameObject* a = GameObject::New("a");
    Part* aFirst = a->AddComponent<Part>();
    a->AddComponent<OtherBehaviour>();
    a->AddComponent<Special>();
    GameObject* b = GameObject::New("b");
    b->AddComponent<OtherBehaviour>();
    GameObject* b1 = GameObject::New("b1", b->transform());
    b1->AddComponent<Special>();
    GameObject* c = GameObject::New("c");
    c->AddComponent<Part>();
    // Covers a base type, a type derived from it, an unrelated one and Transform, so a change that
    // touches one type is also checked against the others.
    auto check = [](const std::string& when) {
        ExpectFindsAsAScanWould<Part>(when);
        ExpectFindsAsAScanWould<Special>(when);
        ExpectFindsAsAScanWould<OtherBehaviour>(when);
        ExpectFindsAsAScanWould<Transform>(when);
    };
    check("built");
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Part>()), (std::vector<std::string>{"a", "a", "b1", "c"}));

    // Takes b1 out of the default finds along with b. Disabling the Special on a must change
    // nothing.
    b->SetActive(false);
    a->GetComponent<Special>()->SetEnabled(false);
    check("b deactivated");
    b->SetActive(true);
    b->AddComponent<Part>(); // after b's Other, but b still comes before b1
    check("b reactivated with a new part");
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Part>()), (std::vector<std::string>{"a", "a", "b", "b1", "c"}));

    // The component stays in place until the frame ends, so scan and find are compared once in
    // that interval and once after the step.
    Destroy(aFirst);
    check("a part destroyed, before the frame ends");
    Step();
    check("a part destroyed");
    // The first Part of a is gone by now, so this copy brings one matching component, its Special.
    // The copy of the template is an ordinary object that finds do see.
    Instantiate(a);
    Instantiate(prefab.root());
    check("copies made");
    DontDestroyOnLoad(c);
    b1->transform()->SetParent(c->transform()); // follows c into the kept scene, after it
    check("c kept across loads, b1 under it");
    b1->transform()->SetSiblingIndex(0);
    b->transform()->SetAsFirstSibling();
    check("siblings reordered (the scene's creation order stands)");
    // a contributes its Special and b its added Part, then come the two copies, and last the kept
    // scene with c and b1. Moving b to the front of the roots did not move it ahead of a.
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Part>()),
              (std::vector<std::string>{"a", "b", "a", "template", "c", "b1"}));

    SceneManager::LoadScene("Extra", SceneManager::LoadSceneMode::Additive);
    Step();
    check("an additive scene");
    // b1 hangs under c by now, so it outlives its former parent.
    Destroy(b);
    Step();
    check("b destroyed");
    // A single load replaces the test scene and the additive one, while c and b1 stay in the kept
    // scene, listed after the new objects.
    SceneManager::LoadScene(0);
    Step();
    check("the next scene");
    EXPECT_EQ(OwnerNames(FindObjectsOfType<Part>(true)),
              (std::vector<std::string>{"next", "next hidden", "c", "b1"}));
    Engine::Reset();
    EXPECT_EQ(FindObjectsOfType<Part>(true), std::vector<Part*>{}) << "nothing after a reset";
}

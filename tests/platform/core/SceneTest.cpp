/*
 * Checks how scenes are loaded, replaced, added and unloaded, and what becomes of the objects in
 * them. LoadScene only queues a request; the next Step runs its frame and then carries out the
 * loads, which is why nearly every request here is followed by a Step. A scene's builder function
 * fills it during the load. Small behaviours act from inside Update, Awake or OnDestroy, to test
 * requests and object creation at awkward moments. The last tests make sure that nothing created
 * during an unload or a reset survives it.
 */
#include "platform/Debug.h"
#include "platform/core/Probe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class SceneTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The position in this list is the build index: Boot is 0 and Level is 1. The additive
        // scene is registered by name only and has no index.
        SceneManager::SetBuildList({{"Boot", [](Scene&) { GameObject::New("boot object"); }},
                                    {"Level", [](Scene&) { GameObject::New("level object"); }}});
        SceneManager::AddScene("Additive Scene", [](Scene&) { GameObject::New("shared object"); });
    }
};

// Asks for a scene load during its Update and records what it sees right after.
class Loader : public Behaviour {
public:
    // A negative index means no request is waiting.
    int index = -1;
    std::string* sceneAfterRequest = nullptr; // outlives the loader, which goes with its scene

protected:
    void Update() override {
        if (index < 0) return;
        // Only queues the load, so the name read next is still that of the old scene.
        SceneManager::LoadScene(index);
        *sceneAfterRequest = SceneManager::GetActiveScene()->name();
        // Makes the request a single one; otherwise each further Update would ask again.
        index = -1;
    }
};

// Moves its object out of the loading scene while the scene wakes.
class KeepOnWake : public Behaviour {
protected:
    // Takes the object out of its scene while that scene is still going through its objects to
    // wake them.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

class Counter : public Behaviour {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};
} // namespace

TEST_F(SceneTest, LoadTakesEffectAfterTheFrame) {
    // Brings in Boot first, so the loader is created there and later disappears with it.
    SceneManager::LoadScene(0);
    Step();
    auto* loader = GameObject::New("loader")->AddComponent<Loader>();
    std::string seen;
    loader->index = 1;
    loader->sceneAfterRequest = &seen;
    Step();
    EXPECT_EQ(seen, "Boot");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NE(GameObject::Find("level object"), nullptr);
    EXPECT_EQ(GameObject::Find("boot object"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheFirstScene) {
    SceneManager::LoadScene(1);
    Step();
    SceneManager::LoadScene("Additive Scene", SceneManager::LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::loadedScenes().size(), 2u);
    // An additive load leaves the active scene alone, and the active scene is where new objects
    // without a parent or named scene go.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level") << "new objects still go to the level";
    EXPECT_NE(GameObject::Find("level object"), nullptr);
    EXPECT_NE(GameObject::Find("shared object"), nullptr);
    ASSERT_NE(SceneManager::GetSceneByName("Additive Scene"), nullptr);
    // Scenes outside the build list report -1.
    EXPECT_EQ(SceneManager::GetSceneByName("Additive Scene")->buildIndex(), -1);
    // A Single load replaces both.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(SceneManager::loadedScenes().size(), 1u);
    EXPECT_EQ(GameObject::Find("shared object"), nullptr);
}

// The order matters: carried out the other way round, the Single load would replace the additive
// scene and leave only Level.
TEST_F(SceneTest, LoadsRequestedInOneFrameHappenInRequestOrder) {
    SceneManager::LoadScene(1);
    SceneManager::LoadScene("Additive Scene", SceneManager::LoadSceneMode::Additive);
    Step();
    std::vector<std::string> names;
    for (Scene* s : SceneManager::loadedScenes())
        names.push_back(s->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Additive Scene"}));
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    SceneManager::LoadScene(0);
    Step();
    // Begins after Boot has loaded, so only the three refused requests are counted.
    Debug::Capture capture;
    SceneManager::LoadScene(7);
    SceneManager::LoadScene(-1);
    SceneManager::LoadScene("Nowhere");
    // A refused request is not queued at all, so the next frame has nothing to load and Boot
    // stays.
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    Step();
    EXPECT_EQ(capture.Count(Debug::Level::Error), 3u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesASingleLoad) {
    SceneManager::LoadScene(0);
    Step();
    GameObject* keeper = GameObject::New("AdManager");
    GameObject::New("child", keeper->transform());
    auto* counter = keeper->AddComponent<Counter>();
    // Silences the per-frame entries; otherwise the kept probe's own Update would fill the log
    // that must be empty after the load.
    keeper->AddComponent<Probe>()->logUpdates = false;
    DontDestroyOnLoad(keeper);
    Ref<GameObject> ref = keeper;
    // Lets the first frame's calls, Start among them, happen before the log is emptied and the
    // baseline taken.
    Step();
    probe::Take();
    int updates = counter->updates;

    SceneManager::LoadScene(1);
    Step();
    EXPECT_TRUE(probe::Take().empty()) << "no OnDisable/OnDestroy for the kept object";
    EXPECT_TRUE(ref);
    // A kept root takes its children along.
    EXPECT_EQ(keeper->transform()->childCount(), 1);
    EXPECT_TRUE(keeper->activeInHierarchy());
    EXPECT_EQ(keeper->scene(), &SceneManager::DontDestroyScene());
    EXPECT_EQ(FindObjectOfType<Counter>(), counter);
    Step();
    // One Update comes from the frame that ends with the load and one from the frame after it, so
    // the kept object misses none.
    EXPECT_EQ(counter->updates, updates + 2) << "it kept running through the load";
}

// When "keeper" leaves the list during its own Awake, the objects behind it move up. A walk that
// simply went on to the next position would pass over "next", so probes stand both before and
// after it.
TEST_F(SceneTest, AnObjectKeptWhileItsSceneWakesLeavesTheOthersAwake) {
    SceneManager::AddScene("Shared", [](Scene&) {
        GameObject::New("first")->AddComponent<Probe>()->logUpdates = false;
        GameObject::New("keeper")->AddComponent<KeepOnWake>();
        GameObject::New("next")->AddComponent<Probe>()->logUpdates = false;
        GameObject::New("last")->AddComponent<Probe>()->logUpdates = false;
    });
    SceneManager::LoadScene("Shared");
    Step(); // the load, at the frame's end
    Step(); // Start before the first Update
    std::vector<std::string> log = probe::Take();
    // Only the presence of each hook is checked, not the order between objects.
    for (const char* name : {"first", "next", "last"})
        for (const char* hook : {"Awake", "OnEnable", "Start"})
            EXPECT_NE(std::find(log.begin(), log.end(), std::string(name) + "." + hook), log.end())
                << name << "." << hook << " never ran";
    EXPECT_EQ(GameObject::Find("keeper")->scene(), &SceneManager::DontDestroyScene());
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildIsRefused) {
    SceneManager::LoadScene(0);
    Step();
    GameObject* parent = GameObject::New("parent");
    GameObject* child = GameObject::New("child", parent->transform());
    Debug::Capture capture;
    DontDestroyOnLoad(child);
    // Only root objects can be kept, and the warning says so; the child stays in its parent's
    // scene.
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "root"));
    EXPECT_EQ(child->scene(), parent->scene());
}

TEST_F(SceneTest, BuilderObjectsAreInTheirSceneInCreationOrder) {
    // Shows three ways into the scene being built: by default, through a parent, and by naming the
    // scene. All three count as objects, but only "a" and "b" are roots.
    SceneManager::SetBuildList({{"Built", [](Scene& scene) {
                                     GameObject* a = GameObject::New("a");
                                     GameObject::New("a1", a->transform());
                                     GameObject::New("b", scene);
                                 }}});
    SceneManager::LoadScene(0);
    Step();
    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene->objects().size(), 3u);
    EXPECT_EQ(scene->objects()[0]->name(), "a");
    EXPECT_EQ(scene->objects()[1]->name(), "a1");
    EXPECT_EQ(scene->rootCount(), 2u);
    EXPECT_TRUE(scene->isLive());
    // Setting a build list replaces the earlier one, so the two entries from SetUp are gone.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
}

namespace {
// Makes a new object while its scene unloads.
class MakesObjectOnDestroy : public Behaviour {
protected:
    // Names no scene, so the new object has to be placed while the scene it would belong to is
    // going away.
    void OnDestroy() override { GameObject::New("made while unloading"); }
};
} // namespace

TEST_F(SceneTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    SceneManager::LoadScene(0);
    Step();
    GameObject::New("maker")->AddComponent<MakesObjectOnDestroy>();
    SceneManager::LoadScene(1);
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    // Looks through every loaded scene, since the object could have slipped into the new one
    // instead of going with the old.
    for (Scene* scene : SceneManager::loadedScenes())
        for (const auto& go : scene->objects())
            EXPECT_NE(go->name(), "made while unloading") << scene->name();
    // No extra scene may have come up to hold the object either.
    EXPECT_EQ(SceneManager::GetSceneByName("Untitled"), nullptr);
}

namespace {
// Makes a probed object when destroyed, wherever it lives.
class MakesProbeOnDestroy : public Behaviour {
public:
    // Static because the makers are destroyed before the test can look. It also carries over from
    // case to case, so it is cleared before each reset.
    static inline std::vector<Ref<GameObject>> made;

protected:
    void OnDestroy() override {
        GameObject* go = GameObject::New("made during reset");
        go->AddComponent<Probe>();
        made.push_back(go);
    }
};
} // namespace

TEST_F(SceneTest, ResetLeavesNothingMadeWhileItUnloads) {
    struct Case {
        const char* what;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        {"in the active scene", [] { GameObject::New("maker")->AddComponent<MakesProbeOnDestroy>(); }},
        {"in an additive scene",
         [] {
             SceneManager::LoadScene("Additive Scene", SceneManager::LoadSceneMode::Additive);
             // The additive scene exists only after this frame; without it the lookup below would
             // return null and be dereferenced.
             Step();
             GameObject* go = GameObject::New("maker", *SceneManager::GetSceneByName("Additive Scene"));
             go->AddComponent<MakesProbeOnDestroy>();
         }},
        {"kept across loads",
         [] {
             GameObject* go = GameObject::New("maker");
             go->AddComponent<MakesProbeOnDestroy>();
             DontDestroyOnLoad(go);
         }},
    };
    for (const Case& c : cases) {
        SceneManager::LoadScene(1);
        Step();
        c.build();
        Step();
        MakesProbeOnDestroy::made.clear();
        Engine::Reset();
        // Proves that OnDestroy really ran and made something; with an empty list the loop below
        // would pass without checking anything.
        ASSERT_FALSE(MakesProbeOnDestroy::made.empty()) << c.what;
        for (const Ref<GameObject>& made : MakesProbeOnDestroy::made)
            EXPECT_FALSE(made) << c.what;
        EXPECT_TRUE(SceneManager::loadedScenes().empty()) << c.what << ": no scene outlives a reset";
        // Discards what probes logged up to and during the reset, so the last check sees only
        // calls made in the fresh scene.
        probe::Take();
        SceneManager::CreateScene("fresh");
        // A probe still waiting for its Awake or Start would get it in this frame and show up in
        // the log.
        Step();
        EXPECT_EQ(probe::Take(), Calls{}) << c.what << ": nothing from before wakes in a fresh scene";
    }
}

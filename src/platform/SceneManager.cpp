/*
 * Queues scene loads and carries them out later, and owns the loaded scenes and the one that
 * survives loads. LoadScene checks a request and queues it; ProcessPendingLoads takes the queue
 * and performs each load: for a Single load it unloads the old scenes, then it builds the new
 * scene and makes it live. CreateScene and DontDestroyScene skip the queue and work at once. All
 * of it shares one State, whose active and underConstruction pointers own nothing and must be
 * moved on before their scene is deleted.
 */
#include "platform/SceneManager.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Lifecycle.h"
#include "platform/graphics/RenderSettings.h"

#include <algorithm>
#include <deque>

namespace {
struct PendingLoad {
    int buildIndex;
    std::string name;
    SceneManager::LoadSceneMode mode;
};

struct State {
    std::vector<SceneManager::Entry> buildList;
    std::vector<SceneManager::Entry> named;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> keep; // never unloaded
    Scene* active = nullptr;
    Scene* underConstruction = nullptr;
    std::deque<PendingLoad> pending;
};

State& state() {
    static State s;
    return s;
}

void Unload(Scene& scene) {
    detail::Lifecycle::Unload(scene);
}

// The build list is searched first, so it wins over an added scene of the same name. A scene found
// only among the added ones gives -1; with no match, buildIndex is left untouched. The returned
// pointer points into a vector and lasts only until that list changes.
const SceneManager::Entry* FindByName(const std::string& name, int* buildIndex) {
    State& s = state();
    for (size_t i = 0; i < s.buildList.size(); ++i)
        if (s.buildList[i].name == name) {
            *buildIndex = static_cast<int>(i);
            return &s.buildList[i];
        }
    for (const auto& e : s.named)
        if (e.name == name) {
            *buildIndex = -1;
            return &e;
        }
    return nullptr;
}

void Perform(const PendingLoad& load) {
    State& s = state();
    const SceneManager::Entry* entry = nullptr;
    int buildIndex = load.buildIndex;
    if (buildIndex >= 0)
        entry = &s.buildList[buildIndex];
    else
        entry = FindByName(load.name, &buildIndex);
    // The name was checked when the load was requested, but the lists may have changed since.
    if (!entry) return;

    if (load.mode == SceneManager::LoadSceneMode::Single) {
        // Unloading may destroy more objects through callbacks; flush them with the scenes.
        // The old scene stays active while it unloads, so objects made by its OnDisable/OnDestroy
        // handlers go down with it instead of into a stray scene.
        std::vector<std::unique_ptr<Scene>> old = std::move(s.loaded);
        s.loaded.clear();
        // All of them leave the list before the first one unloads, so callbacks asking for listed
        // scenes don't find a neighbour that is about to go.
        for (auto& scene : old)
            detail::SetListed(*scene, false);
        for (auto& scene : old)
            Unload(*scene);
        Engine::FlushDestroyed();
        // The old scenes are deleted at the end of this block, so the pointer must let go of them
        // first.
        s.active = nullptr;
        // The look (light, fog, sky) belongs to the scene: the next one starts from the defaults.
        RenderSettings::Reset();
    }
    auto scene = std::make_unique<Scene>(entry->name, buildIndex);
    Scene* raw = scene.get();
    detail::SetListed(*raw, true);
    s.loaded.push_back(std::move(scene));
    // An additive load leaves the current active scene in place and takes the role only when there
    // is none.
    if (load.mode == SceneManager::LoadSceneMode::Single || !s.active) s.active = raw;

    // Saved and put back instead of set to null, so a build nested inside another leaves the outer
    // scene marked as under construction.
    Scene* outer = s.underConstruction;
    s.underConstruction = raw;
    SceneManager::Builder build = entry->build; // the builder may change the lists
    if (build) build(*raw);
    s.underConstruction = outer;
    // The lifecycle starts only after the builder has returned, when the scene's initial objects
    // are in place.
    SceneManager::MakeLive(*raw);
}
} // namespace

std::vector<Scene*> detail::LoadedScenes() {
    return SceneManager::loadedScenes();
}

void SceneManager::SetBuildList(std::vector<Entry> entries) {
    state().buildList = std::move(entries);
}

void SceneManager::AddScene(std::string name, Builder build) {
    auto& named = state().named;
    for (auto& e : named)
        if (e.name == name) {
            // Replaced in place: a second entry with this name would never be reached, as
            // FindByName stops at the first.
            e.build = std::move(build);
            return;
        }
    named.push_back({std::move(name), std::move(build)});
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(state().buildList.size());
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("LoadScene: build index " + std::to_string(buildIndex) +
                        " is not in the build list (" + std::to_string(sceneCountInBuildSettings()) +
                        " scenes)");
        return;
    }
    state().pending.push_back({buildIndex, {}, LoadSceneMode::Single});
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = -1;
    if (!FindByName(name, &index)) {
        Debug::LogError("LoadScene: no scene named '" + name + "'");
        return;
    }
    // The index found above is dropped; -1 makes Perform look the name up again, so a builder
    // replaced in the meantime is the one that runs.
    state().pending.push_back({-1, name, mode});
}

void SceneManager::ProcessPendingLoads() {
    State& s = state();
    // Loads requested while these run (a boot scene opening a level) wait for the next frame.
    std::deque<PendingLoad> now;
    // Swapping leaves s.pending empty for new requests, which would otherwise grow the deque
    // during the loop and invalidate its iterators.
    now.swap(s.pending);
    for (const auto& load : now)
        Perform(load);
}

Scene& SceneManager::CreateScene(const std::string& name) {
    State& s = state();
    auto scene = std::make_unique<Scene>(name, -1);
    Scene* raw = scene.get();
    detail::SetListed(*raw, true);
    detail::Lifecycle::MakeLive(*raw);
    s.loaded.push_back(std::move(scene));
    s.active = raw;
    return *raw;
}

Scene* SceneManager::GetActiveScene() {
    State& s = state();
    // Asking for the active scene can therefore create one; ActiveBuildIndex then returns -1.
    if (!s.active) CreateScene("Untitled");
    return s.active;
}

int SceneManager::ActiveBuildIndex() {
    return GetActiveScene()->buildIndex();
}

std::vector<Scene*> SceneManager::loadedScenes() {
    State& s = state();
    std::vector<Scene*> out;
    out.reserve(s.loaded.size() + 1);
    for (auto& scene : s.loaded)
        out.push_back(scene.get());
    if (s.keep) out.push_back(s.keep.get());
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // If several scenes share a name, the one loaded first is returned.
    for (Scene* scene : loadedScenes())
        if (scene->name() == name) return scene;
    return nullptr;
}

Scene& SceneManager::DontDestroyScene() {
    State& s = state();
    if (!s.keep) {
        s.keep = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::DontDestroyOnLoad);
        // s.keep is already set here, so a nested call while the scene goes live returns this one
        // and doesn't make a second.
        detail::SetListed(*s.keep, true);
        detail::Lifecycle::MakeLive(*s.keep);
    }
    return *s.keep;
}

Scene* SceneManager::SceneUnderConstruction() {
    return state().underConstruction;
}
bool SceneManager::HasPendingLoad() {
    return !state().pending.empty();
}

void SceneManager::UnloadAll() {
    State& s = state();
    // Each scene is the active one while it unloads, so what its OnDisable/OnDestroy handlers make goes
    // down with it. A handler may still open a scene (DontDestroyOnLoad, CreateScene): go round again
    // until nothing is left, a few rounds at most.
    for (int round = 0; round < 8 && (!s.loaded.empty() || s.keep); ++round) {
        std::vector<std::unique_ptr<Scene>> old = std::move(s.loaded);
        s.loaded.clear();
        for (auto& scene : old)
            detail::SetListed(*scene, false);
        for (auto& scene : old) {
            s.active = scene.get();
            Unload(*scene);
        }
        if (s.keep) {
            // Moved out first, so a handler that calls DontDestroyScene gets a new scene, which
            // the next round unloads.
            std::unique_ptr<Scene> keep = std::move(s.keep);
            detail::SetListed(*keep, false);
            s.active = keep.get();
            Unload(*keep);
        }
        s.active = nullptr;
    }
    if (!s.loaded.empty() || s.keep)
        Debug::LogError(
            "SceneManager: scenes kept opening while everything unloaded; the last ones are dropped");
    // Scenes left after eight rounds are deleted without Unload, so their objects get no
    // callbacks.
    s.loaded.clear();
    s.keep.reset();
    s.active = nullptr;
    // Cleared last, which also drops loads requested by handlers during the unloading.
    s.pending.clear();
}

void SceneManager::MakeLive(Scene& scene) {
    detail::Lifecycle::MakeLive(scene);
}

#pragma once
// Scenes by build index (replacing everything but the never-unloaded scene) or by name (optionally
// additive). Loads requested during a frame happen at its end, in request order. Loading: the old
// scenes' objects get OnDisable/OnDestroy; the builder creates the new objects; then Awake and OnEnable
// run object by object in creation order; Start comes before each behaviour's first Update.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    enum class LoadSceneMode { Single, Additive };
    struct Entry {
        std::string name;
        Builder build;
    };

    // The build list: index -> scene. Named scenes outside it are added with AddScene.
    static void SetBuildList(std::vector<Entry> entries);
    static void AddScene(std::string name, Builder build);
    static int sceneCountInBuildSettings();

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Carries out queued loads now (the engine does this at the end of every frame).
    static void ProcessPendingLoads();
    // Makes an empty live scene at once: the fixture for tests and tools.
    static Scene& CreateScene(const std::string& name);

    // The scene new objects go into at run time: the last scene loaded in Single mode (or created).
    static Scene* GetActiveScene();
    static int ActiveBuildIndex();
    static std::vector<Scene*> loadedScenes();
    static Scene* GetSceneByName(const std::string& name);
    static Scene& DontDestroyScene();
    // The scene whose builder is running, or nullptr.
    static Scene* SceneUnderConstruction();
    static bool HasPendingLoad();

    // Unloads every scene and forgets the build list's pending loads (Engine::Reset).
    static void UnloadAll();

    // Runs Awake/OnEnable for a freshly built scene's objects, in creation order.
    static void MakeLive(Scene& scene);
};

#include "platform/Scene.h"

#include "platform/GameObject.h"

namespace {
uint64_t g_scenesMade = 0;
}

void detail::SetListed(Scene& scene, bool listed) {
    scene._listed = listed;
}

void detail::ResetSceneRanks() {
    g_scenesMade = 0;
}

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : _name(std::move(name)), _buildIndex(buildIndex), _kind(kind),
      _rank(kind == Kind::DontDestroyOnLoad ? UINT64_MAX : ++g_scenesMade) {}

// Objects go without callbacks here: SceneManager unloads live scenes properly before deleting them.
Scene::~Scene() {
    _roots.clear();
    _objects.clear();
}

#include "platform/Scene.h"

#include "platform/GameObject.h"

Scene::Scene(std::string name, int buildIndex, Kind kind) : _name(std::move(name)), _buildIndex(buildIndex), _kind(kind) {}

// Objects go without callbacks here: SceneManager unloads live scenes properly before deleting them.
Scene::~Scene() {
    _roots.clear();
    _objects.clear();
}

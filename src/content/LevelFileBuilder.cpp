// Lays out a checked level description: the one part of the level files that reaches into the game's
// builders.
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/FinishWallBuilder.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/WorldLook.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"

namespace LevelFile {

void Build(const LevelDescription& level) {
    CourseBuilder::AddLevelManagers();
    GameObject* runner = CourseBuilder::AddRunner();
    GameObject* road = CourseBuilder::AddRoad(-10.0f, level.length + 10.0f);
    if (auto* renderer = road->GetComponent<MeshRenderer>())
        renderer->SetSharedMaterial(GameAssets::MakeMaterial("Road", level.road));
    for (const auto& g : level.groups)
        CourseBuilder::AddCollectableGroup(Vector3(g.x, 0.0f, g.z), g.count);
    for (const auto& c : level.coins)
        for (int i = 0; i < c.count; ++i)
            CourseBuilder::AddCoin(Vector3(c.x, 0.0f, c.z + 2.0f * static_cast<float>(i)));
    for (const auto& e : level.elements)
        CourseElements::Place(e.kind, e.position, e.settings);
    FinishWallBuilder::AddFinishWall(level.length, runner);
    FinishWallBuilder::AddHighScoreSign();
    CourseBuilder::AddCameraAndLight(runner);
    RenderSettings::SetBackgroundColor(level.sky);
    for (Camera* camera : FindObjectsOfType<Camera>(true))
        camera->SetBackgroundColor(level.sky);
    WorldLook::Build(level.sky, level.road);
}

} // namespace LevelFile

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

#include <algorithm>
#include <vector>

namespace LevelFile {

void Build(const LevelDescription& level) {
    CourseBuilder::AddLevelManagers();
    GameObject* runner = CourseBuilder::AddRunner();
    // The checks have put the hills in the road's range, apart from each other and from every other
    // spanning element; the road is built around them, and they are not placed again below.
    std::vector<CourseBuilder::Hill> hills;
    for (const auto& e : level.elements)
        if (e.kind == "Hill") hills.push_back({e.zStart, e.settings.length, e.settings.height});
    std::sort(hills.begin(), hills.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    const auto material = GameAssets::MakeMaterial("Road", level.road);
    for (GameObject* piece : CourseBuilder::AddRoadSections(-10.0f, level.length, hills))
        if (auto* renderer = piece->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(material);
    // Pickups sit on the surface, hill or not.
    auto onRoad = [&hills](float x, float z) { return Vector3(x, CourseBuilder::SurfaceAt(hills, z), z); };
    for (const auto& g : level.groups)
        CourseBuilder::AddCollectableGroup(onRoad(g.x, g.z), g.count);
    for (const auto& c : level.coins)
        for (int i = 0; i < c.count; ++i)
            CourseBuilder::AddCoin(onRoad(c.x, c.z + 2.0f * static_cast<float>(i)));
    for (const auto& e : level.elements)
        if (e.kind != "Hill") CourseElements::Place(e.kind, e.position, e.settings);
    FinishWallBuilder::AddFinishWall(level.length, runner);
    FinishWallBuilder::AddHighScoreSign();
    CourseBuilder::AddCameraAndLight(runner);
    RenderSettings::SetBackgroundColor(level.sky);
    for (Camera* camera : FindObjectsOfType<Camera>(true))
        camera->SetBackgroundColor(level.sky);
    WorldLook::Build(level.sky, level.road);
}

} // namespace LevelFile

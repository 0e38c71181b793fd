#include "content/WorldLook.h"

#include "content/GameAssets.h"
#include "content/RoadDressing.h"
#include "content/Scenery.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"

#include <algorithm>

namespace WorldLook {

namespace {
// Grass, leaning towards the sky's colour so every level's ground belongs to its sky.
const Color Grass(0.30f, 0.52f, 0.32f, 1.0f);

Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}

// Fog begins past the stretch the player reads (the next gate and its price stay clear) and has swallowed
// the road by the far end of the camera's usual view, so the road's end and the ground's edge never show.
constexpr float FogStart = 40.0f;
constexpr float FogEnd = 125.0f;
constexpr float FarClip = FogEnd + 15.0f;
constexpr float GroundWidth = 600.0f;
constexpr float GroundLength = 2000.0f; // longer than any course
constexpr float GroundCentreZ = 500.0f;
// The finish strip runs on well past the road's end; its sides get scenery too.
constexpr float SceneryPastRoad = 700.0f;
constexpr float SceneryBeforeRoad = 20.0f;

// Kerbs and paint on every road slab of the scene; returns the z range the roads cover.
bool DressRoads(float& z0, float& z1) {
    bool any = false;
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>(true)) {
        GameObject* road = renderer->gameObject();
        if (road->name() != "Road" || road->layer() != GameLayers::Road) continue;
        if (road->transform()->Find("RoadDressing")) continue;
        Bounds b = renderer->bounds();
        const float start = b.center.z - b.extents.z, end = b.center.z + b.extents.z;
        RoadDressing::Dress(road, b.extents.x * 2.0f, end - start);
        z0 = any ? std::min(z0, start) : start;
        z1 = any ? std::max(z1, end) : end;
        any = true;
    }
    return any;
}
} // namespace

Palette PaletteFor(const Color& sky, const Color& road) {
    Palette p;
    p.zenith = Color(sky.r, sky.g, sky.b, 1.0f);
    p.horizon = Mix(sky, Color::White(), 0.6f);
    // A touch of the road's colour keeps a grey road on a grey-green verge from clashing.
    p.ground = Mix(Mix(Grass, sky, 0.2f), road, 0.15f);
    return p;
}

GameObject* Build(const Color& sky, const Color& road) {
    const Palette p = PaletteFor(sky, road);
    RenderSettings::SetBackgroundColor(p.zenith);
    RenderSettings::SetSkyGradient(true);
    RenderSettings::SetSkyHorizonColor(p.horizon);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(p.horizon);
    RenderSettings::SetFogDistances(FogStart, FogEnd);
    for (Camera* camera : FindObjectsOfType<Camera>(true)) {
        camera->SetBackgroundColor(p.zenith);
        // Past the fog's end everything is the horizon's colour, which is also the sky's there: what lies
        // beyond need not be drawn at all.
        camera->SetFarClipPlane(FarClip);
    }

    GameObject* ground = GameObject::New("Ground");
    ground->transform()->SetPosition(Vector3(0.0f, -GroundDepth, GroundCentreZ));
    ground->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(GroundWidth, GroundLength));
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(GameAssets::MakeMaterial("Ground", p.ground));

    float z0 = 0.0f, z1 = 0.0f;
    if (DressRoads(z0, z1))
        Scenery::Build(z0 - SceneryBeforeRoad, z1 + SceneryPastRoad, -GroundDepth,
                       Scenery::ColoursFor(sky, p.ground));
    return ground;
}

} // namespace WorldLook

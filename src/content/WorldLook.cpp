#include "content/WorldLook.h"

#include "content/GameAssets.h"
#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"

#include <iterator>

namespace WorldLook {

namespace {
// The first is level 1's: the blue sky the game has always had, over grass.
const Palette Palettes[] = {
    {{0.36f, 0.62f, 0.93f, 1.0f}, {0.84f, 0.92f, 0.98f, 1.0f}, {0.30f, 0.52f, 0.32f, 1.0f}},
    {{0.95f, 0.58f, 0.42f, 1.0f}, {0.99f, 0.88f, 0.72f, 1.0f}, {0.86f, 0.72f, 0.48f, 1.0f}},
    {{0.22f, 0.55f, 0.78f, 1.0f}, {0.78f, 0.93f, 0.96f, 1.0f}, {0.20f, 0.56f, 0.70f, 1.0f}},
    {{0.50f, 0.42f, 0.82f, 1.0f}, {0.92f, 0.84f, 0.96f, 1.0f}, {0.56f, 0.48f, 0.66f, 1.0f}},
};

// Fog begins past the first stretch the player reads and has swallowed the road by the far end of the
// camera's usual view, so the road's end and the ground's edge never show.
constexpr float FogStart = 40.0f;
constexpr float FogEnd = 125.0f;
constexpr float GroundWidth = 600.0f;
constexpr float GroundLength = 900.0f;
constexpr float GroundCentreZ = 250.0f;
} // namespace

const Palette& PaletteOf(int levelNumber) {
    int count = static_cast<int>(std::size(Palettes));
    int i = ((levelNumber - 1) % count + count) % count;
    return Palettes[i];
}

GameObject* Build(int levelNumber) {
    const Palette& p = PaletteOf(levelNumber);
    RenderSettings::SetBackgroundColor(p.zenith);
    RenderSettings::SetSkyGradient(true);
    RenderSettings::SetSkyHorizonColor(p.horizon);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(p.horizon);
    RenderSettings::SetFogDistances(FogStart, FogEnd);
    for (Camera* camera : FindObjectsOfType<Camera>())
        camera->SetBackgroundColor(p.zenith);

    GameObject* ground = GameObject::New("Ground");
    ground->transform()->SetPosition(Vector3(0.0f, -GroundDepth, GroundCentreZ));
    ground->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(GroundWidth, GroundLength));
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(GameAssets::MakeMaterial("Ground", p.ground));
    return ground;
}

} // namespace WorldLook

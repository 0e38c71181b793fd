/*
 * Creates the game's materials, meshes and two templates on first use and keeps them in
 * function-local statics, so later calls give back the same objects. The palettes go through
 * MakeAll to become material lists, and Register publishes those lists as resource folders.
 * StackPiece takes its mesh and first material from ShellMesh and StackColors, so calling it first
 * builds those as well.
 */
#include "content/GameAssets.h"

#include <string>

#include "course/Collectable.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/resources/Resources.h"
#include "player/StackShell.h"

namespace {
// The name becomes the material's name and, through Register, the name it is registered under in
// its folder. Renaming an entry therefore affects lookups by name.
struct Palette {
    const char* name;
    Color colour;
};

// Bright, clearly different hues so neighbouring shells read apart.
const Palette StackPalette[] = {
    {"Red", {0.93f, 0.20f, 0.22f}},    {"Orange", {1.00f, 0.55f, 0.10f}}, {"Yellow", {0.98f, 0.86f, 0.15f}},
    {"Green", {0.22f, 0.78f, 0.35f}},  {"Cyan", {0.15f, 0.80f, 0.90f}},   {"Blue", {0.20f, 0.45f, 0.95f}},
    {"Purple", {0.62f, 0.30f, 0.86f}}, {"Pink", {0.96f, 0.45f, 0.75f}},
};

const Palette PenTipPalette[] = {
    {"Gold", {0.95f, 0.75f, 0.20f}}, {"Silver", {0.80f, 0.82f, 0.86f}}, {"Ruby", {0.80f, 0.10f, 0.25f}},
    {"Jade", {0.10f, 0.65f, 0.45f}}, {"Night", {0.18f, 0.18f, 0.30f}},
};

// Keeps the palette's order, so index i means the same colour in both; StackColors().front() is
// Red.
std::vector<std::shared_ptr<Material>> MakeAll(const Palette* palette, size_t count) {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < count; ++i) out.push_back(GameAssets::MakeMaterial(palette[i].name, palette[i].colour));
    return out;
}
} // namespace

namespace GameAssets {

// Keeps no result itself; the colour lists hold theirs in statics.
std::shared_ptr<Material> MakeMaterial(const char* name, const Color& colour) {
    return Material::Create(name, Material::Shader::Lit, colour);
}

const std::vector<std::shared_ptr<Material>>& StackColors() {
    // The count comes from the array, so a new palette entry needs no other edit.
    static const auto materials = MakeAll(StackPalette, std::size(StackPalette));
    return materials;
}

const std::vector<std::shared_ptr<Material>>& PenTipMaterials() {
    static const auto materials = MakeAll(PenTipPalette, std::size(PenTipPalette));
    return materials;
}

void Register() {
    // Fresh vectors per call, filled with the same material pointers the statics hold, so the
    // folders and the lists refer to the same materials.
    std::vector<Resources::Named<Material>> stack, tips;
    for (const auto& m : StackColors()) stack.emplace_back(m->name(), m);
    for (const auto& m : PenTipMaterials()) tips.emplace_back(m->name(), m);
    Resources::Register<Material>("StackColors", std::move(stack));
    Resources::Register<Material>("PenTipMats", std::move(tips));
}

std::shared_ptr<Mesh> ShellMesh() {
    // Shells wrap most of the pen's barrel.
    static const auto mesh = MeshFactory::StackShell(32, 1.6f);
    return mesh;
}

std::shared_ptr<Mesh> PenTipMesh() {
    static const auto mesh = MeshFactory::PenTip();
    return mesh;
}

GameObject* StackPiece() {
    static Prefab prefab("StackPiece");
    static bool built = false;
    if (!built) {
        // Set before the filling starts, so a nested call would return the root as it is and not
        // add the components twice.
        built = true;
        GameObject* root = prefab.root();
        auto* skin = root->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(ShellMesh());
        skin->SetSharedMaterial(StackColors().front());
        root->AddComponent<Collectable>();
        root->AddComponent<StackShell>();
    }
    return prefab.root();
}

GameObject* CoinEffect() {
    static Prefab prefab("CoinEffect");
    static bool built = false;
    if (!built) {
        built = true;
        GameObject* root = prefab.root();
        auto* particles = root->AddComponent<ParticleSystem>();
        auto& main = particles->main();
        main.duration = 0.4f;
        main.looping = false;
        // A played copy removes itself, so whoever spawns it need not keep track of it.
        main.stopAction = ParticleSystem::StopAction::Destroy;
        main.startLifetime = {0.5f, 0.7f};
        main.startSpeed = {2.5f, 4.0f};
        main.startSize = {0.12f, 0.2f};
        main.gravityModifier = 1.0f;
        main.startColor = Color(1.0f, 0.82f, 0.2f);
        // With no steady rate, the burst of 12 at time 0 is the whole effect. The longest-lived
        // spark is gone after 0.7 seconds.
        particles->emission().rateOverTime = 0.0f;
        particles->emission().bursts.push_back({0.0f, 12});
        particles->shape().type = ParticleSystem::ShapeModule::Type::Sphere;
        particles->shape().radius = 0.2f;
        root->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
            Material::Create("Coin Spark", Material::Shader::Particle, Color(1.0f, 0.85f, 0.25f)));
    }
    return prefab.root();
}

} // namespace GameAssets

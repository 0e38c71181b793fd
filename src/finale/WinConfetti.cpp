/*
 * Answers the win event by building two mirrored groups of particle systems at the runner's
 * position, one system per colour on each side. The systems are assembled in code while inactive
 * and begin to play when switched on. A flag on the component limits it to one firing, while the
 * static Fire can be called directly without touching that flag.
 */
#include "finale/WinConfetti.h"

#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/Texture2D.h"

#include <iterator>

namespace {
const Color Colours[] = {{0.98f, 0.30f, 0.38f, 1.0f},
                         {1.0f, 0.82f, 0.2f, 1.0f},
                         {0.25f, 0.8f, 0.45f, 1.0f},
                         {0.3f, 0.6f, 1.0f, 1.0f},
                         {0.8f, 0.42f, 0.98f, 1.0f}};

// Each call makes a new material tinted with its colour, but the square texture is created once
// and shared by them all.
std::shared_ptr<Material> FlakeMaterial(const Color& colour) {
    // A plain square texture: the flakes read as paper, not as the soft discs of sparks.
    static const auto square = std::make_shared<Texture2D>(4, 4, Color::White());
    auto material = Material::Create("Confetti", Material::Shader::Particle, colour);
    material->SetMainTexture(square);
    return material;
}

// The side is -1 or 1 and mirrors both the offset (2.2 to either side) and the inward turn. The
// salt separates the two cannons' random seeds.
void AddCannon(Transform* holder, float side, int salt) {
    for (size_t i = 0; i < std::size(Colours); ++i) {
        GameObject* go = GameObject::New("Cannon", holder);
        // Set up while inactive: a system plays as it is enabled and would seed itself from the game's
        // random numbers before its fixed seed is set.
        go->SetActive(false);
        go->transform()->SetLocalPosition(Vector3(side * 2.2f, 0.5f, 0.5f));
        // The cone's axis (local +z) points up and a little in over the runner.
        go->transform()->SetLocalEulerAngles(Vector3(-75.0f, side < 0.0f ? 20.0f : -20.0f, 0.0f));
        auto* particles = go->AddComponent<ParticleSystem>();
        particles->SetUseAutoRandomSeed(false);
        // Salt 1 gives seeds 1010 to 1014 and salt 2 gives 1020 to 1024, so no two systems scatter
        // alike, yet each win looks the same. More than ten colours would make the ranges overlap.
        particles->SetRandomSeed(static_cast<uint64_t>(1000 + salt * 10 + static_cast<int>(i)));
        auto& main = particles->main();
        main.duration = 0.3f;
        main.looping = false;
        main.startLifetime = {1.6f, 2.4f};
        main.startSpeed = {7.0f, 12.0f};
        main.startSize = {0.1f, 0.17f};
        main.startColor = Colours[i];
        main.gravityModifier = 0.45f;
        // In world space, flakes already in the air do not follow the cannon if its holder moves.
        main.simulationSpace = ParticleSystem::SimulationSpace::World;
        main.stopAction = ParticleSystem::StopAction::Destroy;
        particles->emission().rateOverTime = 0.0f;
        // Two bursts of 14 flakes, 0.12 s apart, make up the 28 per colour for this cannon. The
        // second falls within the 0.3 s duration; a duration shorter than the gap would lose it.
        particles->emission().bursts.push_back({0.0f, WinConfetti::FlakesPerColour / 2, 2, 0.12f});
        particles->shape().type = ParticleSystem::ShapeModule::Type::Cone;
        particles->shape().angle = 28.0f;
        particles->shape().radius = 0.3f;
        particles->colorOverLifetime().enabled = true;
        // Fades alpha to zero over the lifetime, so flakes vanish gradually instead of popping
        // out.
        particles->colorOverLifetime().end = Color(1.0f, 1.0f, 1.0f, 0.0f);
        go->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(FlakeMaterial(Colours[i]));
        go->SetActive(true);
    }
}
} // namespace

constinit const EventBinding<WinConfetti> WinConfetti::_busBindings[] = {
    BindEvent<EventManager::OnGameWin, &WinConfetti::Won>(),
};

void WinConfetti::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void WinConfetti::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

GameObject* WinConfetti::Fire(const Vector3& position) {
    GameObject* holder = GameObject::New("Confetti");
    holder->transform()->SetPosition(position);
    AddCannon(holder->transform(), -1.0f, 1);
    AddCannon(holder->transform(), 1.0f, 2);
    return holder;
}

void WinConfetti::Won() {
    // A repeated win event must not stack a second set of cannons on the first.
    if (_fired) return;
    _fired = true;
    GameObject* runner = GameObject::FindWithTag("Player");
    // With no object tagged as the player, the confetti goes off at this component's own position.
    Fire(runner ? runner->transform()->position() : transform()->position());
}

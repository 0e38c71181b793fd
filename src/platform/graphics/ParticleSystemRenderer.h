#pragma once
// Draws the particles of the ParticleSystem on the same object as camera-facing quads of each particle's
// size and colour, with this renderer's material (usually a Particle-shader material).
#include "platform/Object.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"

class ParticleSystemRenderer final : public Renderer {
public:
    enum class RenderMode { Billboard, Stretch };

    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }

    // The system on the same object, or nullptr.
    ParticleSystem* particleSystem() const;

    // Box around the live particles padded by half their size (the object's position without particles).
    Bounds bounds() const override;
    Bounds localBounds() const override;

private:
    RenderMode _renderMode = RenderMode::Billboard;
    mutable Ref<ParticleSystem> _system;
};

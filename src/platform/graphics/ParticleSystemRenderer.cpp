/*
 * Finds the particle system on the same object, keeps the reference, and builds a world-space box
 * around its live particles, from which the local box is derived.
 */
#include "platform/graphics/ParticleSystemRenderer.h"

#include "platform/GameObject.h"

#include <algorithm>

ParticleSystem* ParticleSystemRenderer::particleSystem() const {
    ParticleSystem* s = _system.Get();
    if (!s && gameObject()) {
        s = gameObject()->GetComponent<ParticleSystem>();
        _system = s;
    }
    return s;
}

Bounds ParticleSystemRenderer::bounds() const {
    Bounds b(transform()->position(), Vector3(0.0f));
    ParticleSystem* s = particleSystem();
    if (!s || s->particles().empty()) return b;
    // The first particle's box replaces the initial one, since growing that would always include
    // the object's own position.
    bool first = true;
    for (const auto& p : s->particles()) {
        Vector3 at = s->WorldPosition(p);
        Bounds one(at, Vector3(std::max(0.0f, p.size)));
        if (first)
            b = one;
        else
            b.Encapsulate(one);
        first = false;
    }
    return b;
}

// Reverses the base class, which derives world bounds from local ones.
Bounds ParticleSystemRenderer::localBounds() const {
    return bounds().Transformed(transform()->worldToLocalMatrix());
}

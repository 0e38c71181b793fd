/*
 * Keeps a process-wide list of the enabled lights, sorted by creation order. Enabling inserts a
 * light, while disabling or destroying it takes it out, so no dead pointer stays behind.
 */
#include "platform/graphics/Light.h"

#include "platform/Transform.h"

#include <algorithm>

namespace {
uint64_t g_nextCreationOrder = 1;

std::vector<Light*>& Registry() {
    static std::vector<Light*>& r = *new std::vector<Light*>; // never destroyed: objects may die at exit
    return r;
}
} // namespace

Light::Light() : _creationOrder(g_nextCreationOrder++) {}

// The copy gets its own place in the order and starts unregistered, even when the source is
// enabled.
Light::Light(const Light& other)
    : Behaviour(other), _color(other._color), _intensity(other._intensity),
      _creationOrder(g_nextCreationOrder++) {}

Light::~Light() {
    Unregister();
}

Vector3 Light::direction() const {
    return transform()->forward();
}

const std::vector<Light*>& Light::enabledLights() {
    return Registry();
}

void Light::OnEnable() {
    if (_registered) return;
    auto& r = Registry();
    // A light with order 2 that is enabled again between 1 and 3 returns to its old slot.
    auto at = std::lower_bound(r.begin(), r.end(), _creationOrder,
                               [](const Light* l, uint64_t order) { return l->_creationOrder < order; });
    r.insert(at, this);
    _registered = true;
}

void Light::OnDisable() {
    Unregister();
}

void Light::Unregister() {
    if (!_registered) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    _registered = false;
}

#pragma once
// A directional light: parallel light shining along the object's forward (+z) axis. The renderer reads
// the enabled lights from enabledLights() (creation order), like the renderers' registry.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class Light final : public Behaviour {
public:
    enum class Type { Directional };

    Light();
    Light(const Light& other);
    ~Light() override;

    Type type() const { return Type::Directional; }
    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Multiplies the colour; 0 switches the light off in effect.
    float intensity() const { return _intensity; }
    void SetIntensity(float value) { _intensity = value < 0.0f ? 0.0f : value; }
    // World direction the light travels in (the object's forward).
    Vector3 direction() const;

    static const std::vector<Light*>& enabledLights();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    Color _color = Color::White();
    float _intensity = 1.0f;
    uint64_t _creationOrder;
    bool _registered = false;
};

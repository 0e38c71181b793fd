/*
 * Holds the settings a surface is drawn with and derives its transparency and draw order from the
 * shader kind.
 */
#include "platform/graphics/Material.h"

Material::Material(std::string name, Shader shader, Color color)
    : _name(std::move(name)), _shader(shader), _color(color) {}

Material::Material(const Material& other)
    : Object(other), _name(other._name), _shader(other._shader), _color(other._color),
      _renderQueue(other._renderQueue), _mainTexture(other._mainTexture),
      _mainTextureScale(other._mainTextureScale), _mainTextureOffset(other._mainTextureOffset) {}

std::shared_ptr<Material> Material::Create(std::string name, Shader shader, Color color) {
    return std::make_shared<Material>(std::move(name), shader, color);
}

bool Material::isTransparent() const {
    // Names the opaque kinds, so a kind added to the enum counts as transparent unless it is
    // listed here.
    return _shader != Shader::Lit && _shader != Shader::Unlit;
}

int Material::renderQueue() const {
    // Any negative value means unset, and the default then follows later shader changes.
    if (_renderQueue >= 0) return _renderQueue;
    return isTransparent() ? Queue::Transparent : Queue::Geometry;
}

/*
 * Makes sure a sprite holds a texture, so the size and pixel getters can dereference it without a
 * null test.
 */
#include "platform/ui/Sprite.h"

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Vector2& pivot)
    : _name(std::move(name)),
      _texture(texture ? std::move(texture) : std::make_shared<Texture2D>(1, 1, Color::Clear())),
      _pivot(pivot) {
    if (_texture->name().empty()) _texture->SetName(_name);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, const Vector2& pivot) {
    auto texture = std::make_shared<Texture2D>(width, height, Color::Clear());
    // Has to come before the next line, which moves name away.
    texture->SetName(name);
    return std::make_shared<Sprite>(std::move(name), std::move(texture), pivot);
}

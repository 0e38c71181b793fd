#pragma once
// Pictures the game draws in code instead of shipping art: coins, the advertisement icon, skill glyphs,
// gift boxes and plain shapes. Each is drawn from signed distance fields with one pixel of anti-aliased
// edge, onto a transparent background, in straight (not premultiplied) alpha. Sizes are in pixels
// (below 1 they become 1); the pivot is the centre. Each picture is drawn once per set of arguments and then
// shared: treat the returned sprites as read-only.
//
// Icons meant to be tinted by an Image's colour (skill glyphs, circles, rounded rects, the white square)
// are drawn in the colour given, white by default.
#include "platform/Math.h"
#include "platform/ui/Sprite.h"

#include <memory>

class SpriteFactory {
public:
    enum class Glyph { Sword, Shield, Knife, Arrow, Plus, Times2 };

    // An opaque square, for plain coloured panels and bars.
    static std::shared_ptr<Sprite> WhiteSquare(int size = 4);
    // A disc filling the picture.
    static std::shared_ptr<Sprite> Circle(int diameter = 64, const Color& color = Color::White());
    // A rectangle filling the picture with corners rounded by radius pixels (clamped to half the shorter
    // side).
    static std::shared_ptr<Sprite> RoundedRect(int width = 64, int height = 64, float radius = 12.0f,
                                               const Color& color = Color::White());
    // A gold coin: dark rim, lighter face, an embossed ring and a bar in the middle.
    static std::shared_ptr<Sprite> Coin(int size = 128);
    // The watch-an-advertisement icon: a white play triangle on an orange rounded rectangle.
    static std::shared_ptr<Sprite> AdIcon(int size = 128);
    // A skill glyph on a transparent background: sword, shield, knife, arrow, plus sign or "x2".
    static std::shared_ptr<Sprite> SkillIcon(Glyph glyph, int size = 128,
                                             const Color& color = Color::White());
    // A gift box seen from the front: body, lid, a vertical ribbon and a bow on top. Pass white for both
    // colours to get its silhouette.
    static std::shared_ptr<Sprite> GiftBox(int size = 128, const Color& box = {0.9f, 0.2f, 0.25f, 1.0f},
                                           const Color& ribbon = {1.0f, 0.85f, 0.2f, 1.0f});
};

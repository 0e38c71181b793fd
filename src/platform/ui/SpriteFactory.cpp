/*
 * Draws icons at run time from signed-distance formulas. Each public method builds a key from its
 * arguments and hands it to Cached with a drawing lambda; on a miss the lambda makes a Painter,
 * fills shapes layer by layer, later ones over earlier ones, and Finish turns the floats into a
 * Sprite's bytes. A hit returns the same shared Sprite, so drawing into its texture changes it for
 * all its holders. The cache takes no lock, so calls belong on one thread.
 */
#include "platform/ui/SpriteFactory.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Distances are in pixels, negative inside the shape; a shape's coverage of a pixel is 0.5 − distance,
// clamped to 0..1, which gives a one-pixel soft edge.
using Field = std::function<float(Vector2)>;

// d is how far p lies beyond the sides on each axis. Outside, the length of its positive part is
// the distance to the nearest side or corner; inside, the larger (less negative) component is the
// distance to the nearest side. With half (3, 2), a point (6, 6) from the centre gives d = (3, 4)
// and 5, and the centre itself gives -2.
float Box(Vector2 p, Vector2 centre, Vector2 half) {
    Vector2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // The box is shrunk by the radius and the result grown back by it, which rounds the corners.
    // The cap keeps the shrunk half size from going negative: half (4, 2) with radius 3 uses 2 and
    // becomes a pill.
    radius = std::min(radius, std::min(half.x, half.y));
    return Box(p, centre, half - Vector2(radius)) - radius;
}

float Disc(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    Vector2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // h is where along a..b the nearest point lies, held to 0..1 so the ends are round. When a and
    // b coincide the length is 0, and h = 0 makes the shape a disc instead of dividing by zero.
    float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - radius;
}

// Positive when b points counter-clockwise from a (y up); Triangle uses the sign to tell which
// side of an edge a point is on.
float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Exact distance to a triangle (either winding).
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
    // Gives the vector from the nearest point of the edge to p. The corners must be distinct, as
    // an edge of no length would divide by zero.
    auto edge = [](Vector2 v, Vector2 e) {
        return v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
    };
    Vector2 pq0 = edge(v0, e0), pq1 = edge(v1, e1), pq2 = edge(v2, e2);
    // The winding's sign, multiplied into the side tests below so that they are positive inside
    // for both windings.
    float s = Mathf::Sign(Cross2(e0, e2));
    // glm::min works per component, so x ends as the smallest squared distance to an edge and y as
    // the smallest side test. y is positive only when p is inside all three edges, which makes the
    // returned distance negative there.
    Vector2 d = glm::min(glm::min(Vector2(glm::dot(pq0, pq0), s * Cross2(v0, e0)),
                                  Vector2(glm::dot(pq1, pq1), s * Cross2(v1, e1))),
                         Vector2(glm::dot(pq2, pq2), s * Cross2(v2, e2)));
    return -std::sqrt(d.x) * Mathf::Sign(d.y);
}

// Neighbouring capsules share an end point, so the joints come out round. Fewer than two points
// leave the distance infinite, which covers no pixel.
float Polyline(Vector2 p, const std::vector<Vector2>& points, float radius) {
    float d = Mathf::Infinity;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        d = std::min(d, Capsule(p, points[i], points[i + 1], radius));
    return d;
}

// Turns p about centre by -degrees, so a shape drawn upright in the turned frame appears turned by degrees.
Vector2 Unrotate(Vector2 p, Vector2 centre, float degrees) {
    // For degrees = -45 this turns p by +45: an offset (1, 1) becomes (0, 1.41), so what is drawn
    // straight up shows along the diagonal to the top right.
    float r = -degrees * Mathf::Deg2Rad;
    Vector2 d = p - centre;
    return centre + Vector2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
}

// A float RGBA canvas that shapes are composited onto, then written into a sprite's texture.
class Painter {
public:
    explicit Painter(int width, int height)
        : _w(std::max(1, width)), _h(std::max(1, height)), _rgba(static_cast<size_t>(_w) * _h * 4, 0.0f) {}

    int width() const { return _w; }
    int height() const { return _h; }

    // Paints colour over what is there, through the field's coverage ("over" in straight alpha).
    void Fill(const Field& field, const Color& color) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                // The field is sampled at the pixel's centre: a centre right on the outline gets
                // 0.5, one half a pixel or more inside gets 1.
                float coverage = std::clamp(0.5f - field({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                float a = coverage * color.a;
                // Also keeps outA above zero for the division below.
                if (a <= 0.0f) continue;
                float* px = &_rgba[(static_cast<size_t>(y) * _w + x) * 4];
                float outA = a + px[3] * (1.0f - a);
                const float src[3] = {color.r, color.g, color.b};
                // Dividing by the new alpha keeps the colour straight. White at a = 0.5 over black
                // of alpha 0.5 gives alpha 0.5 + 0.5 × 0.5 = 0.75 and colour 0.5 / 0.75 ≈ 0.67.
                for (int i = 0; i < 3; ++i)
                    px[i] = (src[i] * a + px[i] * px[3] * (1.0f - a)) / outA;
                // Stored last, because the colour loop still needs the old alpha.
                px[3] = outA;
            }
    }

    std::shared_ptr<Sprite> Finish(const std::string& name) const {
        std::vector<uint8_t> bytes(_rgba.size());
        // Rounds to the nearest byte: 0.5 × 255 = 127.5 becomes 128. Rows go out in the order they
        // were painted, and the texture's row 0 is the bottom, so y points up in the fields.
        for (size_t i = 0; i < _rgba.size(); ++i)
            bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(_rgba[i], 0.0f, 1.0f) * 255.0f));
        std::shared_ptr<Sprite> sprite = Sprite::Create(name, _w, _h);
        sprite->texture()->SetPixels32(std::move(bytes));
        return sprite;
    }

private:
    // Declared before _rgba, whose initialiser uses the raised sizes.
    int _w, _h;
    std::vector<float> _rgba;
};

// Glyphs are laid out in a unit square (0..1, y up) and scaled to the picture.
Field SwordField(float s) {
    Vector2 c(0.5f * s);
    // Captures by value because the returned Field outlives this call. The parts are joined by
    // taking the smallest distance, and they overlap along the axis: the grip reaches 0.30 s and
    // the guard starts at 0.295 s.
    return [s, c](Vector2 q) {
        Vector2 p = Unrotate(q, c, -45.0f); // the blade points to the top-right corner
        float blade =
            std::min(Box(p, {0.5f * s, 0.60f * s}, {0.055f * s, 0.25f * s}),
                     Triangle(p, {0.445f * s, 0.85f * s}, {0.555f * s, 0.85f * s}, {0.5f * s, 0.95f * s}));
        float guard = RoundBox(p, {0.5f * s, 0.33f * s}, {0.17f * s, 0.035f * s}, 0.02f * s);
        float grip = Box(p, {0.5f * s, 0.21f * s}, {0.035f * s, 0.09f * s});
        float pommel = Disc(p, {0.5f * s, 0.1f * s}, 0.055f * s);
        return std::min({blade, guard, grip, pommel});
    };
}

Field ShieldField(float s) {
    return [s](Vector2 p) {
        // Spans x 0.18 s to 0.82 s, the same width as the lens below (0.73 - 0.55 and 0.27 +
        // 0.55). The lens is an intersection, hence max, cut off at 0.62 s, so it overlaps this
        // box from 0.54 s up and narrows to a point near 0.08 s.
        float top = RoundBox(p, {0.5f * s, 0.7f * s}, {0.32f * s, 0.16f * s}, 0.06f * s);
        // The lower half is the lens between two circles through the top corners' line and the point.
        float lower = std::max({Disc(p, {0.73f * s, 0.58f * s}, 0.55f * s),
                                Disc(p, {0.27f * s, 0.58f * s}, 0.55f * s), p.y - 0.62f * s});
        return std::min(top, lower);
    };
}

Field KnifeField(float s) {
    Vector2 c(0.5f * s);
    return [s, c](Vector2 q) {
        Vector2 p = Unrotate(q, c, -45.0f);
        // The handle ends at 0.39 s and the bolster starts at 0.385 s, so the two overlap.
        float handle = RoundBox(p, {0.5f * s, 0.24f * s}, {0.065f * s, 0.15f * s}, 0.04f * s);
        float bolster = Box(p, {0.5f * s, 0.41f * s}, {0.085f * s, 0.025f * s});
        // Straight spine on the left, the edge curving from the heel up to the point.
        float blade = Triangle(p, {0.43f * s, 0.43f * s}, {0.59f * s, 0.43f * s}, {0.43f * s, 0.93f * s});
        return std::min({handle, bolster, blade});
    };
}

Field ArrowField(float s) {
    return [s](Vector2 p) {
        // One number sets both x and y, so these points lie on the diagonal and the arrow needs no
        // Unrotate.
        Vector2 tail(0.18f * s), tip(0.86f * s), neck(0.66f * s);
        float shaft = Capsule(p, tail, neck, 0.035f * s);
        // side is axis turned 90 degrees to the left; offsets along the two place the head's
        // corners and feathers symmetrically about the shaft.
        Vector2 axis = glm::normalize(tip - tail), side(-axis.y, axis.x);
        float head = Triangle(p, tip, neck - axis * 0.04f * s + side * 0.12f * s,
                              neck - axis * 0.04f * s - side * 0.12f * s);
        // Each feather starts on the shaft 0.1 s ahead of the tail and slants back and outwards to
        // a point beside it.
        float feathers = std::min(Capsule(p, tail + axis * 0.1f * s, tail + side * 0.1f * s, 0.025f * s),
                                  Capsule(p, tail + axis * 0.1f * s, tail - side * 0.1f * s, 0.025f * s));
        return std::min({shaft, head, feathers});
    };
}

Field PlusField(float s) {
    return [s](Vector2 p) {
        return std::min(RoundBox(p, {0.5f * s, 0.5f * s}, {0.36f * s, 0.1f * s}, 0.04f * s),
                        RoundBox(p, {0.5f * s, 0.5f * s}, {0.1f * s, 0.36f * s}, 0.04f * s));
    };
}

Field Times2Field(float s) {
    // An "x" on the left and a "2" on the right, both strokes of the same width.
    std::vector<Vector2> two;
    Vector2 centre(0.68f * s, 0.6f * s);
    float radius = 0.13f * s;
    // Thirteen points from 160 degrees down to -40; i = 6 is at 60 degrees. The two points added
    // afterwards bring the stroke down to the bottom left and then along the base.
    for (int i = 0; i <= 12; ++i) {
        float a = (160.0f - 200.0f * i / 12.0f) * Mathf::Deg2Rad; // over the top, down the right side
        two.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
    }
    two.push_back({0.54f * s, 0.3f * s});
    two.push_back({0.84f * s, 0.3f * s});
    float stroke = 0.045f * s;
    // The point list is built once and copied into the Field, not rebuilt for each pixel.
    return [s, two, stroke](Vector2 p) {
        float x = std::min(Capsule(p, {0.14f * s, 0.3f * s}, {0.4f * s, 0.62f * s}, stroke),
                           Capsule(p, {0.14f * s, 0.62f * s}, {0.4f * s, 0.3f * s}, stroke));
        return std::min(x, Polyline(p, two, stroke));
    };
}

const char* GlyphName(SpriteFactory::Glyph glyph) {
    switch (glyph) {
    case SpriteFactory::Glyph::Sword:
        return "Sword";
    case SpriteFactory::Glyph::Shield:
        return "Shield";
    case SpriteFactory::Glyph::Knife:
        return "Knife";
    case SpriteFactory::Glyph::Arrow:
        return "Arrow";
    case SpriteFactory::Glyph::Plus:
        return "Plus";
    case SpriteFactory::Glyph::Times2:
        return "Times2";
    }
    return "Glyph";
}
} // namespace

namespace {
// Every picture is drawn once per set of arguments and shared afterwards: screens are rebuilt with every
// level, and drawing their icons again cost more than the level's simulation.
template <class Make> std::shared_ptr<Sprite> Cached(const std::string& key, Make make) {
    // Each lambda has its own type, so each calling method gets its own instance of this template
    // and its own map. Entries stay until the program ends, so a stream of ever-changing sizes or
    // colours keeps adding pictures.
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> drawn;
    // A new key inserts a null pointer that is then filled through the reference; if make throws,
    // the null stays and the next call tries again.
    std::shared_ptr<Sprite>& sprite = drawn[key];
    if (!sprite) sprite = make();
    return sprite;
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    char buffer[24];
    for (float v : values) {
        // Nine significant digits tell any two different floats apart, so close colours do not
        // share a picture. The longest text, such as ",-1.23456789e-38", is 16 characters and fits
        // the buffer.
        std::snprintf(buffer, sizeof buffer, ",%.9g", static_cast<double>(v));
        key += buffer;
    }
    return key;
}

std::string Key(const char* kind, std::initializer_list<float> values, std::initializer_list<Color> colours) {
    // A white circle of diameter 64 gets "Circle,64,1,1,1,1". An argument that affects the drawing
    // has to be in the key, or calls that differ only in it would share the first picture.
    std::string key = Key(kind, values);
    for (const Color& c : colours)
        key += Key("", {c.r, c.g, c.b, c.a});
    return key;
}
} // namespace

std::shared_ptr<Sprite> SpriteFactory::WhiteSquare(int size) {
    return Cached(Key("WhiteSquare", {float(size)}), [&] {
        Painter painter(size, size);
        // A constant -1 gives 1.5 before clamping, so the square is opaque right up to its border,
        // with no soft edge.
        painter.Fill([](Vector2) { return -1.0f; }, Color::White());
        return painter.Finish("WhiteSquare");
    });
}

std::shared_ptr<Sprite> SpriteFactory::Circle(int diameter, const Color& color) {
    return Cached(Key("Circle", {float(diameter)}, {color}), [&] {
        Painter painter(diameter, diameter);
        // Taken from the painter, which raises sizes below 1 to 1, so the shape matches the real
        // picture.
        float r = painter.width() * 0.5f;
        painter.Fill([r](Vector2 p) { return Disc(p, Vector2(r), r); }, color);
        return painter.Finish("Circle");
    });
}

std::shared_ptr<Sprite> SpriteFactory::RoundedRect(int width, int height, float radius, const Color& color) {
    return Cached(Key("RoundedRect", {float(width), float(height), radius}, {color}), [&] {
        Painter painter(width, height);
        Vector2 half(painter.width() * 0.5f, painter.height() * 0.5f);
        // Only the lower bound is needed here; RoundBox caps the radius at half the shorter side.
        float r = std::max(0.0f, radius);
        painter.Fill([half, r](Vector2 p) { return RoundBox(p, half, half, r); }, color);
        return painter.Finish("RoundedRect");
    });
}

std::shared_ptr<Sprite> SpriteFactory::Coin(int size) {
    return Cached(Key("Coin", {float(size)}), [&] {
        Painter painter(size, size);
        float s = static_cast<float>(painter.width());
        Vector2 c(s * 0.5f);
        const Color rim{0.8f, 0.52f, 0.08f, 1.0f}, face{1.0f, 0.8f, 0.2f, 1.0f},
            emboss{0.9f, 0.64f, 0.1f, 1.0f};
        painter.Fill([=](Vector2 p) { return Disc(p, c, s * 0.5f); }, rim);
        painter.Fill([=](Vector2 p) { return Disc(p, c, s * 0.42f); }, face);
        // The absolute distance to a circle less a half-width leaves a ring: at s = 100 it covers
        // radii 32 to 36.
        painter.Fill([=](Vector2 p) { return std::fabs(Disc(p, c, s * 0.34f)) - s * 0.02f; }, emboss);
        painter.Fill([=](Vector2 p) { return RoundBox(p, c, {s * 0.05f, s * 0.17f}, s * 0.04f); }, emboss);
        // A thin ring on the rim, cut by max with p.x - p.y. That is negative only where y exceeds
        // x, so the highlight shows on the upper-left half alone.
        painter.Fill(
            [=](Vector2 p) { return std::max(std::fabs(Disc(p, c, s * 0.46f)) - s * 0.012f, p.x - p.y); },
            Color{1.0f, 0.93f, 0.6f, 0.8f});
        return painter.Finish("Coin");
    });
}

std::shared_ptr<Sprite> SpriteFactory::AdIcon(int size) {
    return Cached(Key("AdIcon", {float(size)}), [&] {
        Painter painter(size, size);
        float s = static_cast<float>(painter.width());
        Vector2 c(s * 0.5f);
        painter.Fill(
            [=](Vector2 p) {
                return RoundBox(p, c, {s * 0.46f, s * 0.36f}, s * 0.1f);
            },
            {1.0f, 0.55f, 0.1f, 1.0f});
        // The triangle's centroid sits at the picture's centre.
        painter.Fill(
            [=](Vector2 p) {
                // Taking 0.01 s off the distance grows the triangle by that much and rounds its
                // corners.
                return Triangle(p, {s * 0.4f, s * 0.32f}, {s * 0.4f, s * 0.68f}, {s * 0.7f, s * 0.5f}) -
                       s * 0.01f;
            },
            Color::White());
        return painter.Finish("AdIcon");
    });
}

std::shared_ptr<Sprite> SpriteFactory::SkillIcon(Glyph glyph, int size, const Color& color) {
    return Cached(Key("SkillIcon", {float(static_cast<int>(glyph)), float(size)}, {color}), [&] {
        Painter painter(size, size);
        float s = static_cast<float>(painter.width());
        // Stays empty for a glyph with no case below, and calling an empty std::function throws. A
        // new glyph therefore needs a case here as well as in GlyphName.
        Field field;
        switch (glyph) {
        case Glyph::Sword:
            field = SwordField(s);
            break;
        case Glyph::Shield:
            field = ShieldField(s);
            break;
        case Glyph::Knife:
            field = KnifeField(s);
            break;
        case Glyph::Arrow:
            field = ArrowField(s);
            break;
        case Glyph::Plus:
            field = PlusField(s);
            break;
        case Glyph::Times2:
            field = Times2Field(s);
            break;
        }
        painter.Fill(field, color);
        // The name carries the glyph alone, so icons of different size or colour share it; only
        // the cache key separates them.
        return painter.Finish(std::string("Skill_") + GlyphName(glyph));
    });
}

std::shared_ptr<Sprite> SpriteFactory::GiftBox(int size, const Color& box, const Color& ribbon) {
    return Cached(Key("GiftBox", {float(size)}, {box, ribbon}), [&] {
        Painter painter(size, size);
        float s = static_cast<float>(painter.width());
        painter.Fill(
            [=](Vector2 p) {
                return RoundBox(p, {s * 0.5f, s * 0.3f}, {s * 0.36f, s * 0.25f}, s * 0.03f);
            },
            box);
        // The lid starts at 0.52 s, below the body's top at 0.55 s, and is wider by 0.06 s on each
        // side.
        painter.Fill(
            [=](Vector2 p) {
                return RoundBox(p, {s * 0.5f, s * 0.6f}, {s * 0.42f, s * 0.08f}, s * 0.03f);
            },
            box);
        // Painted after the box so that it lies on top, running from the body's bottom at 0.05 s
        // to 0.73 s, where it meets the knot.
        painter.Fill(
            [=](Vector2 p) {
                return Box(p, {s * 0.5f, s * 0.39f}, {s * 0.07f, s * 0.34f});
            },
            ribbon);
        // Two loops of the bow, and the knot between them.
        painter.Fill(
            [=](Vector2 p) {
                // Each loop is a ring, 0.035 s to either side of a circle of radius 0.1 s, so the
                // box or background shows through its middle.
                float left = std::fabs(Disc(p, {s * 0.37f, s * 0.8f}, s * 0.1f)) - s * 0.035f;
                float right = std::fabs(Disc(p, {s * 0.63f, s * 0.8f}, s * 0.1f)) - s * 0.035f;
                return std::min({left, right, Disc(p, {s * 0.5f, s * 0.72f}, s * 0.06f)});
            },
            ribbon);
        return painter.Finish("GiftBox");
    });
}

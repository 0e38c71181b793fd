/*
 * Builds the trees, bushes and rocks beside the road as merged meshes. Build walks evenly spaced
 * slots along z, draws every choice for a slot and side from Hash, and appends the pieces to one
 * ColouredMesh, which becomes a child object each time a stretch is long enough. Slots are counted
 * from world z 0 rather than from z0, so a slot gets the same kind of piece whichever range is
 * asked for. ColoursFor makes the palette that Build takes.
 */
#include "content/Scenery.h"

#include "content/ColouredMesh.h"
#include "content/StretchCulling.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Scenery {

namespace {
Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}
// Factors above 1 are used for brighter parts, so each channel is capped: 0.95 times 1.12 gives
// 1.064 and is stored as 1.
Color Scaled(const Color& c, float k) {
    return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f);
}

// A number in [0, 1) from a slot and a salt: the same every run, on every machine.
float Hash(int slot, int salt) {
    // Unsigned arithmetic wraps, so the negative slots of a range that starts below z 0 hash just
    // as predictably.
    uint32_t h = static_cast<uint32_t>(slot) * 0x9E3779B1u ^ static_cast<uint32_t>(salt) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only the top 24 bits are kept. A float holds them exactly, so the largest result stays just
    // below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

constexpr float Spacing = 5.0f; // one slot per side every this many units
constexpr float FarX = 30.0f;

std::shared_ptr<Material> WhiteMaterial() {
    static const auto material = Material::Create("Scenery", Material::Shader::Lit, Color::White());
    return material;
}

void AddTree(ColouredMesh& mesh, const Vector3& at, float size, bool light, const Colours& c) {
    const Color& leaves = light ? c.leavesLight : c.leaves;
    mesh.Box(at + Vector3(0.0f, 0.5f * size, 0.0f), Vector3(0.35f, 1.0f, 0.35f) * size, c.trunk);
    mesh.Pyramid(at + Vector3(0.0f, 0.8f * size, 0.0f), 1.25f * size, 2.2f * size, 6, leaves);
    mesh.Pyramid(at + Vector3(0.0f, 2.0f * size, 0.0f), 0.9f * size, 1.8f * size, 6, Scaled(leaves, 1.12f));
}

void AddBush(ColouredMesh& mesh, const Vector3& at, float size, const Colours& c) {
    mesh.Pyramid(at, 0.9f * size, 0.9f * size, 5, c.bush);
}

void AddRock(ColouredMesh& mesh, const Vector3& at, float size, const Colours& c) {
    mesh.Box(at + Vector3(0.0f, 0.25f * size, 0.0f), Vector3(1.1f, 0.5f, 0.8f) * size, c.rock);
    mesh.Pyramid(at + Vector3(0.1f * size, 0.5f * size, 0.0f), 0.45f * size, 0.35f * size, 4,
                 Scaled(c.rock, 1.1f));
}
} // namespace

Colours ColoursFor(const Color& sky, const Color& ground) {
    Colours c;
    // Foliage a darker, richer shade of the ground, drawn a little towards the sky: green under a blue
    // sky, olive and amber under a warm one, violet-tinged under a purple one.
    c.leaves = Mix(Scaled(ground, 0.72f), sky, 0.18f);
    c.leavesLight = Mix(Scaled(ground, 0.95f), Color(0.95f, 0.85f, 0.35f, 1.0f), 0.22f);
    c.trunk = Color(0.42f, 0.28f, 0.18f, 1.0f);
    c.rock = Mix(Color(0.62f, 0.62f, 0.64f, 1.0f), sky, 0.2f);
    c.bush = Mix(Scaled(ground, 0.85f), sky, 0.1f);
    return c;
}

GameObject* Build(float z0, float z1, float groundY, const Colours& colours) {
    GameObject* holder = GameObject::New("Scenery");
    if (z1 <= z0) return holder;
    ColouredMesh mesh;
    float stretchStart = z0;
    // Closes the current stretch at end. Without geometry it makes no object, but the start still
    // moves on.
    auto flush = [&](float end) {
        if (!mesh.empty()) {
            GameObject* stretch = GameObject::New("SceneryStretch", holder->transform());
            stretch->AddComponent<MeshFilter>()->SetSharedMesh(mesh.Build("Scenery"));
            stretch->AddComponent<MeshRenderer>()->SetSharedMaterial(WhiteMaterial());
        }
        stretchStart = end;
    };
    const int first = static_cast<int>(std::floor(z0 / Spacing));
    const int last = static_cast<int>(std::ceil(z1 / Spacing));
    for (int slot = first; slot <= last; ++slot) {
        float z = static_cast<float>(slot) * Spacing;
        // Checked before the slot is filled: with z0 at 0, the pieces of the slot at z 120 open
        // the second stretch.
        if (z - stretchStart >= StretchLength) flush(z);
        for (int side = -1; side <= 1; side += 2) {
            // Each side uses five consecutive salts, 11 to 15 and 23 to 27. The ranges must not
            // overlap, or two choices would follow each other.
            int salt = side < 0 ? 11 : 23;
            float pick = Hash(slot, salt);
            float across = Hash(slot, salt + 1);
            float size = 0.8f + 0.6f * Hash(slot, salt + 2);
            // The shift stays within 2 units either way, so pieces from neighbouring slots, 5
            // apart, never swap order.
            Vector3 at(0.0f, groundY, z + (Hash(slot, salt + 3) - 0.5f) * Spacing * 0.8f);
            // The thresholds are cumulative: about 55% trees, 25% bushes, 12% rocks and 8%
            // nothing. Tree centres fall between 8.0 and 32.4 from the centre line.
            if (pick < 0.55f) {
                // Trees keep their distance; near ones would hide the road at the screen's edges.
                at.x = static_cast<float>(side) * (ClearHalfWidth + 2.4f + across * (FarX - ClearHalfWidth));
                AddTree(mesh, at, size, Hash(slot, salt + 4) < 0.35f, colours);
            } else if (pick < 0.8f) {
                at.x = static_cast<float>(side) * (ClearHalfWidth + 0.9f + across * 4.0f);
                AddBush(mesh, at, size, colours);
            } else if (pick < 0.92f) {
                at.x = static_cast<float>(side) * (ClearHalfWidth + 0.8f + across * 6.0f);
                AddRock(mesh, at, size * 0.8f, colours);
            }
            // Otherwise open ground.
        }
    }
    flush(z1);
    // Added after the last flush, so the stretches it looks for among the children already exist.
    holder->AddComponent<StretchCulling>();
    return holder;
}

} // namespace Scenery

#include "player/NestedShellCulling.h"

#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

namespace {
// Far below a pixel at any distance the camera sees a stack from.
constexpr float Tolerance = 1e-4f;

SkinnedMeshRenderer* ShellRenderer(const GameObject& go) {
    for (const auto& component : go.components()) {
        const Component& held = *component; // typeid of a plain reference: no call inside it
        if (typeid(held) == typeid(SkinnedMeshRenderer))
            return static_cast<SkinnedMeshRenderer*>(component.get());
    }
    return nullptr;
}

bool Opaque(const SkinnedMeshRenderer& r) {
    for (const auto& m : r.sharedMaterials())
        if (m && m->isTransparent()) return false;
    return true;
}

bool Unrotated(const Quaternion& q) {
    return std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}
} // namespace

void NestedShellCulling::LateUpdate() {
    _shells.clear();
    for (Transform* child : transform()->children()) {
        const GameObject& go = *child->gameObject();
        if (!go.activeSelf()) continue;
        SkinnedMeshRenderer* r = ShellRenderer(go);
        if (!r || !r->enabled()) continue;
        const Mesh* mesh = r->sharedMesh().get();
        if (!mesh || mesh->subMeshCount() != 3 || mesh->blendShapeCount() != 2) continue;
        Vector3 p = child->localPosition(), s = child->localScale();
        if (std::abs(p.x) > Tolerance || std::abs(p.z) > Tolerance || !Unrotated(child->localRotation()))
            continue;
        if (std::abs(s.x - s.z) > Tolerance || s.x <= 0.0f || s.y <= 0.0f) continue;
        float thickness = r->GetBlendShapeWeight(MeshFactory::ThicknessShape);
        float growth = r->GetBlendShapeWeight(MeshFactory::GrowthShape);
        if (thickness < 0.0f || !Opaque(*r)) continue;
        float inner = (MeshFactory::ShellInnerRadius + growth * MeshFactory::RadiusPerGrowth) * s.x;
        float outer = inner + thickness * MeshFactory::WallPerThickness * s.x;
        const Bounds& b = mesh->bounds();
        _shells.push_back({r, inner, outer, p.y + b.min().y * s.y, p.y + b.max().y * s.y, p.y, s.y});
    }
    if (_shells.size() < 2) return;

    constexpr uint32_t Outer = 1u << MeshFactory::ShellOuterWall, Inner = 1u << MeshFactory::ShellInnerWall,
                       Caps = 1u << MeshFactory::ShellCaps;
    for (size_t i = 0; i < _shells.size(); ++i) {
        const Shell& shell = _shells[i];
        uint32_t mask = Caps;
        const std::pair<int, bool> walls[] = {{MeshFactory::ShellOuterWall, true},
                                              {MeshFactory::ShellInnerWall, false}};
        for (auto [subMesh, outerWall] : walls) {
            WallPart part = UncoveredPart(i, outerWall);
            if (part.kind == WallPart::Kind::Hidden) continue;
            mask |= outerWall ? Outer : Inner;
            if (part.kind == WallPart::Kind::Band)
                shell.renderer->SetSubMeshHeightBandThisFrame(subMesh, (part.low - shell.y) / shell.scaleY,
                                                              (part.high - shell.y) / shell.scaleY);
        }
        shell.renderer->SetVisibleSubMeshesThisFrame(mask);
    }
}

NestedShellCulling::WallPart NestedShellCulling::UncoveredPart(size_t i, bool outerWall) {
    const Shell& wall = _shells[i];
    // The tubes that reach past the wall on its far side and touch or overlap it (a gap of up to the
    // tolerance counts as touching), with the heights they cover it over.
    _covers.clear();
    for (size_t j = 0; j < _shells.size(); ++j) {
        if (j == i) continue;
        const Shell& other = _shells[j];
        bool covers = outerWall
                          ? other.inner <= wall.outer + Tolerance && other.outer > wall.outer + Tolerance
                          : other.outer >= wall.inner - Tolerance && other.inner < wall.inner - Tolerance;
        if (covers && other.top > wall.bottom && other.bottom < wall.top)
            _covers.emplace_back(other.bottom, other.top);
    }
    WallPart part;
    if (_covers.empty()) return part;
    std::sort(_covers.begin(), _covers.end());
    // Walk up the wall: the stretches no tube covers are what shows (a hair's breadth does not count).
    float from = wall.bottom;
    int pieces = 0;
    auto uncovered = [&](float low, float high) {
        if (high - low <= Tolerance) return;
        if (pieces++ == 0) {
            part.low = low;
            part.high = high;
        }
    };
    for (const auto& [low, high] : _covers) {
        if (low > from) uncovered(from, std::min(low, wall.top));
        from = std::max(from, high);
        if (from >= wall.top) break;
    }
    uncovered(from, wall.top);
    if (pieces == 0)
        part.kind = WallPart::Kind::Hidden;
    else if (pieces == 1)
        part.kind = WallPart::Kind::Band;
    return part; // two stretches or more: drawn whole
}

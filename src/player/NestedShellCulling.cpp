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
        // Heights rounded to the tolerance: shells a hair apart may land in different tubes, which only
        // draws a little more.
        _shells.push_back({r, mesh, inner, outer, std::llround((p.y + b.min().y * s.y) / Tolerance),
                           std::llround((p.y + b.max().y * s.y) / Tolerance)});
    }
    auto sameTube = [](const Shell& a, const Shell& b) {
        return a.mesh == b.mesh && a.bottom == b.bottom && a.top == b.top;
    };
    std::sort(_shells.begin(), _shells.end(), [](const Shell& a, const Shell& b) {
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (a.bottom != b.bottom) return a.bottom < b.bottom;
        if (a.top != b.top) return a.top < b.top;
        return a.inner < b.inner;
    });
    constexpr uint32_t Outer = 1u << MeshFactory::ShellOuterWall, Inner = 1u << MeshFactory::ShellInnerWall,
                       Caps = 1u << MeshFactory::ShellCaps;
    // Runs of shells of one tube whose walls touch or overlap, narrowest first.
    for (size_t first = 0; first < _shells.size();) {
        size_t widest = first, end = first + 1;
        float reach = _shells[first].outer;
        while (end < _shells.size() && sameTube(_shells[first], _shells[end]) &&
               _shells[end].inner <= reach + Tolerance) {
            if (_shells[end].outer >= _shells[widest].outer) widest = end;
            reach = std::max(reach, _shells[end].outer);
            ++end;
        }
        if (end - first > 1)
            for (size_t i = first; i < end; ++i)
                _shells[i].renderer->SetVisibleSubMeshesThisFrame(Caps | (i == first ? Inner : 0u) |
                                                                  (i == widest ? Outer : 0u));
        first = end;
    }
}

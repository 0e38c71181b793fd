#include "player/NestedShellCulling.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/FrameDrawing.h"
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

// The camera the frame is drawn from, found as the scene pass finds it.
const Camera* ViewCamera() {
    if (Camera* main = Camera::main()) return main;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Runs every enabled holder's culling just before the renderer draws (the GL renderer renders at
// priority 100000), after every move of the frame, the cameras' included.
class CullingSystem final : public FrameSystem {
public:
    static CullingSystem& Instance() {
        static CullingSystem& system = []() -> CullingSystem& {
            auto* created = new CullingSystem;
            Engine::AddSystem(created, NestedShellCulling::CullPriority);
            return *created;
        }();
        return system;
    }
    void Add(NestedShellCulling* c) {
        if (std::find(_holders.begin(), _holders.end(), c) == _holders.end()) _holders.push_back(c);
    }
    void Remove(NestedShellCulling* c) {
        _holders.erase(std::remove(_holders.begin(), _holders.end(), c), _holders.end());
    }
    void OnRender() override {
        // With nothing to draw the frame, every wall stays whole: the parts only spare the rasteriser.
        if (_holders.empty() || !FrameDrawing::Active()) return;
        const Camera* camera = ViewCamera();
        Vector3 eye(0.0f);
        bool perspective = camera && !camera->orthographic();
        if (perspective) eye = camera->transform()->position();
        // A holder's culling may not add or remove holders; walk a copy all the same.
        _walk = _holders;
        for (NestedShellCulling* c : _walk)
            c->Cull(perspective ? &eye : nullptr);
    }
    void OnReset() override { _holders.clear(); }

private:
    std::vector<NestedShellCulling*> _holders, _walk;
};
} // namespace

void NestedShellCulling::OnEnable() {
    CullingSystem::Instance().Add(this);
}

void NestedShellCulling::OnDisable() {
    CullingSystem::Instance().Remove(this);
}

void NestedShellCulling::Cull(const Vector3* eye) {
    _shells.clear();
    _hasEye = false;
    if (eye) {
        // Lines stay lines under the holder's transform, so the holder's space serves as well as the world.
        Vector3 local = Vector3(glm::inverse(transform()->localToWorldMatrix()) * Vector4(*eye, 1.0f));
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) {
            _hasEye = true;
            _eyeY = local.y;
            _eyeDistance = std::hypot(local.x, local.z);
        }
    }
    _flatFactor = 1.0f;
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
        // The wall is a prism: its flat sides come in to cos(pi / segments) of its corners' radius.
        int segments = static_cast<int>(mesh->GetTriangles(MeshFactory::ShellOuterWall).size() / 6);
        if (segments >= 3)
            _flatFactor = std::min(_flatFactor, std::cos(Mathf::PI / static_cast<float>(segments)));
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
    // The heights of the wall each tube beyond it hides. A tube touching or overlapping the wall (a gap of
    // up to the tolerance counts as touching) hides the heights it spans. A tube a little apart hides
    // those heights y whose lines of sight all pass through it: a line that reaches the wall at height y
    // runs at most L across the gap (L the longest chord of the gap's ring that ends on the wall, taken
    // from the walls' flat sides), at least D - R from the eye, so before it meets the wall it never
    // climbs above y + (eyeY - y) k or sinks below it, with k = L / (D - R); the tube hides y when y and
    // that point both lie within its heights (for an inner wall, also within the wall's own shell, which
    // a line must cross on its way in over the shell's ring).
    _covers.clear();
    const float R = outerWall ? wall.outer : wall.inner;
    for (size_t j = 0; j < _shells.size(); ++j) {
        if (j == i) continue;
        const Shell& other = _shells[j];
        if (!(other.top > wall.bottom && other.bottom < wall.top)) continue;
        float low = other.bottom, high = other.top, gapChord = 0.0f;
        if (outerWall) {
            if (!(other.outer > R + Tolerance)) continue; // does not reach past the wall
            if (other.inner > R + Tolerance) {
                if (!_hasEye || _eyeDistance <= other.inner) continue;
                float near = R * _flatFactor;
                gapChord = std::sqrt(std::max(other.inner * other.inner - near * near, 0.0f));
            }
        } else {
            if (!(other.inner < R - Tolerance)) continue;
            if (other.outer < R - Tolerance) {
                if (!_hasEye) continue;
                float near = other.outer * _flatFactor;
                gapChord = 2.0f * std::sqrt(std::max(R * R - near * near, 0.0f));
                low = std::max(low, wall.bottom);
                high = std::min(high, wall.top);
            }
        }
        if (gapChord > 0.0f) {
            float k = gapChord / (_eyeDistance - R);
            if (!(_eyeDistance > R) || !(k < 1.0f)) continue;
            // y + (eyeY - y) k within [low, high]  <=>  y within [(low - k eyeY), (high - k eyeY)] / (1 - k).
            float from = (low - k * _eyeY) / (1.0f - k), to = (high - k * _eyeY) / (1.0f - k);
            low = std::max(low, from);
            high = std::min(high, to);
            if (!(high > low)) continue;
        }
        _covers.emplace_back(low, high);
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

#include "content/RoadDressing.h"

#include "content/ColouredMesh.h"
#include "content/RoadSection.h"
#include "content/StretchCulling.h"
#include "content/WorldLook.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace RoadDressing {

namespace {
const Color KerbRed(0.86f, 0.22f, 0.24f, 1.0f);
const Color KerbWhite(0.95f, 0.95f, 0.96f, 1.0f);
const Color Paint(0.93f, 0.94f, 0.96f, 1.0f);
const Color WallStone(0.60f, 0.56f, 0.50f, 1.0f);
constexpr float KerbTop = 0.08f;     // above the road's surface
constexpr float KerbBottom = -0.32f; // just below the slab's underside edge
constexpr float EdgeLineWidth = 0.14f;
constexpr float EdgeLineInset = 0.25f;
constexpr float DashWidth = 0.16f;
// The dashes stop short of the road's ends, clear of the finish line painted there.
constexpr float DashMargin = 4.0f;

std::shared_ptr<Material> WhiteMaterial() {
    static const auto material = Material::Create("Road Dressing", Material::Shader::Lit, Color::White());
    return material;
}

// The surface the dressing lies on: flat, or a section's profile, which is straight between its facets'
// ends, so anything split at those ends lies exactly on the drawn road.
struct Surface {
    const RoadSection* section = nullptr;

    bool curved() const { return section && section->height != 0.0f; }
    float At(float z) const { return section ? section->SurfaceAt(z) : 0.0f; }

    // [z0, z1] cut at the facets' ends inside it.
    std::vector<float> Cuts(float z0, float z1) const {
        std::vector<float> cuts{z0};
        if (curved()) {
            const float step = section->length / static_cast<float>(RoadSection::Facets(section->length));
            // Cuts closer than this to the ends would make slivers with no area (and no normal).
            constexpr float Sliver = 1e-4f;
            for (float z = (std::floor(z0 / step) + 1.0f) * step; z < z1 - Sliver; z += step)
                if (z > z0 + Sliver) cuts.push_back(z);
        }
        cuts.push_back(z1);
        return cuts;
    }

    // Half the run of the surface from z0 to z1, and its midpoint lifted by lift.
    Vector3 Half(float z0, float z1) const { return Vector3(0, (At(z1) - At(z0)) * 0.5f, (z1 - z0) * 0.5f); }
    Vector3 Mid(float x, float z0, float z1, float lift) const {
        return Vector3(x, (At(z0) + At(z1)) * 0.5f + lift, (z0 + z1) * 0.5f);
    }
};

// One kerb block over [z0, z1]: its top, the outer face down to below the slab, and the low inner face the
// camera sees across the road.
void AddKerb(ColouredMesh& mesh, const Surface& s, float x, float outwards, float z0, float z1,
             const Color& colour) {
    const float height = KerbTop - KerbBottom;
    const Vector3 side(outwards * KerbWidth * 0.5f, 0, 0);
    const std::vector<float> cuts = s.Cuts(z0, z1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Vector3 half = s.Half(cuts[i], cuts[i + 1]);
        const Vector3 centre = s.Mid(x, cuts[i], cuts[i + 1], KerbTop);
        mesh.Rect(centre, Vector3(KerbWidth * 0.5f, 0, 0), -half, colour);
        const Vector3 along = -outwards * half;
        mesh.Rect(centre + side - Vector3(0, height * 0.5f, 0), along, Vector3(0, height * 0.5f, 0), colour);
        mesh.Rect(centre - side - Vector3(0, KerbTop * 0.5f, 0), -along, Vector3(0, KerbTop * 0.5f, 0),
                  colour);
    }
}

void AddPaint(ColouredMesh& mesh, const Surface& s, float x, float width, float z0, float z1) {
    const std::vector<float> cuts = s.Cuts(z0, z1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        mesh.Rect(s.Mid(x, cuts[i], cuts[i + 1], PaintLift), Vector3(width * 0.5f, 0, 0),
                  -s.Half(cuts[i], cuts[i + 1]), Paint);
}

// A raised piece's side: a stone wall under the kerb's outer face, following the surface and reaching
// below the ground plane, so the hill stands on the ground instead of floating over it.
void AddWall(ColouredMesh& mesh, const Surface& s, float x, float outwards, float z0, float z1) {
    const std::vector<float> cuts = s.Cuts(z0, z1);
    const float crest = s.section->height;
    const float depth = crest + WorldLook::GroundDepth; // from the kerb's foot to below the ground
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Vector3 top = s.Mid(x, cuts[i], cuts[i + 1], KerbBottom);
        mesh.Rect(top - Vector3(0, depth * 0.5f, 0), -outwards * s.Half(cuts[i], cuts[i + 1]),
                  Vector3(0, depth * 0.5f, 0), WallStone);
    }
}
} // namespace

GameObject* Dress(GameObject* road, float width, float length) {
    if (!road || length <= 0.0f || width <= 0.0f) return nullptr;
    const Surface surface{road->GetComponent<RoadSection>()};
    // A road in sections keeps one pattern along the whole course (kerb blocks and dashes counted from
    // z = 0 of the world), and its lane marks run on across the seams where another piece continues.
    const bool sectioned = surface.section != nullptr;
    const float origin = sectioned ? road->transform()->position().z : 0.0f;
    const float dashFirst = sectioned ? 0.0f : DashMargin; // a dash begins here, along the pattern
    const float dashPeriod = DashLength + DashGap;
    const float lowest = sectioned && surface.section->joinedAtStart ? -dashPeriod : DashMargin;
    const float highest =
        sectioned && surface.section->joinedAtEnd ? length + dashPeriod : length - DashMargin;

    GameObject* dressing = GameObject::New("RoadDressing", road->transform());
    const float hw = width * 0.5f;
    for (float from = 0.0f; from < length; from += StretchLength) {
        const float to = std::min(length, from + StretchLength);
        ColouredMesh mesh;
        for (float side : {-1.0f, 1.0f}) {
            // The kerb blocks whose visible start lies in [from, to).
            const float kerbX = side * (hw + KerbWidth * 0.5f);
            for (float k = std::floor((origin + from) / KerbSegment);; k += 1.0f) {
                const float z0 = std::max(0.0f, k * KerbSegment - origin);
                const float z1 = std::min(length, (k + 1.0f) * KerbSegment - origin);
                if (z0 >= to) break;
                if (z0 < from || z1 <= z0) continue;
                const bool red = static_cast<long long>(k) % 2 == 0;
                AddKerb(mesh, surface, kerbX, side, z0, z1, red ? KerbRed : KerbWhite);
                if (surface.curved()) AddWall(mesh, surface, side * (hw + KerbWidth), side, z0, z1);
            }
            AddPaint(mesh, surface, side * (hw - EdgeLineInset - EdgeLineWidth * 0.5f), EdgeLineWidth, from,
                     to);
            // Lane lines at a third of the road from each edge.
            const float laneX = side * width / 6.0f;
            const float firstDash =
                std::ceil((origin + lowest - dashFirst) / dashPeriod) * dashPeriod + dashFirst;
            for (float d = firstDash - origin; d + DashLength <= highest; d += dashPeriod) {
                const float z0 = std::max(0.0f, d), z1 = std::min(length, d + DashLength);
                if (z1 <= z0 || z0 < from || z0 >= to) continue;
                AddPaint(mesh, surface, laneX, DashWidth, z0, z1);
            }
        }
        GameObject* stretch = GameObject::New("RoadDressingStretch", dressing->transform());
        stretch->AddComponent<MeshFilter>()->SetSharedMesh(mesh.Build("RoadDressing"));
        stretch->AddComponent<MeshRenderer>()->SetSharedMaterial(WhiteMaterial());
    }
    dressing->AddComponent<StretchCulling>();
    return dressing;
}

} // namespace RoadDressing

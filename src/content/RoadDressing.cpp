#include "content/RoadDressing.h"

#include "content/ColouredMesh.h"
#include "content/StretchCulling.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace RoadDressing {

namespace {
const Color KerbRed(0.86f, 0.22f, 0.24f, 1.0f);
const Color KerbWhite(0.95f, 0.95f, 0.96f, 1.0f);
const Color Paint(0.93f, 0.94f, 0.96f, 1.0f);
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

// The kerb blocks whose start lies in [from, to).
void AddKerb(ColouredMesh& mesh, float x, float outwards, float length, float from, float to) {
    const int segments = std::max(1, static_cast<int>(std::ceil(length / KerbSegment)));
    const float height = KerbTop - KerbBottom;
    for (int i = 0; i < segments; ++i) {
        float z0 = static_cast<float>(i) * KerbSegment;
        if (z0 < from || z0 >= to) continue;
        float z1 = std::min(length, z0 + KerbSegment);
        float hz = (z1 - z0) * 0.5f;
        Vector3 centre(x, KerbTop, z0 + hz);
        const Color& colour = i % 2 == 0 ? KerbRed : KerbWhite;
        mesh.Rect(centre, Vector3(KerbWidth * 0.5f, 0, 0), Vector3(0, 0, -hz), colour); // top
        // The outer face down to below the slab, and the low inner face the camera sees across the road.
        Vector3 side(outwards * KerbWidth * 0.5f, 0, 0);
        Vector3 along(0, 0, -outwards * hz);
        mesh.Rect(centre + side - Vector3(0, height * 0.5f, 0), along, Vector3(0, height * 0.5f, 0), colour);
        mesh.Rect(centre - side - Vector3(0, KerbTop * 0.5f, 0), -along, Vector3(0, KerbTop * 0.5f, 0),
                  colour);
    }
}

void AddPaint(ColouredMesh& mesh, float x, float width, float z0, float z1) {
    float hz = (z1 - z0) * 0.5f;
    mesh.Rect(Vector3(x, PaintLift, z0 + hz), Vector3(width * 0.5f, 0, 0), Vector3(0, 0, -hz), Paint);
}
} // namespace

GameObject* Dress(GameObject* road, float width, float length) {
    if (!road || length <= 0.0f || width <= 0.0f) return nullptr;
    GameObject* dressing = GameObject::New("RoadDressing", road->transform());
    const float hw = width * 0.5f;
    for (float from = 0.0f; from < length; from += StretchLength) {
        const float to = std::min(length, from + StretchLength);
        ColouredMesh mesh;
        for (float side : {-1.0f, 1.0f}) {
            AddKerb(mesh, side * (hw + KerbWidth * 0.5f), side, length, from, to);
            AddPaint(mesh, side * (hw - EdgeLineInset - EdgeLineWidth * 0.5f), EdgeLineWidth, from, to);
            // Lane lines at a third of the road from each edge.
            float laneX = side * width / 6.0f;
            for (float z = DashMargin; z + DashLength <= length - DashMargin; z += DashLength + DashGap)
                if (z >= from && z < to) AddPaint(mesh, laneX, DashWidth, z, z + DashLength);
        }
        GameObject* stretch = GameObject::New("RoadDressingStretch", dressing->transform());
        stretch->AddComponent<MeshFilter>()->SetSharedMesh(mesh.Build("RoadDressing"));
        stretch->AddComponent<MeshRenderer>()->SetSharedMaterial(WhiteMaterial());
    }
    dressing->AddComponent<StretchCulling>();
    return dressing;
}

} // namespace RoadDressing

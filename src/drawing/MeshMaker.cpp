/*
 * Builds a capped strip with a four-cornered cross-section along positions and stores it in a mesh
 * of its own. Point changes go through UpdateVisual, which sets up the components once, places the
 * end markers, finds a side direction for each point and only then replaces the mesh, so a
 * rejected list leaves the old shape showing. Caps and walls share one layout of four vertices per
 * point. The markers also set the hierarchy: the start marker holds the strip, and the strip holds
 * the end marker.
 */
#include "drawing/MeshMaker.h"

#include "core/Brevlon.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <cmath>
#include <cstdint>

namespace {
// Both caps come from one table: forwards for the end cap, backwards for the start cap.
constexpr uint32_t CapTable[6] = {0, 2, 1, 2, 0, 3};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

void MeshMaker::Start() {
    if (drawOnStart) UpdateVisual();
}

void MeshMaker::Initialize() {
    // The mesh, the components and the material are set up once; later calls reuse them.
    if (initialized) return;
    initialized = true;
    createdMesh = std::make_shared<Mesh>("MeshMaker Strip");
    GameObject* go = gameObject();
    MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<MeshRenderer>();
    if (material) renderer->SetSharedMaterial(material);
    MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(createdMesh);
    meshRenderer = renderer;
    meshFilter = filter;
}

void MeshMaker::UpdateVisual() {
    Initialize();
    CreateEndPoints();
    const size_t n = positions.size();
    if (n < 2) return;

    // Each ring's side direction; a point on top of its neighbour borrows the last usable direction.
    std::vector<Vector3> sides(n);
    bool anySide = false;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(positions[i])) {
            Debug::LogWarning("MeshMaker: a point is not finite; the strip is left as it was");
            return;
        }
        // The last point has no successor, so it looks back and gets the direction of the final
        // segment.
        Vector3 d = i + 1 < n ? positions[i + 1] - positions[i] : positions[i] - positions[i - 1];
        float length = glm::length(d);
        // The threshold also keeps the division below away from a length of zero.
        if (length > 1e-6f) {
            // With upside (0, 1, 0) and a segment along +z, the side is +x.
            sides[i] = Cross(upside, d / length);
            // Earlier points that had no direction yet are filled in from here: for points A, A,
            // B, the first takes the side found at the second.
            if (!anySide)
                for (size_t j = 0; j < i; ++j)
                    sides[j] = sides[i];
            anySide = true;
        } else if (anySide) {
            sides[i] = sides[i - 1];
        }
    }
    if (!anySide) {
        Debug::LogWarning("MeshMaker: every point lies on the first; the strip is left as it was");
        return;
    }

    std::vector<Vector3> vertices(4 * n);
    std::vector<Vector2> uv(4 * n);
    std::vector<uint32_t> triangles;
    // The two caps take 12 indices and each segment 24, so three points need 60.
    triangles.reserve(12 + 24 * (n - 1));
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = positions[i];
        const Vector3 s = sides[i];
        const size_t r = 4 * i;
        // The corners go round the ring: side and up, side and down, opposite and down, opposite
        // and up. size is measured from the centre, so with unit directions a size.x of 0.5 makes
        // the strip 1 wide.
        vertices[r + 0] = p + s * size.x + upside * size.y + offset;
        vertices[r + 1] = p + s * size.x - upside * size.y + offset;
        vertices[r + 2] = p - s * size.x - upside * size.y + offset;
        vertices[r + 3] = p - s * size.x + upside * size.y + offset;
        uv[r + 0] = {0.0f, 1.0f};
        uv[r + 1] = {1.0f, 1.0f};
        uv[r + 2] = {1.0f, 0.0f};
        uv[r + 3] = {0.0f, 0.0f};
        // Reading the table backwards reverses the winding, so the start cap faces away from the
        // end cap. The first ring starts at vertex 0 and needs no offset.
        if (i == 0)
            for (int k = 5; k >= 0; --k)
                triangles.push_back(CapTable[k]);
        if (i == n - 1)
            for (uint32_t k : CapTable)
                triangles.push_back(static_cast<uint32_t>(r) + k);
    }
    for (size_t j = 1; j < n; ++j) {
        const uint32_t a = static_cast<uint32_t>(4 * (j - 1));
        const uint32_t b = static_cast<uint32_t>(4 * j);
        // Four walls of two triangles each, joining ring a to ring b. For j = 1, a is 0 and b is
        // 4, so the first triangle is 5, 1, 4.
        const uint32_t segment[24] = {b + 1, a + 1, b + 0, a + 0, b + 0, a + 1, a + 3, b + 0,
                                      a + 0, b + 0, a + 3, b + 3, a + 3, b + 2, b + 3, b + 2,
                                      a + 3, a + 2, b + 2, a + 2, b + 1, a + 2, a + 1, b + 1};
        triangles.insert(triangles.end(), std::begin(segment), std::end(segment));
    }

    Mesh& mesh = *createdMesh;
    // The old triangles go first, so a shorter strip never has indices beyond its new vertices.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetUV(std::move(uv));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(std::move(triangles), 0);
    // The order matters: normals come from the triangles, and tangents need both normals and
    // texture coordinates.
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
    mesh.RecalculateBounds();
}

void MeshMaker::SetPositions(std::vector<Vector3> points) {
    positions = std::move(points);
    UpdateVisual();
}

void MeshMaker::SetPosition(int index, const Vector3& point) {
    if (index < 0 || static_cast<size_t>(index) >= positions.size())
        Debug::LogWarning("The index passed does not exist");
    else
        positions[static_cast<size_t>(index)] = point;
    // Runs after a rejected index too, and then rebuilds from the unchanged points.
    UpdateVisual();
}

void MeshMaker::ChangeMat(const Color& colour) {
    // The renderer is looked up inside the action, not at the call: MeshDraw asks for the colour
    // before its first SetPositions, when Initialize may not have set meshRenderer yet.
    StartRoutine(Brevlon::WaitAndAction(0.0f, [this, colour] {
        if (MeshRenderer* renderer = meshRenderer.Get()) renderer->material()->SetColor(colour);
    }));
}

Transform* MeshMaker::GetStartPoint() {
    // If either marker is missing both are placed again, but one that still exists is reused.
    if (!startPoint.Get() || !endPoint.Get()) CreateEndPoints();
    return startPoint.Get();
}

Transform* MeshMaker::GetEndPoint() {
    if (!startPoint.Get() || !endPoint.Get()) CreateEndPoints();
    return endPoint.Get();
}

void MeshMaker::CreateEndPoints() {
    Transform* self = transform();
    Transform* start = startPoint.Get();
    if (!start) {
        start = GameObject::New("StartPoint")->transform();
        startPoint = start;
    }
    // From the second build on the strip is a child of the start marker, so it is detached first;
    // otherwise moving the marker would drag the strip along.
    self->SetParent(nullptr, true);
    // Points serve as world positions here but as local vertices in the mesh, so marker and strip
    // meet only if the strip sits unrotated and unscaled at the origin.
    if (!positions.empty()) start->SetPosition(positions.front());
    self->SetParent(start, true);

    Transform* end = endPoint.Get();
    if (!end) {
        end = GameObject::New("EndPoint")->transform();
        endPoint = end;
    }
    end->SetParent(nullptr, true);
    const size_t n = positions.size();
    if (n >= 2) {
        end->SetPosition(positions[n - 1]);
        Vector3 d = positions[n - 1] - positions[n - 2];
        // When the last two points coincide there is no direction to look along, and the marker
        // keeps its earlier rotation.
        if (glm::length(d) > 1e-6f) end->SetRotation(Mathf::LookRotation(glm::normalize(d)));
    }
    end->SetParent(self, true);
}

#pragma once
// Builds a closed box-section strip along an ordered list of points: four vertices per point (a ring
// around the centre line), end caps, UVs, and two marker objects at its ends. The bridge line behind the
// pen and the drawing pads build their strips with it.
//
// After a build with n >= 2 points the mesh has 4n vertices and UVs, one sub-mesh and 12 + 24 (n - 1)
// triangle indices: the start cap, the end cap, then eight triangles per segment. Vertex 4i + k is
// corner k of the ring at point i. The markers hang as StartPoint -> strip object -> EndPoint.
//
// The points are in the strip object's space; builders made from a template at the world origin with
// identity rotation and unit scale therefore take world points as they are.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;

class MeshMaker : public Behaviour {
public:
    bool drawOnStart = true;
    std::vector<Vector3> positions;
    bool initialized = false;
    std::shared_ptr<Mesh> createdMesh;
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    std::shared_ptr<Material> material;
    // x: half-width along the side direction; y: half-height along upside.
    Vector2 size{1.0f, 1.0f};
    // Added to every vertex.
    Vector3 offset{0.0f};
    // The cross-section's up direction, used as given (not normalised).
    Vector3 upside{1.0f, 1.0f, 1.0f};
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;

    // Rebuilds the mesh in place from positions. Fewer than two points leave the mesh as it was; so do
    // points that are not finite or that all coincide (both refused with a warning).
    void UpdateVisual();
    void SetPositions(std::vector<Vector3> points);
    // An index outside positions is refused with the warning "The index passed does not exist"; the
    // mesh is rebuilt either way.
    void SetPosition(int index, const Vector3& point);
    // Colours this renderer's own material on a later frame (after the first build made the renderer).
    void ChangeMat(const Color& colour);
    // Create the markers if missing; nullptr when one still does not exist.
    Transform* GetStartPoint();
    Transform* GetEndPoint();
    // Once per object: the mesh, a renderer with material and a filter sharing the mesh.
    void Initialize();

protected:
    void Start() override;

private:
    void CreateEndPoints();
};

#pragma once
// The convex hull of a set of points in the object's local space (concave meshes are not supported:
// the hull is always used). The points are read when they are set; later edits of a mesh given to
// SetSharedMesh are not seen until it is set again. Without points the collider is not in the world.
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

class Mesh;

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;

    const std::vector<Vector3>& points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);
    // Takes the mesh's vertex positions (for instance a mesh baked from a skinned renderer).
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> _points;
    // The hull's corners, worked out once per point set: scaling the corners scales the hull.
    mutable std::vector<Vector3> _corners;
    mutable bool _cornersReady = false;
    std::shared_ptr<Mesh> _mesh;
};

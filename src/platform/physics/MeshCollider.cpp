#include "platform/physics/MeshCollider.h"

#include "platform/graphics/Mesh.h"
#include "platform/physics/PhysicsWorld.h"

#include <LinearMath/btConvexHullComputer.h>

namespace {
// Hulls carry Bullet's margin outside their points; a thin one keeps them close to the mesh while still
// giving flat point sets some thickness.
constexpr float HullMargin = 0.01f;
} // namespace

void MeshCollider::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    _cornersReady = false;
    _mesh.reset();
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _points = mesh ? mesh->vertices() : std::vector<Vector3>{};
    _cornersReady = false;
    _mesh = std::move(mesh);
    ShapeChanged();
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale) const {
    if (_points.empty()) return nullptr;
    if (!_cornersReady) {
        // Only the hull's corners matter; a baked mesh has thousands of inner and duplicate points.
        btConvexHullComputer hull;
        hull.compute(&_points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(_points.size()), 0.0f,
                     0.0f);
        _corners.clear();
        for (int i = 0; i < hull.vertices.size(); ++i)
            _corners.push_back(detail::FromBt(hull.vertices[i]));
        if (_corners.empty()) _corners = _points;
        _cornersReady = true;
    }
    auto* shape = new btConvexHullShape();
    for (const Vector3& p : _corners)
        shape->addPoint(detail::ToBt(p * scale), false);
    shape->setMargin(HullMargin); // before the box is cached: it includes the margin
    shape->recalcLocalAabb();
    return shape;
}

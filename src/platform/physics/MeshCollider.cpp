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
    _mesh.reset();
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _points = mesh ? mesh->vertices() : std::vector<Vector3>{};
    _mesh = std::move(mesh);
    ShapeChanged();
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale) const {
    if (_points.empty()) return nullptr;
    std::vector<float> coords;
    coords.reserve(_points.size() * 3);
    for (const Vector3& p : _points) {
        Vector3 s = p * scale;
        coords.insert(coords.end(), {s.x, s.y, s.z});
    }
    // Only the hull's corners matter; a baked mesh has thousands of inner and duplicate points.
    btConvexHullComputer hull;
    hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(_points.size()), 0.0f, 0.0f);
    auto* shape = new btConvexHullShape();
    if (hull.vertices.size() > 0) {
        for (int i = 0; i < hull.vertices.size(); ++i)
            shape->addPoint(hull.vertices[i], false);
    } else {
        for (size_t i = 0; i < _points.size(); ++i)
            shape->addPoint(btVector3(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]), false);
    }
    shape->setMargin(HullMargin); // before the box is cached: it includes the margin
    shape->recalcLocalAabb();
    return shape;
}

/*
 * Gives the filter a private mesh on demand: mesh() copies once and sets the ownership flag, and
 * SetSharedMesh() clears it, so the next mesh() copies again.
 */
#include "platform/graphics/MeshFilter.h"

MeshFilter::MeshFilter(const MeshFilter& other)
    : Component(other),
      _mesh(other._ownMesh && other._mesh ? std::make_shared<Mesh>(*other._mesh) : other._mesh),
      _ownMesh(other._ownMesh) {}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _ownMesh = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!_ownMesh) {
        _mesh = _mesh ? std::make_shared<Mesh>(*_mesh) : std::make_shared<Mesh>();
        _ownMesh = true;
    }
    return _mesh;
}

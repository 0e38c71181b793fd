#pragma once
// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material slot i (the last slot
// repeats when there are fewer materials than sub-meshes).
#include "platform/Object.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/Renderer.h"

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The filter on the same object, or nullptr.
    MeshFilter* meshFilter() const;
    // The filter's mesh, or nullptr.
    Mesh* drawnMesh() const;
    // The mesh's bounds; an empty box at the origin without a mesh.
    Bounds localBounds() const override;

private:
    mutable Ref<MeshFilter> _filter;
};

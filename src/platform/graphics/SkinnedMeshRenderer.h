#pragma once
// Draws a mesh deformed by its blend shapes. Each shape moves the vertices by weight / 100 of its deltas;
// shapes add up. Weights are usually 0..100 but are kept exactly as set (negative or above 100
// extrapolates), so callers clamp where they need a range. Copies (Instantiate) share the mesh and copy
// the weights.
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The mesh's blend shape count (0 without a mesh).
    int blendShapeCount() const;

    // 0 for a shape that was never set; an index outside the mesh's shapes logs an error and reads 0.
    float GetBlendShapeWeight(int index) const;
    // An index outside the mesh's shapes logs an error and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    // Grows on every weight change that alters a value.
    uint64_t weightsVersion() const { return _weightsVersion; }

    // Replaces mesh's contents with the shared mesh in its current shape: deformed vertices and normals
    // (normals renormalised), the other attributes and the triangles as they are, no blend shapes.
    // Without a shared mesh, mesh is cleared.
    void BakeMesh(Mesh& mesh) const;
    // What to draw: the shared mesh itself while every weight is 0, otherwise a cached bake that is
    // redone only when a weight or the shared mesh changed (its vertexVersion() tells the renderer).
    // nullptr without a mesh.
    const Mesh* deformedMesh() const;

    // Bounds of the mesh in its current shape.
    Bounds localBounds() const override;

private:
    bool AnyWeight() const;
    void Deform(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;

    std::shared_ptr<Mesh> _mesh;
    std::vector<float> _weights;
    uint64_t _weightsVersion = 1;

    // The cache behind deformedMesh(); never copied.
    mutable std::unique_ptr<Mesh> _baked;
    mutable ObjectId _bakedFrom;
    mutable uint64_t _bakedMeshVersion = 0;
    mutable uint64_t _bakedWeightsVersion = 0;
};

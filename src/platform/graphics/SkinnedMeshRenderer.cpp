/*
 * Blends a mesh's vertices and normals by per-shape weights and hands out either the untouched
 * shared mesh or a cached deformed copy. Setting a weight or swapping the mesh raises a version
 * counter, and deformedMesh() compares that counter and the mesh's id and version with the values
 * stored at the last bake to choose between reusing, partly rewriting or fully rebuilding the
 * copy. BakeMesh() and the partial rewrite share Deform() for the blending. The cache is mutable,
 * so const calls such as localBounds() can trigger a bake.
 */
#include "platform/graphics/SkinnedMeshRenderer.h"

#include "platform/Debug.h"

#include <glm/geometric.hpp>

// The cache fields and the version counter keep their defaults, so a copy builds its own bake the
// first time it needs one.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), _mesh(other._mesh), _weights(other._weights) {}

// Weights stay in place across a swap; entries past the new mesh's shape count are ignored by the
// readers here.
void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _weightsVersion++;
}

int SkinnedMeshRenderer::blendShapeCount() const {
    return _mesh ? _mesh->blendShapeCount() : 0;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) {
        Debug::LogError("SkinnedMeshRenderer on '" + (gameObject() ? name() : std::string("?")) +
                        "': blend shape " + std::to_string(index) + " does not exist");
        return 0.0f;
    }
    // The weight list grows on demand, so a valid shape beyond its end has not been set and reads
    // as 0.
    return static_cast<size_t>(index) < _weights.size() ? _weights[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Debug::LogError("SkinnedMeshRenderer on '" + (gameObject() ? name() : std::string("?")) +
                        "': blend shape " + std::to_string(index) + " does not exist");
        return;
    }
    auto i = static_cast<size_t>(index);
    // Setting shape 3 first makes four entries, with 0 to 2 filled with 0.
    if (i >= _weights.size()) _weights.resize(i + 1, 0.0f);
    if (_weights[i] == weight) return;
    _weights[i] = weight;
    _weightsVersion++;
}

// Checks no further than the current mesh's shapes, so weights left from a mesh with more shapes
// do not force a bake.
bool SkinnedMeshRenderer::AnyWeight() const {
    int shapes = blendShapeCount();
    for (size_t i = 0; i < _weights.size() && static_cast<int>(i) < shapes; ++i)
        if (_weights[i] != 0.0f) return true;
    return false;
}

// Starts from the undeformed arrays each time, so results do not accumulate between calls. Needs a
// mesh; both callers check for one first.
void SkinnedMeshRenderer::Deform(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const {
    vertices = _mesh->vertices();
    normals = _mesh->normals();
    bool hasNormals = !normals.empty();
    for (int s = 0; s < _mesh->blendShapeCount() && static_cast<size_t>(s) < _weights.size(); ++s) {
        // A weight of 50 gives w = 0.5, adding half of each delta.
        float w = _weights[static_cast<size_t>(s)] / Mesh::FullBlendShapeWeight;
        if (w == 0.0f) continue;
        const Mesh::BlendShape& shape = _mesh->GetBlendShape(s);
        for (size_t v = 0; v < vertices.size(); ++v)
            vertices[v] += shape.deltaVertices[v] * w;
        if (hasNormals && !shape.deltaNormals.empty())
            for (size_t v = 0; v < normals.size(); ++v)
                normals[v] += shape.deltaNormals[v] * w;
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        // A normal that blended to almost nothing has no usable direction; it is left alone to
        // avoid dividing by zero.
        if (len > 1e-20f) n /= len;
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    if (!_mesh) {
        mesh.Clear();
        return;
    }
    // Everything is read before mesh is cleared: mesh may be the shared mesh itself.
    std::vector<Vector3> vertices, normals;
    Deform(vertices, normals);
    std::vector<Vector2> uv = _mesh->uv();
    std::vector<Vector4> tangents = _mesh->tangents();
    std::vector<Color> colors = _mesh->colors();
    std::vector<std::vector<uint32_t>> subMeshes;
    for (int s = 0; s < _mesh->subMeshCount(); ++s)
        subMeshes.push_back(_mesh->GetTriangles(s));
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetTangents(std::move(tangents));
    mesh.SetColors(std::move(colors));
    // The count goes first because the triangle lists are then stored by submesh index.
    mesh.SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        mesh.SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
}

const Mesh* SkinnedMeshRenderer::deformedMesh() const {
    if (!_mesh) return nullptr;
    if (!AnyWeight()) return _mesh.get();
    // False before the first bake, and after the shared mesh is replaced or edited; both cases
    // need the full rebuild below.
    bool sameSource = _baked && _bakedFrom == _mesh->id() && _bakedMeshVersion == _mesh->version();
    if (sameSource && _bakedWeightsVersion == _weightsVersion) return _baked.get();
    if (!_baked) _baked = std::make_unique<Mesh>(_mesh->name() + " (Baked)");
    if (sameSource) {
        // Only the weights moved: rewrite positions and normals, keep the topology (no index re-upload).
        std::vector<Vector3> vertices, normals;
        Deform(vertices, normals);
        _baked->SetVertices(std::move(vertices));
        _baked->SetNormals(std::move(normals));
    } else {
        BakeMesh(*_baked);
    }
    // Recorded on both paths, so the next call with the same mesh and weights returns the cached
    // copy at once.
    _bakedFrom = _mesh->id();
    _bakedMeshVersion = _mesh->version();
    _bakedWeightsVersion = _weightsVersion;
    return _baked.get();
}

Bounds SkinnedMeshRenderer::localBounds() const {
    const Mesh* m = deformedMesh();
    return m ? m->bounds() : Bounds();
}

/*
 * Holds a mesh's vertices, optional per-vertex attributes, sub-mesh triangles and blend shapes,
 * and keeps them consistent with each other. Vertices come first: attributes, triangles and blend
 * shapes are checked against the current vertex count and refused with a logged error when they
 * don't fit. Changing the count later drops whatever no longer fits. Successful edits raise
 * version counters, which let a reader notice that data it took earlier is stale. Normals and
 * tangents are recomputed only on request, tangents after normals and uv.
 */
#include "platform/graphics/Mesh.h"

#include "platform/Debug.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {
// GetTriangles returns a reference, so its empty answer needs a vector that outlives the call.
const std::vector<uint32_t>& EmptyIndices() {
    static const std::vector<uint32_t> empty;
    return empty;
}

// Any unit vector perpendicular to n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // Crossing n with an axis nearly parallel to it gives a vector too short to normalise. For n =
    // (1, 0, 0) the y axis is used instead, giving (0, 0, -1).
    Vector3 axis = std::abs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(axis, n));
}
} // namespace

// The version counters are not copied, so the copy's counts say nothing about the source's.
Mesh::Mesh(const Mesh& other)
    : Object(other), _name(other._name), _vertices(other._vertices), _normals(other._normals), _uv(other._uv),
      _tangents(other._tangents), _colors(other._colors), _subMeshes(other._subMeshes),
      _blendShapes(other._blendShapes), _bounds(other._bounds) {}

// The vertex and index counters are separate so that a change to one side can be told from a
// change to the other; _version rises with both.
void Mesh::TouchVertices() {
    _version++;
    _vertexVersion++;
}

void Mesh::TouchIndices() {
    _version++;
    _indexVersion++;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& target, std::vector<T>&& values, const char* what) {
    // An empty array is accepted and removes the attribute. On a mismatch the old values stay in
    // place.
    if (!values.empty() && values.size() != _vertices.size()) {
        Debug::LogError("Mesh '" + _name + "': " + what + " has " + std::to_string(values.size()) +
                        " entries for " + std::to_string(_vertices.size()) + " vertices");
        return false;
    }
    target = std::move(values);
    TouchVertices();
    return true;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    size_t count = vertices.size();
    if (count != _vertices.size()) {
        // With an unchanged count everything is kept, so normals and tangents still describe the
        // old positions until they are recalculated or set.
        auto fits = [count](const auto& v) { return v.empty() || v.size() == count; };
        if (!fits(_normals)) _normals.clear();
        if (!fits(_uv)) _uv.clear();
        if (!fits(_tangents)) _tangents.clear();
        if (!fits(_colors)) _colors.clear();
        std::erase_if(_blendShapes, [count](const BlendShape& s) { return s.deltaVertices.size() != count; });
        bool outside = false;
        for (const auto& sub : _subMeshes)
            for (uint32_t i : sub)
                if (i >= count) outside = true;
        if (outside) {
            Debug::LogError("Mesh '" + _name + "': the new vertex count " + std::to_string(count) +
                            " leaves triangles pointing at missing vertices; the triangles were dropped");
            // Triangles are emptied in every sub-mesh, not just the offending one, because the
            // recalculations index _vertices with them unchecked. The sub-meshes themselves
            // remain, so their indices stay valid.
            for (auto& sub : _subMeshes)
                sub.clear();
            TouchIndices();
        }
    }
    _vertices = std::move(vertices);
    TouchVertices();
    // Replaces any box given through SetBounds and raises _version once more.
    RecalculateBounds();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    return SetAttribute(_normals, std::move(normals), "normals");
}
bool Mesh::SetUV(std::vector<Vector2> uv) {
    return SetAttribute(_uv, std::move(uv), "uv");
}
bool Mesh::SetTangents(std::vector<Vector4> tangents) {
    return SetAttribute(_tangents, std::move(tangents), "tangents");
}
bool Mesh::SetColors(std::vector<Color> colors) {
    return SetAttribute(_colors, std::move(colors), "colors");
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh always remains. Shrinking discards the triangles of the last ones;
    // growing adds empty ones.
    count = std::max(1, count);
    if (count == subMeshCount()) return;
    _subMeshes.resize(static_cast<size_t>(count));
    TouchIndices();
}

bool Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh '" + _name + "': sub-mesh " + std::to_string(subMesh) + " does not exist (" +
                        std::to_string(subMeshCount()) + " sub-meshes)");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh '" + _name + "': " + std::to_string(triangles.size()) +
                        " triangle indices is not a multiple of 3");
        return false;
    }
    // Every index is checked before anything is stored, so a refused call leaves the old triangles
    // intact.
    for (uint32_t i : triangles) {
        if (i >= _vertices.size()) {
            Debug::LogError("Mesh '" + _name + "': triangle index " + std::to_string(i) +
                            " is out of range (" + std::to_string(_vertices.size()) + " vertices)");
            return false;
        }
    }
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    TouchIndices();
    return true;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return EmptyIndices();
    return _subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const {
    std::vector<uint32_t> all;
    all.reserve(static_cast<size_t>(triangleIndexCount()));
    // Sub-meshes share one vertex array, so their indices can be joined without an offset.
    for (const auto& sub : _subMeshes)
        all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

int Mesh::triangleIndexCount() const {
    size_t n = 0;
    for (const auto& sub : _subMeshes)
        n += sub.size();
    return static_cast<int>(n);
}

void Mesh::SetBounds(const Bounds& bounds) {
    _bounds = bounds;
    // Only the general counter moves, since neither vertex nor index data changed.
    _version++;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3(0.0f));
    for (const auto& sub : _subMeshes) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3& a = _vertices[sub[t]];
            const Vector3& b = _vertices[sub[t + 1]];
            const Vector3& c = _vertices[sub[t + 2]];
            Vector3 face = glm::cross(b - a, c - a); // length is twice the area: area weighting for free
            // Corners that share a vertex index add up across all sub-meshes and shade smoothly;
            // duplicated vertices at one position keep separate normals.
            normals[sub[t]] += face;
            normals[sub[t + 1]] += face;
            normals[sub[t + 2]] += face;
        }
    }
    for (Vector3& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by ones without area, have no direction to
        // normalise and get up.
        n = len > 1e-20f ? n / len : Vec3::up;
    }
    _normals = std::move(normals);
    TouchVertices();
}

void Mesh::RecalculateTangents() {
    if (_normals.size() != _vertices.size() || _uv.size() != _vertices.size() || _vertices.empty()) {
        Debug::LogError("Mesh '" + _name + "': RecalculateTangents needs normals and uv for every vertex");
        return;
    }
    size_t n = _vertices.size();
    std::vector<Vector3> tan(n, Vector3(0.0f)), bitan(n, Vector3(0.0f));
    for (const auto& sub : _subMeshes) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            uint32_t i0 = sub[t], i1 = sub[t + 1], i2 = sub[t + 2];
            Vector3 e1 = _vertices[i1] - _vertices[i0];
            Vector3 e2 = _vertices[i2] - _vertices[i0];
            Vector2 d1 = _uv[i1] - _uv[i0];
            Vector2 d2 = _uv[i2] - _uv[i0];
            // Solves the edges for the directions in which u and v grow. With d1 = (2, 0) and d2 =
            // (0, 1), det is 2, so s = e1 / 2 and u = e2: position change per unit of texture
            // coordinate.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-20f) continue; // no texture stretch to follow
            float r = 1.0f / det;
            Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t i : {i0, i1, i2}) {
                tan[i] += s;
                bitan[i] += u;
            }
        }
    }
    std::vector<Vector4> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& nor = _normals[i];
        Vector3 t = tan[i] - nor * glm::dot(nor, tan[i]); // Gram-Schmidt against the normal
        float len = glm::length(t);
        // Nothing is left when no triangle contributed or the sum ran along the normal, so a
        // perpendicular stands in.
        t = len > 1e-20f ? t / len : AnyPerpendicular(nor);
        // The sign tells whether the texture is mirrored. With normal (0, 0, 1) and tangent (1, 0,
        // 0) the cross product is (0, 1, 0), so an accumulated bitangent of (0, -1, 0) gives -1.
        float w = glm::dot(glm::cross(nor, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = Vector4(t, w);
    }
    _tangents = std::move(out);
    TouchVertices();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
    } else {
        // Starts from a real vertex so that the origin is not pulled into the box.
        Vector3 lo = _vertices[0], hi = _vertices[0];
        for (const Vector3& v : _vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        _bounds = Bounds::FromMinMax(lo, hi);
    }
    _version++;
}

int Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                        std::vector<Vector3> deltaNormals) {
    // Normal deltas may be left out altogether, but a partial set is refused.
    if (deltaVertices.size() != _vertices.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != _vertices.size())) {
        Debug::LogError("Mesh '" + _name + "': blend shape '" + name + "' needs one delta per vertex (" +
                        std::to_string(_vertices.size()) + ")");
        return -1;
    }
    if (GetBlendShapeIndex(name) >= 0) {
        Debug::LogError("Mesh '" + _name + "': a blend shape named '" + name + "' already exists");
        return -1;
    }
    _blendShapes.push_back({std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    TouchVertices();
    // The index returned holds until shapes are removed, which ClearBlendShapes, Clear or a new
    // vertex count in SetVertices can do.
    return blendShapeCount() - 1;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < _blendShapes.size(); ++i)
        if (_blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::ClearBlendShapes() {
    if (_blendShapes.empty()) return;
    _blendShapes.clear();
    TouchVertices();
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _tangents.clear();
    _colors.clear();
    _blendShapes.clear();
    // Leaves one empty sub-mesh, so sub-mesh 0 can be filled again without calling
    // SetSubMeshCount.
    _subMeshes.assign(1, {});
    _bounds = Bounds();
    TouchVertices();
    TouchIndices();
}

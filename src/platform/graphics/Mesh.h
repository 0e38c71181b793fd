#pragma once
// Geometry for the renderer: per-vertex attributes, triangle lists per sub-mesh (one material each),
// local-space bounds and blend shapes. Meshes are shared between filters and renderers through
// std::shared_ptr<Mesh>; a copy is a new mesh (new id) with the same data.
//
// Attribute rules: vertices() decides the vertex count. Every other attribute is either empty (absent)
// or holds exactly one entry per vertex; a Set call with any other length is rejected with an error.
// SetVertices with a new count drops the attributes and blend shapes that no longer fit, and drops the
// triangles (with an error) when they refer to vertices that no longer exist. Bounds follow the
// vertices automatically.
//
// Versions: version() grows on every change; vertexVersion() on changes of vertex attributes (and blend
// shapes), indexVersion() on changes of triangles or sub-meshes. A renderer compares them with what it
// uploaded last and re-uploads only what changed.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/graphics/Bounds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Mesh final : public Object {
public:
    // A named shape: position and normal offsets per vertex at full weight (FullBlendShapeWeight).
    struct BlendShape {
        std::string name;
        std::vector<Vector3> deltaVertices;
        std::vector<Vector3> deltaNormals; // empty means no normal change
    };
    static constexpr float FullBlendShapeWeight = 100.0f;

    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    Mesh(const Mesh& other);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return _normals; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return _uv; }
    bool SetUV(std::vector<Vector2> uv);
    // xyz is the tangent, w (+1 or -1) the handedness of the bitangent: bitangent = cross(normal, xyz) * w.
    const std::vector<Vector4>& tangents() const { return _tangents; }
    bool SetTangents(std::vector<Vector4> tangents);
    const std::vector<Color>& colors() const { return _colors; }
    bool SetColors(std::vector<Color> colors);

    // At least 1. Growing adds empty sub-meshes; shrinking drops the last ones.
    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Three indices (a, b, c) per triangle; its front is the side cross(b - a, c - a) points to. Rejected
    // (with an error) when the length is not a multiple of 3, an index is out of range or subMesh does not
    // exist.
    bool SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);
    // Empty for a sub-mesh that does not exist.
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<uint32_t> triangles() const;
    int triangleIndexCount() const;

    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds);

    // Smooth normals: each vertex gets the area-weighted sum of the normals of its triangles (shared
    // vertices blend, split vertices stay sharp). A vertex in no triangle gets +y.
    void RecalculateNormals();
    // Needs normals and uv; without them it logs an error and leaves the tangents unchanged.
    void RecalculateTangents();
    void RecalculateBounds();

    int blendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    // Appends a shape; rejected (with an error) unless the deltas have one entry per vertex (deltaNormals
    // may be empty) and the name is unused. Returns the new shape's index, or -1.
    int AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                      std::vector<Vector3> deltaNormals = {});
    // index must be in [0, blendShapeCount()).
    const BlendShape& GetBlendShape(int index) const { return _blendShapes.at(static_cast<size_t>(index)); }
    const std::vector<BlendShape>& blendShapes() const { return _blendShapes; }
    // -1 when no shape has that name.
    int GetBlendShapeIndex(std::string_view name) const;
    void ClearBlendShapes();

    // Removes every vertex attribute, triangle and blend shape (one empty sub-mesh remains); keeps the name.
    void Clear();

    uint64_t version() const { return _version; }
    uint64_t vertexVersion() const { return _vertexVersion; }
    uint64_t indexVersion() const { return _indexVersion; }

private:
    template <class T> bool SetAttribute(std::vector<T>& target, std::vector<T>&& values, const char* what);
    void TouchVertices();
    void TouchIndices();

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Vector4> _tangents;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _subMeshes{1};
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds;
    uint64_t _version = 1;
    uint64_t _vertexVersion = 1;
    uint64_t _indexVersion = 1;
};

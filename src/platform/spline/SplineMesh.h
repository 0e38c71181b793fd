#pragma once
// A road surface generated along the SplineComputer on the same object: one flat strip per channel.
//
// A channel is a strip of a given width whose centre sits at offset in the path's frame (x to the
// path's right, y along its up); its edges are at offset.x ∓ width / 2. The strips are built from
// cross-sections every `spacing` units of arc length (both ends included).
//
// The mesh is plain data in this object's local space (so it draws in place under the object's
// transform): per vertex a position, a normal (the path's up) and a uv (u 0 at a strip's left edge,
// 1 at its right; v = distance along the path × uvTiling); triangles as vertex index triples with
// Mesh's winding: cross(b − a, c − a) points to the front, along the normal. Channel k's vertices follow
// those of channel k − 1. The data is rebuilt on demand when the path, a channel, a setting or the
// object's transform changed since the last build.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class Mesh;
class SplineComputer;

class SplineMesh : public Component {
public:
    struct Channel {
        float width = 1.0f;
        Vector2 offset{0.0f};

        // The channel's left and right edges in the path's frame.
        Vector2 MinOffset() const { return {offset.x - width * 0.5f, offset.y}; }
        Vector2 MaxOffset() const { return {offset.x + width * 0.5f, offset.y}; }
    };

    struct MeshData {
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<Vector2> uv;
        std::vector<uint32_t> triangles;
    };

    SplineMesh() = default;
    SplineMesh(const SplineMesh&) = default;

    // Adds a channel and returns its index.
    int AddChannel(float width, const Vector2& offset = Vector2(0.0f));
    int channelCount() const { return static_cast<int>(_channels.size()); }
    // Channel index; an index out of range is logged as an error and answers a default channel.
    const Channel& GetChannel(int index) const;
    void SetChannel(int index, const Channel& channel);
    void ClearChannels();

    // Arc length between cross-sections (at least 0.01).
    float spacing() const { return _spacing; }
    void SetSpacing(float unitsBetweenSections);
    // v coordinate per world unit along the path.
    float uvTiling() const { return _uvTiling; }
    void SetUvTiling(float perUnit);

    // The path on this object, or nullptr.
    SplineComputer* spline() const;
    // The generated surface, rebuilt first if anything it depends on changed.
    const MeshData& meshData();
    void Rebuild();
    // Replaces mesh's contents with the generated surface (one sub-mesh).
    void WriteTo(Mesh& mesh);
    // Writes the surface into the own mesh of the MeshFilter on this object; false without a filter.
    bool UpdateMeshFilter();

private:
    bool IsStale() const;

    std::vector<Channel> _channels;
    float _spacing = 1.0f;
    float _uvTiling = 1.0f;
    uint64_t _settingsVersion = 1;
    MeshData _data;
    uint64_t _builtSettings = 0;
    uint64_t _builtSplineVersion = 0;
    uint64_t _builtTransformVersion = 0;
    uint64_t _builtSplineId = 0;
};

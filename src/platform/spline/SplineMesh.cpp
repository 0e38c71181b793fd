/*
 * Turns the path on the same object into strip geometry and keeps the result between queries.
 * Changing a setting only raises _settingsVersion; meshData compares that counter, the path's id
 * and version and the transform's version with the values noted at the last build, and rebuilds
 * when one differs. WriteTo and UpdateMeshFilter fetch their data through meshData, so neither
 * needs a Rebuild call first.
 */
#include "platform/spline/SplineMesh.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/spline/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <string>

int SplineMesh::AddChannel(float width, const Vector2& offset) {
    _channels.push_back({width, offset});
    _settingsVersion++;
    return channelCount() - 1;
}

const SplineMesh::Channel& SplineMesh::GetChannel(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const Channel missing{};
    if (index < 0 || index >= channelCount()) {
        Debug::LogError("SplineMesh on '" + name() + "': no channel " + std::to_string(index) + " (has " +
                        std::to_string(channelCount()) + ")");
        return missing;
    }
    return _channels[index];
}

void SplineMesh::SetChannel(int index, const Channel& channel) {
    if (index < 0 || index >= channelCount()) {
        Debug::LogError("SplineMesh on '" + name() + "': cannot set channel " + std::to_string(index));
        return;
    }
    _channels[index] = channel;
    _settingsVersion++;
}

void SplineMesh::ClearChannels() {
    _channels.clear();
    _settingsVersion++;
}

void SplineMesh::SetSpacing(float unitsBetweenSections) {
    // The floor keeps zero and negative values out of the division in Rebuild and limits the
    // section count.
    _spacing = std::max(unitsBetweenSections, 0.01f);
    _settingsVersion++;
}

void SplineMesh::SetUvTiling(float perUnit) {
    _uvTiling = perUnit;
    _settingsVersion++;
}

SplineComputer* SplineMesh::spline() const {
    return GetComponent<SplineComputer>();
}

bool SplineMesh::IsStale() const {
    const SplineComputer* path = spline();
    // Key 0 stands for having no path. The id is compared besides the version because a different
    // spline may carry an equal version number.
    uint64_t pathId = path ? path->id().Key() : 0;
    return _builtSettings != _settingsVersion || _builtSplineId != pathId ||
           (path && _builtSplineVersion != path->version()) ||
           _builtTransformVersion != transform()->version();
}

const SplineMesh::MeshData& SplineMesh::meshData() {
    if (IsStale()) Rebuild();
    return _data;
}

void SplineMesh::Rebuild() {
    _data = MeshData{};
    const SplineComputer* path = spline();
    // Noted before the early return, so an object without a usable path or channels keeps its
    // empty data and does not rebuild on each query.
    _builtSettings = _settingsVersion;
    _builtSplineId = path ? path->id().Key() : 0;
    _builtSplineVersion = path ? path->version() : 0;
    _builtTransformVersion = transform()->version();
    if (!path || path->pointCount() < 2 || _channels.empty()) return;

    float total = path->length();
    // Rounding up keeps the gap within the spacing, and the extra section closes the far end:
    // length 10 at spacing 3 gives 4 + 1 = 5 sections, 2.5 apart. The minimum of 2 keeps the
    // divisor sections - 1 above zero for a path of length 0.
    int sections = std::max(2, static_cast<int>(std::ceil(total / _spacing)) + 1);
    std::vector<SplineComputer::Sample> samples(sections);
    for (int k = 0; k < sections; ++k)
        samples[k] = path->Evaluate(static_cast<double>(k) / (sections - 1));

    const Transform* frame = transform();
    for (const Channel& channel : _channels) {
        // Triangle indices count through the whole mesh, so each channel starts at the vertices
        // already stored: with 5 sections, the second channel's base is 10.
        uint32_t base = static_cast<uint32_t>(_data.vertices.size());
        for (int k = 0; k < sections; ++k) {
            const SplineComputer::Sample& s = samples[k];
            float v = path->DistanceAt(s.percent) * _uvTiling;
            Vector3 lift = s.up * channel.offset.y;
            Vector3 left = s.position + s.right * channel.MinOffset().x + lift;
            Vector3 right = s.position + s.right * channel.MaxOffset().x + lift;
            Vector3 normal = frame->InverseTransformDirection(s.up);
            _data.vertices.push_back(frame->InverseTransformPoint(left));
            _data.vertices.push_back(frame->InverseTransformPoint(right));
            _data.normals.push_back(normal);
            _data.normals.push_back(normal);
            _data.uv.push_back({0.0f, v});
            _data.uv.push_back({1.0f, v});
        }
        for (int k = 0; k + 1 < sections; ++k) {
            // Section k owns vertices base + 2k on the left and the next one on the right. With
            // base 0 and k = 1 the corners are 2, 3, 4 and 5, giving triangles 2-4-3 and 3-4-5.
            uint32_t l0 = base + 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            _data.triangles.insert(_data.triangles.end(), {l0, l1, r0, r0, l1, r1});
        }
    }
}

void SplineMesh::WriteTo(Mesh& mesh) {
    const MeshData& data = meshData();
    mesh.Clear();
    mesh.SetVertices(data.vertices);
    mesh.SetNormals(data.normals);
    mesh.SetUV(data.uv);
    mesh.SetTriangles(data.triangles);
}

bool SplineMesh::UpdateMeshFilter() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return false;
    WriteTo(*filter->mesh());
    return true;
}

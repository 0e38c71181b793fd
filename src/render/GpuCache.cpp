/*
 * Keeps GPU copies of meshes and textures, keyed by object id, and refreshes one when its source's
 * version differs from the version last uploaded. Each lookup stamps the entry with the current
 * frame; Evict later frees entries whose stamp is too old. BeginFrame must therefore set the frame
 * number before lookups. The white and soft-disc textures belong to the cache itself and are not
 * subject to eviction.
 */
#include "render/GpuCache.h"

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint64_t EvictAfterFrames = 120;

// Opposing faces can cancel out to a near-zero sum; up is returned then, instead of dividing by
// almost nothing.
Vector3 SmoothNormal(const std::vector<Vector3>& sum, size_t i) {
    float len = glm::length(sum[i]);
    return len > 1e-20f ? sum[i] / len : Vec3::up;
}
} // namespace

GpuCache::GpuCache() {
    _white = std::make_unique<GpuTexture>();
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    _white->Upload(1, 1, GpuTexture::Format::Rgba8, whitePixel, false, true, false);
    // A round spot with soft edges, so untextured particles read as puffs rather than squares.
    constexpr int Disc = 32;
    std::vector<uint8_t> disc(Disc * Disc * 4);
    for (int y = 0; y < Disc; ++y)
        for (int x = 0; x < Disc; ++x) {
            // Samples at pixel centres, so columns 0 and 31 map to -0.96875 and 0.96875 and the
            // disc is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / Disc * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / Disc * 2.0f - 1.0f;
            // Opaque out to two thirds of the radius, then fading to nothing at the rim: a
            // distance of 0.9 gives alpha 0.3.
            float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 3.0f, 0.0f, 1.0f);
            uint8_t* px = &disc[static_cast<size_t>(y * Disc + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(a * 255.0f);
        }
    _softDisc = std::make_unique<GpuTexture>();
    _softDisc->Upload(Disc, Disc, GpuTexture::Format::Rgba8, disc.data(), true, false, true);
}

GpuCache::MeshEntry& GpuCache::Upload(const Mesh& mesh, bool deforming) {
    // Creates an empty entry on first use; its null gpu then forces a full upload.
    MeshEntry& e = _meshes[mesh.id().Key()];
    e.lastUsed = _frame;
    // A new vertex count needs new buffers even when the triangles kept their version.
    bool indicesChanged =
        !e.gpu || e.indexVersion != mesh.indexVersion() || e.gpu->vertexCount() != mesh.vertexCount();
    bool verticesChanged = indicesChanged || e.vertexVersion != mesh.vertexVersion();
    if (!verticesChanged) return e;

    size_t n = mesh.vertices().size();
    _scratch.resize(n);
    const auto& pos = mesh.vertices();
    const auto& nor = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<Vector3> computed;
    if (nor.size() != n) {
        // No normals: smooth ones from the triangles, the same way Mesh::RecalculateNormals makes them.
        computed.assign(n, Vector3(0.0f));
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tri = mesh.GetTriangles(s);
            for (size_t t = 0; t + 2 < tri.size(); t += 3) {
                // The cross product is left unnormalised: its length is twice the triangle's area,
                // so large faces weigh more.
                Vector3 face = glm::cross(pos[tri[t + 1]] - pos[tri[t]], pos[tri[t + 2]] - pos[tri[t]]);
                computed[tri[t]] += face;
                computed[tri[t + 1]] += face;
                computed[tri[t + 2]] += face;
            }
        }
        for (size_t i = 0; i < n; ++i)
            computed[i] = SmoothNormal(computed, i);
    }
    // Bounds start from a real vertex so that the origin is not included by accident; an empty
    // mesh gets zero bounds.
    e.low = n ? pos[0] : Vector3(0.0f);
    e.high = e.low;
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = _scratch[i];
        v.position = pos[i];
        e.low = glm::min(e.low, pos[i]);
        e.high = glm::max(e.high, pos[i]);
        v.normal = nor.size() == n ? nor[i] : computed[i];
        // An attribute array whose length differs from the vertex count is ignored as a whole in
        // favour of a default.
        v.uv = uv.size() == n ? uv[i] : Vector2(0.0f);
        if (col.size() == n)
            v.SetColor(col[i]);
        else
            v.SetColor(Color::White());
    }
    // With unchanged indices only vertex data is replaced; submesh ranges and the winding flag
    // stay from the last full upload.
    if (!indicesChanged) {
        e.gpu->UpdateVertices(_scratch);
        e.vertexVersion = mesh.vertexVersion();
        e.vertexChanges++;
        _vertexUpdates++;
        return e;
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh.triangleIndexCount()));
    e.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        // Stores start and count in the joined index list: submeshes of 6 and 3 indices become (0,
        // 6) and (6, 3).
        e.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(tri.size()));
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    // Compare each triangle's winding with the normals the mesh carries: a mesh built the other way round
    // is still culled correctly.
    float agreement = 0.0f;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const GpuVertex &a = _scratch[indices[t]], &b = _scratch[indices[t + 1]],
                        &c = _scratch[indices[t + 2]];
        // Positive where winding and normals agree. A triangle (0,0,0), (1,0,0), (0,1,0) has cross
        // product (0,0,1); with three normals of (0,0,-1) it adds -3.
        agreement += glm::dot(glm::cross(b.position - a.position, c.position - a.position),
                              a.normal + b.normal + c.normal);
    }
    e.windingFlipped = agreement < 0.0f;
    if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();
    e.gpu->Upload(_scratch, indices, deforming || e.vertexChanges > 1);
    e.vertexVersion = mesh.vertexVersion();
    e.indexVersion = mesh.indexVersion();
    _meshUploads++;
    return e;
}

const GpuTexture* GpuCache::TextureOf(const Texture2D* texture) {
    if (!texture) return _white.get();
    TextureEntry& e = _textures[texture->id().Key()];
    e.lastUsed = _frame;
    if (!e.gpu || e.version != texture->version()) {
        if (!e.gpu) e.gpu = std::make_unique<GpuTexture>();
        // Uploads into the existing GpuTexture, so a pointer handed out earlier stays valid across
        // a version change.
        e.gpu->Upload(texture->width(), texture->height(), GpuTexture::Format::Rgba8,
                      texture->pixels().data(), texture->filterMode() == Texture2D::FilterMode::Bilinear,
                      texture->wrapMode() == Texture2D::WrapMode::Repeat, true);
        e.version = texture->version();
        _textureUploads++;
    }
    return e.gpu.get();
}

void GpuCache::Evict() {
    // Meshes and textures that nothing drew for a while are gone or hidden; free their GPU copies.
    if (_frame % 60 != 0) return;
    // As this is checked every 60 frames, an unused entry goes 121 to 180 frames after its last
    // use.
    auto stale = [this](const auto& kv) { return kv.second.lastUsed + EvictAfterFrames < _frame; };
    std::erase_if(_meshes, stale);
    std::erase_if(_textures, stale);
}

// The constructor's two textures are kept, since nothing else creates them.
void GpuCache::Clear() {
    _meshes.clear();
    _textures.clear();
}

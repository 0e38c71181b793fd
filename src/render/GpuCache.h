#pragma once
// The GPU copies of meshes and textures, keyed by the object's id: sent on first use, sent again when the
// object's version moves on, and freed when nothing has drawn them for a while (the object is gone or
// hidden). Also the renderer's own small textures. Needs a current GL context for its whole life.
#include "render/GpuMesh.h"
#include "render/GpuTexture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class Mesh;
class Texture2D;

class GpuCache {
public:
    struct MeshEntry {
        std::unique_ptr<GpuMesh> gpu;
        uint64_t vertexVersion = 0;
        uint64_t indexVersion = 0;
        std::vector<std::pair<int, int>> subMeshes; // first index, index count
        uint64_t lastUsed = 0;
        int vertexChanges = 0;
        // Front faces are wound against the usual rule (normal = (b - a) x (c - a)); found from the normals.
        bool windingFlipped = false;
        // The smallest box around the vertices as sent (mesh space): what the GPU copy can draw lies in it.
        Vector3 low{0.0f}, high{0.0f};
    };

    // Makes the built-in textures.
    GpuCache();

    // Marks what is used from now on with frame (see Evict).
    void BeginFrame(uint64_t frame) { _frame = frame; }
    // The mesh's GPU copy, brought up to date. deforming: the vertices change often (blend shapes).
    MeshEntry& Upload(const Mesh& mesh, bool deforming);
    // The texture's GPU copy, brought up to date; the white texture for nullptr.
    const GpuTexture* TextureOf(const Texture2D* texture);
    // Frees what nothing drew for a while (checked every 60 frames).
    void Evict();
    // Forgets every mesh and texture.
    void Clear();

    // 1 x 1 white: what untextured things are drawn with.
    const GpuTexture* white() const { return _white.get(); }
    // A round spot with soft edges, for particles whose material has no texture.
    const GpuTexture* softDisc() const { return _softDisc.get(); }

    // Since the cache was made: whole meshes sent, vertex data re-sent for a changed shape, textures sent.
    int meshUploads() const { return _meshUploads; }
    int vertexUpdates() const { return _vertexUpdates; }
    int textureUploads() const { return _textureUploads; }

private:
    struct TextureEntry {
        std::unique_ptr<GpuTexture> gpu;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, MeshEntry> _meshes;      // Mesh by object id
    std::unordered_map<uint64_t, TextureEntry> _textures; // Texture2D by object id
    std::unique_ptr<GpuTexture> _white;
    std::unique_ptr<GpuTexture> _softDisc;
    std::vector<GpuVertex> _scratch;
    uint64_t _frame = 0;
    int _meshUploads = 0;
    int _vertexUpdates = 0;
    int _textureUploads = 0;
};

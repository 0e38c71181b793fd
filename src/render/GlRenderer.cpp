#include "render/GlRenderer.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/graphics/Texture2D.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/GlyphAtlas.h"
#include "render/GpuMesh.h"
#include "render/GpuTexture.h"
#include "render/ShaderProgram.h"
#include "render/Window.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace {
// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the version line is prepended,
// and "#define TEXTURED" for the variants that sample a texture). Lighting is worked out per vertex: one
// directional light plus ambient needs nothing finer on these meshes, and it keeps the per-pixel work of
// the software rasteriser to a multiply.
constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse), aColor.a);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* UnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* ColorFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = uColor * vColor * texture(uTexture, vUv);
#else
    fragColor = uColor * vColor;
#endif
}
)";

constexpr float AtlasBakeHeight = 64.0f;
constexpr int AtlasSize = 1024;
constexpr uint64_t EvictAfterFrames = 120;

struct Locations {
    int model = -1, viewProj = -1, normalMatrix = -1, uvTransform = -1, color = -1, texture = -1;
    int toLight = -1, lightColor = -1, ambient = -1;

    void Find(ShaderProgram& p) {
        model = p.Location("uModel");
        viewProj = p.Location("uViewProj");
        normalMatrix = p.Location("uNormalMatrix");
        uvTransform = p.Location("uUvTransform");
        color = p.Location("uColor");
        texture = p.Location("uTexture");
        toLight = p.Location("uToLight");
        lightColor = p.Location("uLightColor");
        ambient = p.Location("uAmbient");
    }
};

int ProgramIndex(bool lit, bool textured) {
    return (lit ? 2 : 0) + (textured ? 1 : 0);
}

struct DrawItem {
    const GpuMesh* mesh = nullptr;
    int first = 0;
    int count = 0;
    Matrix4x4 model{1.0f};
    Color color;
    const GpuTexture* texture = nullptr;
    Vector4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
    bool lit = true;
    bool blended = false;
    int queue = Material::Geometry;
    int sortingOrder = 0;
    float depth = 0.0f;
    uint64_t order = 0;
    // 0: both sides drawn (ribbons, particles, sprites, labels); else the winding of front faces on screen.
    GLenum frontFace = 0;
};

struct UiBatch {
    const GpuTexture* texture = nullptr;
    bool opaque = false; // solid colour with full alpha everywhere: drawn without blending
    bool clipped = false;
    Rect clip;
    int first = 0;
    int count = 0;
};

Vector3 SmoothNormal(const std::vector<Vector3>& sum, size_t i) {
    float len = glm::length(sum[i]);
    return len > 1e-20f ? sum[i] / len : Vec3::up;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

GlyphAtlas::Align HorizontalOf(Text::Alignment a) {
    int column = static_cast<int>(a) % 3;
    return column == 0   ? GlyphAtlas::Align::Start
           : column == 1 ? GlyphAtlas::Align::Center
                         : GlyphAtlas::Align::End;
}
GlyphAtlas::Align VerticalOf(Text::Alignment a) {
    int row = static_cast<int>(a) / 3;
    return row == 0   ? GlyphAtlas::Align::Start
           : row == 1 ? GlyphAtlas::Align::Center
                      : GlyphAtlas::Align::End;
}
} // namespace

struct GlRenderer::Impl {
    // Indexed by ProgramIndex(lit, textured).
    ShaderProgram programs[4];
    Locations locations[4];
    std::unique_ptr<GpuTexture> white;
    std::unique_ptr<GpuTexture> atlasTexture;
    std::unique_ptr<GpuTexture> softDisc; // particles whose material has no texture
    GlyphAtlas atlas;

    struct MeshEntry {
        std::unique_ptr<GpuMesh> gpu;
        uint64_t vertexVersion = 0;
        uint64_t indexVersion = 0;
        std::vector<std::pair<int, int>> subMeshes; // first index, index count
        uint64_t lastUsed = 0;
        int vertexChanges = 0;
        // Front faces are wound against the usual rule (normal = (b - a) x (c - a)); found from the normals.
        bool windingFlipped = false;
    };
    std::unordered_map<uint64_t, MeshEntry> meshes;
    struct TextureEntry {
        std::unique_ptr<GpuTexture> gpu;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, TextureEntry> textures; // Texture2D by object id

    std::unique_ptr<GpuMesh> worldStream;
    std::unique_ptr<GpuMesh> uiStream;
    std::vector<GpuVertex> streamVertices;
    std::vector<uint32_t> streamIndices;
    std::vector<GpuVertex> scratch;
    std::vector<GlyphAtlas::Quad> quads;

    std::vector<DrawItem> opaque, blended;
    std::vector<UiBatch> uiBatches;

    Stats stats;
    RenderView view;
    uint64_t frame = 0;
    int width = 0, height = 0;
    Vector3 toLight{0.0f, 1.0f, 0.0f};
    Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};

    // ---- caches ----
    MeshEntry& Upload(const Mesh& mesh, bool deforming);
    const GpuTexture* TextureOf(const Texture2D* texture);
    void Evict();

    // ---- frame ----
    void ResolveView();
    void ResolveLight();
    void CollectRenderers();
    void AddMeshItems(const Renderer& r, const Mesh& mesh, bool deforming);
    void AddRibbon(const Renderer& r, const std::vector<Vector3>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors, bool loop);
    void AddParticles(const ParticleSystemRenderer& r);
    void AddSprite(const SpriteRenderer& r);
    void AddTextMesh(const TextMesh& r);
    void AddStreamItem(const Renderer& r, int first, const Vector3& centre, const GpuTexture* texture,
                       const Color& color);
    void StreamQuadsFrom(const std::vector<GlyphAtlas::Quad>& q, const Matrix4x4& toWorld, const Color& color,
                         float boldOffset);
    void CollectWorldCanvases();
    void CollectCanvas(const Canvas& canvas, bool screen);
    void AddUiBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first, int count);
    void DrawItems(std::vector<DrawItem>& items);
    void DrawUi(const Matrix4x4& viewProj, int begin, int end);
    void ItemMaterial(DrawItem& item, const Material* material);
};

GlRenderer::Impl::MeshEntry& GlRenderer::Impl::Upload(const Mesh& mesh, bool deforming) {
    MeshEntry& e = meshes[mesh.id().Key()];
    e.lastUsed = frame;
    // A new vertex count needs new buffers even when the triangles kept their version.
    bool indicesChanged =
        !e.gpu || e.indexVersion != mesh.indexVersion() || e.gpu->vertexCount() != mesh.vertexCount();
    bool verticesChanged = indicesChanged || e.vertexVersion != mesh.vertexVersion();
    if (!verticesChanged) return e;

    size_t n = mesh.vertices().size();
    scratch.resize(n);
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
                Vector3 face = glm::cross(pos[tri[t + 1]] - pos[tri[t]], pos[tri[t + 2]] - pos[tri[t]]);
                computed[tri[t]] += face;
                computed[tri[t + 1]] += face;
                computed[tri[t + 2]] += face;
            }
        }
        for (size_t i = 0; i < n; ++i)
            computed[i] = SmoothNormal(computed, i);
    }
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = scratch[i];
        v.position = pos[i];
        v.normal = nor.size() == n ? nor[i] : computed[i];
        v.uv = uv.size() == n ? uv[i] : Vector2(0.0f);
        if (col.size() == n)
            v.SetColor(col[i]);
        else
            v.SetColor(Color::White());
    }
    if (!indicesChanged) {
        e.gpu->UpdateVertices(scratch);
        e.vertexVersion = mesh.vertexVersion();
        e.vertexChanges++;
        stats.vertexUpdates++;
        return e;
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh.triangleIndexCount()));
    e.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        e.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(tri.size()));
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    // Compare each triangle's winding with the normals the mesh carries: a mesh built the other way round
    // is still culled correctly.
    float agreement = 0.0f;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const GpuVertex &a = scratch[indices[t]], &b = scratch[indices[t + 1]], &c = scratch[indices[t + 2]];
        agreement += glm::dot(glm::cross(b.position - a.position, c.position - a.position),
                              a.normal + b.normal + c.normal);
    }
    e.windingFlipped = agreement < 0.0f;
    if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();
    e.gpu->Upload(scratch, indices, deforming || e.vertexChanges > 1);
    e.vertexVersion = mesh.vertexVersion();
    e.indexVersion = mesh.indexVersion();
    stats.meshUploads++;
    return e;
}

const GpuTexture* GlRenderer::Impl::TextureOf(const Texture2D* texture) {
    if (!texture) return white.get();
    TextureEntry& e = textures[texture->id().Key()];
    e.lastUsed = frame;
    if (!e.gpu || e.version != texture->version()) {
        if (!e.gpu) e.gpu = std::make_unique<GpuTexture>();
        e.gpu->Upload(texture->width(), texture->height(), GpuTexture::Format::Rgba8,
                      texture->pixels().data(), texture->filterMode() == Texture2D::FilterMode::Bilinear,
                      texture->wrapMode() == Texture2D::WrapMode::Repeat, true);
        e.version = texture->version();
        stats.textureUploads++;
    }
    return e.gpu.get();
}

void GlRenderer::Impl::Evict() {
    // Meshes and textures that nothing drew for a while are gone or hidden; free their GPU copies.
    if (frame % 60 != 0) return;
    auto stale = [this](const auto& kv) { return kv.second.lastUsed + EvictAfterFrames < frame; };
    std::erase_if(meshes, stale);
    std::erase_if(textures, stale);
}

void GlRenderer::Impl::ResolveView() {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    Camera* camera = Camera::main();
    if (!camera) {
        for (Camera* c : FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) {
                camera = c;
                break;
            }
    }
    if (!camera) {
        view = RenderView::Default(aspect);
        clearColor = RenderSettings::backgroundColor();
        return;
    }
    view = RenderView();
    view.position = camera->transform()->position();
    view.rotation = camera->transform()->rotation();
    view.fieldOfView = camera->fieldOfView();
    view.nearClip = camera->nearClipPlane();
    view.farClip = camera->farClipPlane();
    view.orthographic = camera->orthographic();
    view.orthographicSize = camera->orthographicSize();
    view.aspect = aspect;
    view.Update();
    clearColor = camera->backgroundColor();
}

void GlRenderer::Impl::ResolveLight() {
    ambient = RenderSettings::ambientLight();
    const auto& lights = Light::enabledLights();
    if (lights.empty()) {
        // A scene without a light still reads: a sun from above, slightly from the camera's side.
        toLight = glm::normalize(Vector3(-0.35f, 0.85f, -0.4f));
        lightColor = {1.0f, 0.98f, 0.94f, 1.0f};
        return;
    }
    const Light& light = *lights.front();
    Vector3 direction = light.direction();
    toLight = glm::length(direction) > 0.0f ? -glm::normalize(direction) : Vec3::up;
    lightColor = light.color() * light.intensity();
}

void GlRenderer::Impl::ItemMaterial(DrawItem& item, const Material* material) {
    if (!material) {
        item.color = Color::White();
        item.texture = white.get();
        item.lit = true;
        item.blended = false;
        item.queue = Material::Geometry;
        return;
    }
    item.color = material->color();
    item.texture = TextureOf(material->mainTexture().get());
    Vector2 s = material->mainTextureScale(), o = material->mainTextureOffset();
    item.uvTransform = {s.x, s.y, o.x, o.y};
    Material::Shader shader = material->shader();
    item.lit = shader == Material::Shader::Lit || shader == Material::Shader::Transparent;
    item.blended = material->isTransparent();
    item.queue = material->renderQueue();
}

void GlRenderer::Impl::AddMeshItems(const Renderer& r, const Mesh& mesh, bool deforming) {
    if (mesh.vertexCount() == 0 || mesh.triangleIndexCount() == 0) return;
    MeshEntry& e = Upload(mesh, deforming);
    const auto& materials = r.sharedMaterials();
    Matrix4x4 model = r.transform()->localToWorldMatrix();
    Bounds box = r.bounds();
    // Opaque things sort by the box's near side (of nested shells the outer one is nearer and is drawn
    // first, hiding the rest); blended ones by their centre, back to front.
    float centreDepth = glm::dot(box.center - view.position, view.forward());
    float nearDepth = centreDepth - glm::length(box.extents);
    // The view mirrors z, so a front face wound counter-clockwise in the world shows clockwise on screen;
    // a mirroring model matrix or a mesh wound the other way turns that round again.
    bool clockwise = !e.windingFlipped;
    if (glm::determinant(model) < 0.0f) clockwise = !clockwise;
    GLenum frontFace = clockwise ? GL_CW : GL_CCW;
    for (size_t s = 0; s < e.subMeshes.size(); ++s) {
        if (e.subMeshes[s].second == 0) continue;
        const Material* material = nullptr;
        if (!materials.empty()) material = materials[std::min(s, materials.size() - 1)].get();
        DrawItem item;
        item.mesh = e.gpu.get();
        item.first = e.subMeshes[s].first;
        item.count = e.subMeshes[s].second;
        item.model = model;
        ItemMaterial(item, material);
        if (item.color.a <= 0.0f && item.blended) continue;
        item.sortingOrder = r.sortingOrder();
        item.depth = item.blended ? centreDepth : nearDepth;
        item.order = r.creationOrder();
        item.frontFace = frontFace;
        (item.blended ? blended : opaque).push_back(item);
    }
}

void GlRenderer::Impl::AddRibbon(const Renderer& r, const std::vector<Vector3>& points,
                                 const std::vector<float>& widths, const std::vector<Color>& colors,
                                 bool loop) {
    size_t n = points.size();
    if (n < 2) return;
    int first = static_cast<int>(streamIndices.size());
    uint32_t base = static_cast<uint32_t>(streamVertices.size());
    Vector3 centre(0.0f);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = points[i];
        centre += p;
        Vector3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : p);
        Vector3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : p);
        Vector3 along = next - prev;
        if (glm::dot(along, along) < 1e-12f) along = i + 1 < n ? points[i + 1] - p : p - points[i - 1];
        Vector3 toEye = view.position - p;
        if (view.orthographic) toEye = -view.forward();
        Vector3 side = glm::cross(along, toEye);
        float len = glm::length(side);
        side = len > 1e-12f ? side / len : Vec3::right;
        float half = widths[i] * 0.5f;
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        for (int k = 0; k < 2; ++k) {
            GpuVertex v;
            v.position = p + side * (k == 0 ? -half : half);
            v.normal = glm::length(toEye) > 0.0f ? glm::normalize(toEye) : Vec3::up;
            v.uv = {u, static_cast<float>(k)};
            v.SetColor(colors[i]);
            streamVertices.push_back(v);
        }
    }
    size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        uint32_t a = base + static_cast<uint32_t>(2 * i);
        uint32_t b = base + static_cast<uint32_t>(2 * ((i + 1) % n));
        streamIndices.insert(streamIndices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    AddStreamItem(r, first, centre / static_cast<float>(n), nullptr, Color::White());
}

void GlRenderer::Impl::AddStreamItem(const Renderer& r, int first, const Vector3& centre,
                                     const GpuTexture* texture, const Color& color) {
    int count = static_cast<int>(streamIndices.size()) - first;
    if (count <= 0) return;
    DrawItem item;
    item.mesh = worldStream.get();
    item.first = first;
    item.count = count;
    auto material = r.sharedMaterial();
    ItemMaterial(item, material.get());
    if (!material) {
        item.lit = false;
        item.blended = true;
        item.queue = Material::Transparent;
    }
    if (texture) item.texture = texture;
    item.color = Multiply(item.color, color);
    item.sortingOrder = r.sortingOrder();
    item.depth = glm::dot(centre - view.position, view.forward());
    item.order = r.creationOrder();
    (item.blended ? blended : opaque).push_back(item);
}

void GlRenderer::Impl::AddParticles(const ParticleSystemRenderer& r) {
    const ParticleSystem* system = r.particleSystem();
    if (!system || system->particleCount() == 0) return;
    struct Spot {
        Vector3 position;
        Vector3 velocity;
        float depth;
        const ParticleSystem::Particle* particle;
    };
    std::vector<Spot> spots;
    spots.reserve(static_cast<size_t>(system->particleCount()));
    bool world = system->main().simulationSpace == ParticleSystem::SimulationSpace::World;
    Vector3 forward = view.forward();
    Vector3 centre(0.0f);
    for (const auto& p : system->particles()) {
        Vector3 at = system->WorldPosition(p);
        Vector3 velocity = world ? p.velocity : r.transform()->TransformDirection(p.velocity);
        spots.push_back({at, velocity, glm::dot(at - view.position, forward), &p});
        centre += at;
    }
    centre /= static_cast<float>(spots.size());
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.depth > b.depth; });

    Vector3 camRight = view.rotation * Vec3::right;
    Vector3 camUp = view.rotation * Vec3::up;
    int first = static_cast<int>(streamIndices.size());
    for (const Spot& s : spots) {
        float half = s.particle->size * 0.5f;
        Vector3 right = camRight * half, up = camUp * half;
        if (r.renderMode() == ParticleSystemRenderer::RenderMode::Stretch &&
            glm::length(s.velocity) > 1e-6f) {
            // Stretched along the motion, twice as long as wide, turned to face the camera.
            Vector3 axis = glm::normalize(s.velocity);
            Vector3 side = glm::cross(axis, view.position - s.position);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : camRight;
            right = side * half;
            up = axis * (half * 2.0f);
        }
        uint32_t base = static_cast<uint32_t>(streamVertices.size());
        Vector3 corners[4] = {s.position - right - up, s.position - right + up, s.position + right + up,
                              s.position + right - up};
        Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            GpuVertex v;
            v.position = corners[k];
            v.normal = -forward;
            v.uv = uvs[k];
            v.SetColor(s.particle->color);
            streamVertices.push_back(v);
        }
        streamIndices.insert(streamIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto material = r.sharedMaterial();
    bool textured = material && material->mainTexture();
    AddStreamItem(r, first, centre, textured ? nullptr : softDisc.get(), Color::White());
}

void GlRenderer::Impl::AddSprite(const SpriteRenderer& r) {
    Vector2 size = r.size();
    if (size.x == 0.0f || size.y == 0.0f) return;
    const Matrix4x4& toWorld = r.transform()->localToWorldMatrix();
    Vector2 h = size * 0.5f;
    float u0 = r.flipX() ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = r.flipY() ? 1.0f : 0.0f, v1 = 1.0f - v0;
    Vector2 corners[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    Vector3 normal = glm::normalize(Vector3(toWorld * Vector4(0.0f, 0.0f, -1.0f, 0.0f)));
    int first = static_cast<int>(streamIndices.size());
    uint32_t base = static_cast<uint32_t>(streamVertices.size());
    for (int k = 0; k < 4; ++k) {
        GpuVertex v;
        v.position = Vector3(toWorld * Vector4(corners[k], 0.0f, 1.0f));
        v.normal = normal;
        v.uv = uvs[k];
        streamVertices.push_back(v);
    }
    streamIndices.insert(streamIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    const GpuTexture* texture = r.sprite() ? TextureOf(r.sprite().get()) : nullptr;
    AddStreamItem(r, first, r.transform()->position(), texture, r.color());
}

void GlRenderer::Impl::AddTextMesh(const TextMesh& r) {
    if (r.text().empty()) return;
    float line = r.lineHeight();
    GlyphAtlas::LayoutOptions o;
    o.fontSize = line;
    o.lineHeight = line * r.lineSpacing();
    int lines = r.lineCount();
    Vector2 block(atlas.Measure(r.text(), line).x, line + static_cast<float>(lines - 1) * o.lineHeight);
    o.boxMin = r.AnchorOffset(block);
    o.boxSize = block;
    o.horizontal = r.alignment() == TextMesh::Alignment::Left     ? GlyphAtlas::Align::Start
                   : r.alignment() == TextMesh::Alignment::Center ? GlyphAtlas::Align::Center
                                                                  : GlyphAtlas::Align::End;
    o.vertical = GlyphAtlas::Align::Start;
    quads.clear();
    atlas.Layout(r.text(), o, quads);
    int first = static_cast<int>(streamIndices.size());
    StreamQuadsFrom(quads, r.transform()->localToWorldMatrix(), Color::White(), 0.0f);
    // Text is always drawn unlit and blended from the glyph atlas, in the material's colour.
    auto material = r.sharedMaterial();
    int count = static_cast<int>(streamIndices.size()) - first;
    if (count <= 0) return;
    DrawItem item;
    item.mesh = worldStream.get();
    item.first = first;
    item.count = count;
    item.texture = atlasTexture.get();
    item.color = Multiply(material ? material->color() : Color::White(), r.color());
    item.lit = false;
    item.blended = true;
    item.queue = material ? std::max(material->renderQueue(), static_cast<int>(Material::Transparent))
                          : static_cast<int>(Material::Transparent);
    item.sortingOrder = r.sortingOrder();
    item.depth = glm::dot(r.transform()->position() - view.position, view.forward());
    item.order = r.creationOrder();
    blended.push_back(item);
}

void GlRenderer::Impl::CollectRenderers() {
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (const Mesh* mesh = mr->drawnMesh()) AddMeshItems(*mr, *mesh, false);
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            if (const Mesh* mesh = sr->deformedMesh())
                AddMeshItems(*sr, *mesh, mesh != sr->sharedMesh().get());
        } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
            int n = lr->positionCount();
            points.clear();
            widths.clear();
            colors.clear();
            for (int i = 0; i < n; ++i) {
                float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
                points.push_back(lr->WorldPosition(i));
                widths.push_back(lr->WidthAt(t));
                colors.push_back(lr->ColorAt(t));
            }
            AddRibbon(*lr, points, widths, colors, lr->loop());
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
            points.clear();
            for (const auto& p : tr->points())
                points.push_back(p.position);
            Vector3 head = tr->transform()->position();
            if (tr->emitting() && (points.empty() || points.back() != head)) points.push_back(head);
            size_t n = points.size();
            widths.clear();
            colors.clear();
            for (size_t i = 0; i < n; ++i) {
                // t runs from 1 at the oldest point to 0 at the head.
                float t = n > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
                widths.push_back(tr->WidthAt(t));
                colors.push_back(tr->ColorAt(t));
            }
            AddRibbon(*tr, points, widths, colors, false);
        } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
            AddParticles(*pr);
        } else if (auto* spr = dynamic_cast<SpriteRenderer*>(r)) {
            AddSprite(*spr);
        } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
            AddTextMesh(*tm);
        }
    }
}

void GlRenderer::Impl::AddUiBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first,
                                  int count) {
    if (count <= 0) return;
    if (!uiBatches.empty()) {
        UiBatch& last = uiBatches.back();
        bool sameClip = last.clipped == clip.has_value() && (!clip || last.clip == *clip);
        if (last.texture == texture && last.opaque == solid && sameClip && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    UiBatch b;
    b.texture = texture;
    b.opaque = solid;
    b.clipped = clip.has_value();
    if (clip) b.clip = *clip;
    b.first = first;
    b.count = count;
    uiBatches.push_back(b);
}

void GlRenderer::Impl::StreamQuadsFrom(const std::vector<GlyphAtlas::Quad>& q, const Matrix4x4& toWorld,
                                       const Color& color, float boldOffset) {
    int passes = boldOffset > 0.0f ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        float dx = pass * boldOffset;
        for (const auto& g : q) {
            uint32_t base = static_cast<uint32_t>(streamVertices.size());
            Vector2 corners[4] = {{g.min.x + dx, g.min.y},
                                  {g.min.x + dx, g.max.y},
                                  {g.max.x + dx, g.max.y},
                                  {g.max.x + dx, g.min.y}};
            Vector2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                              {g.uvMin.x, g.uvMax.y},
                              {g.uvMax.x, g.uvMax.y},
                              {g.uvMax.x, g.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                GpuVertex v;
                v.position = Vector3(toWorld * Vector4(corners[k], 0.0f, 1.0f));
                v.uv = uvs[k];
                v.SetColor(color);
                streamVertices.push_back(v);
            }
            streamIndices.insert(streamIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void GlRenderer::Impl::CollectCanvas(const Canvas& canvas, bool screen) {
    canvas.Refresh();
    for (Graphic* g : canvas.GetGraphicsInDrawOrder()) {
        std::optional<Rect> clip = screen ? g->clipRect() : std::nullopt;
        const Matrix4x4& toWorld = g->transform()->localToWorldMatrix();
        Color tint = g->tint();
        int first = static_cast<int>(streamIndices.size());
        if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text().empty()) continue;
            Rect rect = text->rectTransform()->rect();
            GlyphAtlas::LayoutOptions o;
            o.fontSize = static_cast<float>(text->fontSize());
            o.boxMin = rect.min();
            o.boxSize = rect.size();
            o.horizontal = HorizontalOf(text->alignment());
            o.vertical = VerticalOf(text->alignment());
            o.wrap = text->wrap();
            o.lineHeight = o.fontSize * text->lineSpacing();
            o.bold = text->fontStyle() == Text::FontStyle::Bold;
            quads.clear();
            atlas.Layout(text->text(), o, quads);
            // Without a bold face, bold is the regular glyphs drawn twice, a little apart.
            float bold = o.bold && !atlas.hasBold() ? o.fontSize * 0.04f : 0.0f;
            StreamQuadsFrom(quads, toWorld, Multiply(text->color(), tint), bold);
            AddUiBatch(atlasTexture.get(), false, clip, first,
                       static_cast<int>(streamIndices.size()) - first);
            continue;
        }
        const UIMesh& mesh = g->mesh();
        if (mesh.indices.empty()) continue;
        Color materialColor = Color::White();
        const GpuTexture* texture = nullptr;
        if (const Texture2D* picture = g->mainTexture()) texture = TextureOf(picture);
        if (const auto& m = g->material()) {
            materialColor = m->color();
            if (!texture && m->mainTexture()) texture = TextureOf(m->mainTexture().get());
        }
        if (!texture) texture = white.get();
        uint32_t base = static_cast<uint32_t>(streamVertices.size());
        Color multiply = Multiply(tint, materialColor);
        bool solid = texture == white.get();
        for (const UIVertex& uv : mesh.vertices) {
            GpuVertex v;
            v.position = Vector3(toWorld * Vector4(uv.position, 1.0f));
            v.uv = uv.uv;
            v.SetColor(Multiply(uv.color, multiply));
            solid = solid && v.color[3] == 255;
            streamVertices.push_back(v);
        }
        for (uint32_t i : mesh.indices)
            if (i < mesh.vertices.size()) streamIndices.push_back(base + i);
        int count = static_cast<int>(streamIndices.size()) - first;
        count -= count % 3;
        streamIndices.resize(static_cast<size_t>(first + count));
        AddUiBatch(texture, solid, clip, first, count);
    }
}

void GlRenderer::Impl::DrawItems(std::vector<DrawItem>& items) {
    int current = -1;
    GLenum cullFace = 0; // culling is off when a pass starts
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const DrawItem& item : items) {
        bool textured = item.texture != white.get();
        int index = ProgramIndex(item.lit, textured);
        ShaderProgram& program = programs[index];
        Locations& loc = locations[index];
        if (current != index) {
            program.Use();
            glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
            if (textured) glUniform1i(loc.texture, 0);
            if (item.lit) {
                glUniform3f(loc.toLight, toLight.x, toLight.y, toLight.z);
                glUniform3f(loc.lightColor, lightColor.r, lightColor.g, lightColor.b);
                glUniform3f(loc.ambient, ambient.r, ambient.g, ambient.b);
            }
            current = index;
        }
        glUniformMatrix4fv(loc.model, 1, GL_FALSE, &item.model[0][0]);
        if (item.lit) {
            Matrix4x4 normalMatrix = glm::transpose(glm::inverse(item.model));
            glUniformMatrix4fv(loc.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        }
        if (textured) {
            glUniform4f(loc.uvTransform, item.uvTransform.x, item.uvTransform.y, item.uvTransform.z,
                        item.uvTransform.w);
            item.texture->Bind(0);
        }
        glUniform4f(loc.color, item.color.r, item.color.g, item.color.b, item.color.a);
        if (item.frontFace != cullFace) {
            if (item.frontFace == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                if (cullFace == 0) glEnable(GL_CULL_FACE);
                glFrontFace(item.frontFace);
            }
            cullFace = item.frontFace;
        }
        item.mesh->Draw(item.first, item.count);
        stats.drawCalls++;
        stats.triangles += item.count / 3;
    }
}

void GlRenderer::Impl::DrawUi(const Matrix4x4& viewProj, int begin, int end) {
    Matrix4x4 identity(1.0f);
    for (int textured = 0; textured < 2; ++textured) {
        ShaderProgram& program = programs[ProgramIndex(false, textured)];
        Locations& loc = locations[ProgramIndex(false, textured)];
        program.Use();
        glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniformMatrix4fv(loc.model, 1, GL_FALSE, &identity[0][0]);
        glUniform4f(loc.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
        glUniform4f(loc.color, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform1i(loc.texture, 0);
    }
    int current = -1;
    int blending = -1;
    for (int i = begin; i < end; ++i) {
        const UiBatch& b = uiBatches[static_cast<size_t>(i)];
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            int x0 = static_cast<int>(std::floor(b.clip.xMin())),
                y0 = static_cast<int>(std::floor(b.clip.yMin()));
            int x1 = static_cast<int>(std::ceil(b.clip.xMax())),
                y1 = static_cast<int>(std::ceil(b.clip.yMax()));
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (b.opaque != (blending == 0)) {
            blending = b.opaque ? 0 : 1;
            if (b.opaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        int index = ProgramIndex(false, b.texture != white.get());
        if (index != current) {
            programs[index].Use();
            current = index;
        }
        b.texture->Bind(0);
        uiStream->Draw(b.first, b.count);
        stats.drawCalls++;
        stats.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

// ---- GlRenderer ----

std::vector<detail::ShaderSource> detail::RendererShaderSources() {
    return {{"lit", LitVertex, ColorFragment}, {"unlit", UnlitVertex, ColorFragment}};
}

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(Window* window, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->_window = window;
    Impl& m = *r->_impl;
    for (int lit = 0; lit < 2; ++lit)
        for (int textured = 0; textured < 2; ++textured) {
            std::string header =
                std::string(Window::ShaderVersionLine()) + (textured ? "#define TEXTURED 1\n" : "");
            int index = ProgramIndex(lit, textured);
            if (!m.programs[index].Build(lit ? LitVertex : UnlitVertex, ColorFragment, error, header))
                return nullptr;
            m.locations[index].Find(m.programs[index]);
        }
    // The bold face sits beside the regular one (fonts-dejavu-core ships both).
    std::string bold =
        std::filesystem::path(SHELLSTACK_FONT_PATH).replace_filename("DejaVuSans-Bold.ttf").string();
    if (!std::filesystem::exists(bold)) bold.clear();
    if (!m.atlas.Load(SHELLSTACK_FONT_PATH, AtlasBakeHeight, AtlasSize, error, bold)) return nullptr;
    m.white = std::make_unique<GpuTexture>();
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    m.white->Upload(1, 1, GpuTexture::Format::Rgba8, whitePixel, false, true, false);
    m.atlasTexture = std::make_unique<GpuTexture>();
    m.atlasTexture->Upload(m.atlas.width(), m.atlas.height(), GpuTexture::Format::Alpha8,
                           m.atlas.pixels().data(), true, false, true);
    // A round spot with soft edges, so untextured particles read as puffs rather than squares.
    constexpr int Disc = 32;
    std::vector<uint8_t> disc(Disc * Disc * 4);
    for (int y = 0; y < Disc; ++y)
        for (int x = 0; x < Disc; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / Disc * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / Disc * 2.0f - 1.0f;
            float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 3.0f, 0.0f, 1.0f);
            uint8_t* px = &disc[static_cast<size_t>(y * Disc + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(a * 255.0f);
        }
    m.softDisc = std::make_unique<GpuTexture>();
    m.softDisc->Upload(Disc, Disc, GpuTexture::Format::Rgba8, disc.data(), true, false, true);
    m.worldStream = std::make_unique<GpuMesh>();
    m.uiStream = std::make_unique<GpuMesh>();
    return r;
}

void GlRenderer::OnRender() {
    if (_window) Render(_window->drawableWidth(), _window->drawableHeight());
}

void GlRenderer::OnReset() {
    _impl->meshes.clear();
    _impl->textures.clear();
}

void GlRenderer::Render(int width, int height) {
    Impl& m = *_impl;
    m.frame++;
    int uploads = m.stats.meshUploads, updates = m.stats.vertexUpdates, textures = m.stats.textureUploads;
    m.stats = Stats();
    m.stats.meshUploads = uploads;
    m.stats.vertexUpdates = updates;
    m.stats.textureUploads = textures;
    m.width = std::max(width, 1);
    m.height = std::max(height, 1);

    m.ResolveView();
    m.ResolveLight();
    m.opaque.clear();
    m.blended.clear();
    m.uiBatches.clear();
    m.streamVertices.clear();
    m.streamIndices.clear();

    // World pass: gather, stream the dynamic geometry once, then draw.
    m.CollectRenderers();
    m.worldStream->Upload(m.streamVertices, m.streamIndices, true);
    std::stable_sort(m.opaque.begin(), m.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.lit != b.lit) return a.lit;
        return a.depth < b.depth; // front to back: hidden pixels fail the depth test early
    });
    std::stable_sort(m.blended.begin(), m.blended.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth; // back to front
        return a.order < b.order;
    });
    m.stats.opaqueItems = static_cast<int>(m.opaque.size());
    m.stats.blendedItems = static_cast<int>(m.blended.size());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.width, m.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(m.clearColor.r, m.clearColor.g, m.clearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    m.DrawItems(m.opaque);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    m.DrawItems(m.blended);
    glDisable(GL_CULL_FACE);

    // Canvases: world-space ones in the scene (depth-tested), then screen-space ones on top.
    m.streamVertices.clear();
    m.streamIndices.clear();
    for (Canvas* c : Canvas::WorldCanvases())
        m.CollectCanvas(*c, false);
    int worldBatches = static_cast<int>(m.uiBatches.size());
    for (Canvas* c : Canvas::ScreenCanvasesInDrawOrder())
        m.CollectCanvas(*c, true);
    m.stats.uiBatches = static_cast<int>(m.uiBatches.size());
    if (!m.uiBatches.empty()) {
        m.uiStream->Upload(m.streamVertices, m.streamIndices, true);
        m.DrawUi(m.view.viewProjection, 0, worldBatches);
        glDisable(GL_DEPTH_TEST);
        Matrix4x4 screen = glm::ortho(0.0f, static_cast<float>(m.width), 0.0f, static_cast<float>(m.height),
                                      -10000.0f, 10000.0f);
        m.DrawUi(screen, worldBatches, static_cast<int>(m.uiBatches.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m.Evict();
}

void GlRenderer::WaitForGpu() const {
    glFinish();
}

Bitmap GlRenderer::ReadPixels() const {
    const Impl& m = *_impl;
    Bitmap image(m.width, m.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
    image.FlipVertically();
    for (size_t i = 3; i < image.bytes().size(); i += 4)
        image.bytes()[i] = 255;
    return image;
}

const GlRenderer::Stats& GlRenderer::stats() const {
    return _impl->stats;
}
const RenderView& GlRenderer::lastView() const {
    return _impl->view;
}
const GlyphAtlas& GlRenderer::atlas() const {
    return _impl->atlas;
}

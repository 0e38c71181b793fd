/*
 * Turns lines, trails, particles, sprites and text meshes into triangles in one shared buffer and
 * queues a draw item for each renderer that added some. AddEntries registers the handlers with the
 * renderer table; a handler notes the index count, appends its geometry, and describes the indices
 * added since then as one item. Lines and trails first fill the shared point, width and colour
 * lists that AddRibbon reads. The items refer to the buffer's GPU mesh, so Begin must come before
 * a frame's handlers, and Upload after them and before the scene draws.
 */
#include "render/StreamPass.h"

#include "platform/GameObject.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/graphics/TrailRenderer.h"
#include "render/DrawItem.h"
#include "render/RendererTable.h"
#include "render/ScenePass.h"

#include <algorithm>

void StreamPass::AddEntries(RendererTable& table) {
    table.Add<LineRenderer, &StreamPass::AddLine>(*this);
    table.Add<TrailRenderer, &StreamPass::AddTrail>(*this);
    table.Add<ParticleSystemRenderer, &StreamPass::AddParticles>(*this);
    table.Add<SpriteRenderer, &StreamPass::AddSprite>(*this);
    table.Add<TextMesh, &StreamPass::AddTextMesh>(*this);
}

void StreamPass::AddLine(const LineRenderer& r) {
    int n = r.positionCount();
    _points.clear();
    _widths.clear();
    _colors.clear();
    for (int i = 0; i < n; ++i) {
        // Spaced by index, not by length: five points give 0, 0.25, 0.5, 0.75 and 1. A lone point
        // takes 0 to avoid dividing by zero.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        _points.push_back(r.WorldPosition(i));
        _widths.push_back(r.WidthAt(t));
        _colors.push_back(r.ColorAt(t));
    }
    AddRibbon(r, r.loop());
}

void StreamPass::AddTrail(const TrailRenderer& r) {
    _points.clear();
    for (const auto& p : r.points())
        _points.push_back(p.position);
    Vector3 head = r.transform()->position();
    // While emitting, the ribbon is joined to the object's present position; a head equal to the
    // last point is left out, as it would add a zero-length segment.
    if (r.emitting() && (_points.empty() || _points.back() != head)) _points.push_back(head);
    size_t n = _points.size();
    _widths.clear();
    _colors.clear();
    for (size_t i = 0; i < n; ++i) {
        // t runs from 1 at the oldest point to 0 at the head.
        float t = n > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        _widths.push_back(r.WidthAt(t));
        _colors.push_back(r.ColorAt(t));
    }
    AddRibbon(r, false);
}

// Needs _widths and _colors to hold one entry per point. Writes two vertices per point, one on
// each side, so point i owns base + 2i and base + 2i + 1.
void StreamPass::AddRibbon(const Renderer& r, bool loop) {
    const std::vector<Vector3>& points = _points;
    size_t n = points.size();
    if (n < 2) return;
    int first = _buffer.indexCount();
    uint32_t base = static_cast<uint32_t>(_buffer.vertices.size());
    Vector3 centre(0.0f);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = points[i];
        centre += p;
        Vector3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : p);
        Vector3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : p);
        Vector3 along = next - prev;
        // The neighbours can coincide, as in a loop of two points, where prev and next are the
        // same; the direction of one adjoining segment then stands in.
        if (glm::dot(along, along) < 1e-12f) along = i + 1 < n ? points[i + 1] - p : p - points[i - 1];
        Vector3 toEye = _c.view.position - p;
        // Orthographic view rays are parallel, so the ribbon faces against the view direction
        // instead of towards the eye's position.
        if (_c.view.orthographic) toEye = -_c.view.forward();
        Vector3 side = glm::cross(along, toEye);
        float len = glm::length(side);
        // A segment pointing straight at the eye has no sideways direction; a fixed axis avoids
        // dividing by zero.
        side = len > 1e-12f ? side / len : Vec3::right;
        float half = _widths[i] * 0.5f;
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        for (int k = 0; k < 2; ++k) {
            GpuVertex v;
            v.position = p + side * (k == 0 ? -half : half);
            v.normal = glm::length(toEye) > 0.0f ? glm::normalize(toEye) : Vec3::up;
            v.uv = {u, static_cast<float>(k)};
            v.SetColor(_colors[i]);
            _buffer.vertices.push_back(v);
        }
    }
    size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        uint32_t a = base + static_cast<uint32_t>(2 * i);
        // The remainder closes a loop: with four points, segment 3 has a = base + 6 and b = base,
        // back at the first pair.
        uint32_t b = base + static_cast<uint32_t>(2 * ((i + 1) % n));
        _buffer.indices.insert(_buffer.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    AddItem(r, first, centre / static_cast<float>(n), nullptr, Color::White());
}

void StreamPass::AddItem(const Renderer& r, int first, const Vector3& centre, const GpuTexture* texture,
                         const Color& color) {
    DrawItem item;
    if (!StreamedSince(first, item)) return;
    auto material = r.sharedMaterial();
    ApplyMaterial(item, material.get(), _c.cache);
    if (!material) {
        item.lit = false;
        item.blended = true;
        item.queue = Material::Transparent;
    }
    // A null texture keeps whatever the item already holds; any other replaces it.
    if (texture) item.texture = texture;
    item.color = Multiply(item.color, color);
    Queue(item, r, centre);
}

bool StreamPass::StreamedSince(int first, DrawItem& item) {
    item.mesh = &_buffer.gpu;
    item.first = first;
    // Covers everything appended since first, so a handler must finish its geometry before another
    // renderer's is added.
    item.count = _buffer.indexCount() - first;
    return item.count > 0;
}

void StreamPass::Queue(DrawItem& item, const Renderer& r, const Vector3& centre) {
    item.sortingOrder = r.sortingOrder();
    // Signed distance along the view direction: 5 for a centre five units ahead, negative behind
    // the camera.
    item.depth = glm::dot(centre - _c.view.position, _c.view.forward());
    item.order = r.creationOrder();
    _scene.Add(item);
}

void StreamPass::AddParticles(const ParticleSystemRenderer& r) {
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
    Vector3 forward = _c.view.forward();
    Vector3 centre(0.0f);
    for (const auto& p : system->particles()) {
        Vector3 at = system->WorldPosition(p);
        // World-space particles already hold world velocities; the others are turned out of the
        // transform's axes.
        Vector3 velocity = world ? p.velocity : r.transform()->TransformDirection(p.velocity);
        spots.push_back({at, velocity, glm::dot(at - _c.view.position, forward), &p});
        centre += at;
    }
    centre /= static_cast<float>(spots.size());
    // The whole system is one draw item, so its quads blend in index order: farthest first, with
    // ties kept in the system's order.
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.depth > b.depth; });

    Vector3 camRight = _c.view.rotation * Vec3::right;
    Vector3 camUp = _c.view.rotation * Vec3::up;
    int first = _buffer.indexCount();
    for (const Spot& s : spots) {
        float half = s.particle->size * 0.5f;
        Vector3 right = camRight * half, up = camUp * half;
        if (r.renderMode() == ParticleSystemRenderer::RenderMode::Stretch &&
            glm::length(s.velocity) > 1e-6f) {
            // Stretched along the motion, twice as long as wide, turned to face the camera.
            Vector3 axis = glm::normalize(s.velocity);
            // Perpendicular to both the motion and the line to the camera; motion straight at the
            // camera leaves no such direction, so camRight is used.
            Vector3 side = glm::cross(axis, _c.view.position - s.position);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : camRight;
            right = side * half;
            // With size 1, half is 0.5: right has length 0.5 and up length 1, giving a quad 1 wide
            // and 2 long.
            up = axis * (half * 2.0f);
        }
        uint32_t base = static_cast<uint32_t>(_buffer.vertices.size());
        Vector3 corners[4] = {s.position - right - up, s.position - right + up, s.position + right + up,
                              s.position + right - up};
        Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            GpuVertex v;
            v.position = corners[k];
            v.normal = -forward;
            v.uv = uvs[k];
            v.SetColor(s.particle->color);
            _buffer.vertices.push_back(v);
        }
        _buffer.QuadIndices(base);
    }
    auto material = r.sharedMaterial();
    bool textured = material && material->mainTexture();
    // The soft disc is passed only when the material brings no texture, since a texture given here
    // replaces the material's.
    AddItem(r, first, centre, textured ? nullptr : _c.cache.softDisc(), Color::White());
}

void StreamPass::AddSprite(const SpriteRenderer& r) {
    Vector2 size = r.size();
    if (size.x == 0.0f || size.y == 0.0f) return;
    const Matrix4x4& toWorld = r.transform()->localToWorldMatrix();
    Vector2 h = size * 0.5f;
    // A flip swaps the texture edges, not the corners: flipX gives u0 = 1 and u1 = 0, and the
    // triangles' winding stays the same.
    float u0 = r.flipX() ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = r.flipY() ? 1.0f : 0.0f, v1 = 1.0f - v0;
    Vector2 corners[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    // With w = 0 the translation drops out, leaving a direction.
    Vector3 normal = glm::normalize(Vector3(toWorld * Vector4(0.0f, 0.0f, -1.0f, 0.0f)));
    int first = _buffer.indexCount();
    uint32_t base = static_cast<uint32_t>(_buffer.vertices.size());
    for (int k = 0; k < 4; ++k) {
        GpuVertex v;
        v.position = Vector3(toWorld * Vector4(corners[k], 0.0f, 1.0f));
        v.normal = normal;
        v.uv = uvs[k];
        _buffer.vertices.push_back(v);
    }
    _buffer.QuadIndices(base);
    const GpuTexture* texture = r.sprite() ? _c.cache.TextureOf(r.sprite().get()) : nullptr;
    AddItem(r, first, r.transform()->position(), texture, r.color());
}

void StreamPass::AddTextMesh(const TextMesh& r) {
    if (r.text().empty()) return;
    float line = r.lineHeight();
    GlyphAtlas::LayoutOptions o;
    o.fontSize = line;
    o.lineHeight = line * r.lineSpacing();
    int lines = r.lineCount();
    Vector2 block(_c.atlas.Measure(r.text(), line).x, line + static_cast<float>(lines - 1) * o.lineHeight);
    o.boxMin = r.AnchorOffset(block);
    o.boxSize = block;
    o.horizontal = r.alignment() == TextMesh::Alignment::Left     ? GlyphAtlas::Align::Start
                   : r.alignment() == TextMesh::Alignment::Center ? GlyphAtlas::Align::Center
                                                                  : GlyphAtlas::Align::End;
    o.vertical = GlyphAtlas::Align::Start;
    _quads.clear();
    _c.atlas.Layout(r.text(), o, _quads);
    int first = _buffer.indexCount();
    _buffer.AppendGlyphs(_quads, r.transform()->localToWorldMatrix(), Color::White(), 0.0f);
    // Text is always drawn unlit and blended from the glyph atlas, in the material's colour.
    auto material = r.sharedMaterial();
    DrawItem item;
    if (!StreamedSince(first, item)) return;
    item.texture = &_c.atlasTexture;
    item.color = Multiply(material ? material->color() : Color::White(), r.color());
    item.lit = false;
    item.blended = true;
    item.fogged = false;
    // A material may move its text later in the queue order, but not before Transparent.
    item.queue = material ? std::max(material->renderQueue(), static_cast<int>(Material::Transparent))
                          : static_cast<int>(Material::Transparent);
    Queue(item, r, r.transform()->position());
}

#include "render/ScenePass.h"

#include "platform/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "render/RendererTable.h"

#include <algorithm>
#include <cmath>

void ScenePass::AddEntries(RendererTable& table) {
    table.Add<MeshRenderer, &ScenePass::AddMeshRenderer>(*this);
    table.Add<SkinnedMeshRenderer, &ScenePass::AddSkinnedMeshRenderer>(*this);
}

ScenePass::~ScenePass() {
    if (_skyVertexArray) glDeleteVertexArrays(1, &_skyVertexArray);
}

void ScenePass::Begin() {
    ResolveView();
    ResolveLight();
    ResolveFog();
    _opaque.clear();
    _blended.clear();
    _floors.clear();
}

void ScenePass::ResolveView() {
    float aspect = _c.height > 0 ? static_cast<float>(_c.width) / static_cast<float>(_c.height) : 1.0f;
    Camera* camera = Camera::main();
    if (!camera) {
        for (Camera* c : FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) {
                camera = c;
                break;
            }
    }
    if (!camera) {
        _c.view = RenderView::Default(aspect);
        _clearColor = RenderSettings::backgroundColor();
        return;
    }
    _c.view = RenderView();
    _c.view.position = camera->transform()->position();
    _c.view.rotation = camera->transform()->rotation();
    _c.view.fieldOfView = camera->fieldOfView();
    _c.view.nearClip = camera->nearClipPlane();
    _c.view.farClip = camera->farClipPlane();
    _c.view.orthographic = camera->orthographic();
    _c.view.orthographicSize = camera->orthographicSize();
    _c.view.aspect = aspect;
    _c.view.Update();
    _clearColor = camera->backgroundColor();
}

void ScenePass::ResolveLight() {
    _c.light.ambient = RenderSettings::ambientLight();
    const auto& lights = Light::enabledLights();
    if (lights.empty()) {
        // A scene without a light still reads: a sun from above, slightly from the camera's side.
        _c.light.toLight = glm::normalize(Vector3(-0.35f, 0.85f, -0.4f));
        _c.light.color = {1.0f, 0.98f, 0.94f, 1.0f};
        return;
    }
    const Light& light = *lights.front();
    Vector3 direction = light.direction();
    _c.light.toLight = glm::length(direction) > 0.0f ? -glm::normalize(direction) : Vec3::up;
    _c.light.color = light.color() * light.intensity();
}

void ScenePass::ResolveFog() {
    if (!RenderSettings::fog()) {
        _fogPlane = Vector4(0.0f);
        _fogRange = Vector4(0.0f);
        return;
    }
    Vector3 forward = _c.view.forward();
    _fogPlane = Vector4(forward, -glm::dot(forward, _c.view.position));
    float start = RenderSettings::fogStartDistance();
    float range = std::max(RenderSettings::fogEndDistance() - start, 1e-3f);
    _fogRange = Vector4(start, 1.0f / range, 1.0f, 0.0f);
    _fogColor = RenderSettings::fogColor();
}

void ScenePass::AddMeshRenderer(const MeshRenderer& r) {
    if (const Mesh* mesh = r.drawnMesh()) AddMeshItems(r, *mesh, false);
}

void ScenePass::AddSkinnedMeshRenderer(const SkinnedMeshRenderer& r) {
    if (const Mesh* mesh = r.deformedMesh()) AddMeshItems(r, *mesh, mesh != r.sharedMesh().get());
}

namespace {
// Whether every corner of the mesh-space box lies beyond one and the same side of the view's volume: then
// so does every point inside it, and nothing of what is drawn from the box can reach the picture.
bool OutsideView(const Matrix4x4& modelViewProjection, const Vector3& low, const Vector3& high) {
    Vector4 corners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 p((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
        corners[i] = modelViewProjection * Vector4(p, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            bool beyond = true;
            for (int i = 0; i < 8 && beyond; ++i)
                beyond = sign * corners[i][axis] > corners[i].w;
            if (beyond) return true;
        }
    return false;
}
} // namespace

void ScenePass::AddMeshItems(const Renderer& r, const Mesh& mesh, bool deforming) {
    if (mesh.vertexCount() == 0 || mesh.triangleIndexCount() == 0) return;
    GpuCache::MeshEntry& e = _c.cache.Upload(mesh, deforming);
    const auto& materials = r.sharedMaterials();
    Matrix4x4 model = r.transform()->localToWorldMatrix();
    // Out of sight: not drawn (its vertices would only be transformed and clipped away).
    if (OutsideView(_c.view.viewProjection * model, e.low, e.high)) {
        _c.stats.culledItems++;
        return;
    }
    Bounds box = r.bounds();
    // Opaque things sort by the box's near side (of nested shells the outer one is nearer and is drawn
    // first, hiding the rest); blended ones by their centre, back to front. A box that reaches behind the
    // camera (the ground, the road, a stretch of kerbs) has no near side to speak of: it is a floor under
    // the rest and sorts by its far side, after what stands on it, so what covers it is drawn first and
    // its hidden pixels fail the depth test instead of being drawn and then drawn over.
    Vector3 forward = _c.view.forward();
    float centreDepth = glm::dot(box.center - _c.view.position, forward);
    float reach = glm::dot(box.extents, glm::abs(forward));
    float nearDepth = centreDepth - reach;
    if (!_c.view.orthographic && nearDepth < _c.view.nearClip) nearDepth = centreDepth + reach;
    // The view mirrors z, so a front face wound counter-clockwise in the world shows clockwise on screen;
    // a mirroring model matrix or a mesh wound the other way turns that round again.
    bool clockwise = !e.windingFlipped;
    if (glm::determinant(model) < 0.0f) clockwise = !clockwise;
    GLenum frontFace = clockwise ? GL_CW : GL_CCW;
    uint32_t visible = r.visibleSubMeshes();
    for (size_t s = 0; s < e.subMeshes.size(); ++s) {
        if (e.subMeshes[s].second == 0) continue;
        if (s < 32 && !(visible & (1u << s))) continue;
        const Material* material = nullptr;
        if (!materials.empty()) material = materials[std::min(s, materials.size() - 1)].get();
        DrawItem item;
        item.mesh = e.gpu.get();
        item.first = e.subMeshes[s].first;
        item.count = e.subMeshes[s].second;
        item.model = model;
        ApplyMaterial(item, material, _c.cache);
        if (item.color.a <= 0.0f && item.blended) continue;
        item.sortingOrder = r.sortingOrder();
        item.depth = item.blended ? centreDepth : nearDepth;
        item.order = r.creationOrder();
        item.frontFace = frontFace;
        float low = 0.0f, high = 0.0f;
        if (r.subMeshHeightBand(static_cast<int>(s), low, high)) {
            if (!(low <= high)) continue; // nothing of it is left to draw
            item.heightBand = {low, high};
        }
        Add(item);
        if (!item.blended && item.heightBand.x <= -DrawItem::NoHeightLimit) NoteFloor(mesh, model, box);
    }
}

void ScenePass::NoteFloor(const Mesh& mesh, const Matrix4x4& model, const Bounds& box) {
    // A plane from MeshFactory::Plane covers its whole rectangle; unrotated and seen from above (its front
    // faces up), the part of it inside the view is what it surely covers on the screen.
    if (mesh.name() != "Plane" || box.extents.y > 1e-4f || _c.view.position.y <= box.center.y) return;
    if (model[0][1] != 0.0f || model[0][2] != 0.0f || model[1][0] != 0.0f || model[1][2] != 0.0f ||
        model[2][0] != 0.0f || model[2][1] != 0.0f || model[1][1] <= 0.0f)
        return;
    Vector3 lo = box.min(), hi = box.max();
    float y = box.center.y;
    _floors.push_back(
        {Vector3(lo.x, y, lo.z), Vector3(hi.x, y, lo.z), Vector3(hi.x, y, hi.z), Vector3(lo.x, y, hi.z)});
}

void ScenePass::Add(const DrawItem& item) {
    (item.blended ? _blended : _opaque).push_back(item);
}

void ScenePass::Draw(int firstRow, int endRow) {
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.lit != b.lit) return a.lit;
        return a.depth < b.depth; // front to back: hidden pixels fail the depth test early
    });
    std::stable_sort(_blended.begin(), _blended.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth; // back to front
        return a.order < b.order;
    });
    _c.stats.opaqueItems = static_cast<int>(_opaque.size());
    _c.stats.blendedItems = static_cast<int>(_blended.size());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _c.width, _c.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    firstRow = std::clamp(firstRow, 0, _c.height);
    endRow = std::clamp(endRow, firstRow, _c.height);
    bool rowsCut = firstRow > 0 || endRow < _c.height;
    _c.stats.sceneRows = endRow - firstRow;
    if (rowsCut) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, firstRow, _c.width, endRow - firstRow);
    }
    DrawItems(_opaque);
    if (RenderSettings::skyGradient()) DrawSky(firstRow, endRow);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(_blended);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

namespace {
// The polygon clipped to the view's volume (clip space: -w <= x, y, z <= w), then divided by w.
std::vector<Vector2> ClipToView(const std::vector<Vector4>& polygon) {
    std::vector<Vector4> in = polygon, out;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            out.clear();
            auto inside = [&](const Vector4& p) { return p.w - sign * p[axis]; }; // >= 0 inside
            for (size_t i = 0; i < in.size(); ++i) {
                const Vector4& a = in[i];
                const Vector4& b = in[(i + 1) % in.size()];
                float da = inside(a), db = inside(b);
                if (da >= 0.0f) out.push_back(a);
                if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
            }
            in.swap(out);
            if (in.empty()) return {};
        }
    std::vector<Vector2> ndc;
    for (const Vector4& p : in)
        if (p.w > 0.0f) ndc.emplace_back(p.x / p.w, p.y / p.w);
    return ndc;
}

// Where the convex polygon meets the vertical line x = c: the lowest and highest y (empty: low > high).
Vector2 SpanAt(const std::vector<Vector2>& polygon, float c) {
    Vector2 span(1e30f, -1e30f);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        if ((a.x - c) * (b.x - c) > 0.0f || a.x == b.x) continue;
        float y = a.y + (b.y - a.y) * ((c - a.x) / (b.x - a.x));
        span = {std::min(span.x, y), std::max(span.y, y)};
    }
    return span;
}
} // namespace

int ScenePass::FirstRowTheSkyMayShow() const {
    int first = 0;
    // The centres of the outermost columns and of the bottom row, in normalised device coordinates.
    const float edgeX = 1.0f - 1.0f / static_cast<float>(_c.width);
    const float bottomY = -1.0f + 1.0f / static_cast<float>(_c.height);
    for (const auto& corners : _floors) {
        std::vector<Vector4> clip;
        for (const Vector3& p : corners)
            clip.push_back(_c.view.viewProjection * Vector4(p, 1.0f));
        std::vector<Vector2> polygon = ClipToView(clip);
        if (polygon.size() < 3) continue;
        // A convex shape that holds a point of both edge columns at a height holds the whole row there.
        Vector2 left = SpanAt(polygon, -edgeX), right = SpanAt(polygon, edgeX);
        float low = std::max(left.x, right.x), high = std::min(left.y, right.y);
        if (!(low <= bottomY) || !(high >= low)) continue;
        // Rows whose centres lie at or below high are covered; two rows of margin for the rasteriser's
        // rounding.
        int covered =
            static_cast<int>(std::floor((high + 1.0f) * 0.5f * static_cast<float>(_c.height) - 0.5f));
        first = std::max(first, std::min(covered - 2, _c.height));
    }
    return std::max(first, 0);
}

void ScenePass::DrawSky(int firstRow, int endRow) {
    ShaderLibrary::SkyProgram* sky = _c.shaders.Sky();
    if (!sky) return;
    if (!_skyVertexArray) glGenVertexArrays(1, &_skyVertexArray);
    Matrix4x4 inverse = glm::inverse(_c.view.viewProjection);
    Color horizon = RenderSettings::skyHorizonColor();
    sky->program.Use();
    glUniformMatrix4fv(sky->inverseViewProj, 1, GL_FALSE, &inverse[0][0]);
    glUniform3f(sky->eye, _c.view.position.x, _c.view.position.y, _c.view.position.z);
    glUniform3f(sky->horizon, horizon.r, horizon.g, horizon.b);
    glUniform3f(sky->zenith, _clearColor.r, _clearColor.g, _clearColor.b);
    // At the far plane with depth writes off: the depth test leaves every covered pixel alone.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Only the rows above the ground planes' reach: the rest would all fail the depth test.
    int first = std::max(FirstRowTheSkyMayShow(), firstRow);
    int end = std::max(endRow, first);
    bool cut = first > 0 || end < _c.height;
    if (cut) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, first, _c.width, end - first);
    }
    if (end > first) {
        glBindVertexArray(_skyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    // The rest of the scene keeps the frame's rows.
    if (firstRow > 0 || endRow < _c.height)
        glScissor(0, firstRow, _c.width, endRow - firstRow);
    else
        glDisable(GL_SCISSOR_TEST);
    _c.stats.skyRows = end - first;
    glDepthMask(GL_TRUE);
    _c.stats.drawCalls++;
    _c.stats.triangles += 1;
}

void ScenePass::DrawItems(const std::vector<DrawItem>& items) {
    int current = -1;
    int fogged = -1;     // whether the current program's fog is on for the item: unknown after a switch
    Vector2 band(0.0f);  // the current lit program's height band: unknown after a switch
    GLenum cullFace = 0; // culling is off when a pass starts
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const DrawItem& item : items) {
        bool textured = item.texture != _c.cache.white();
        int index = (item.lit ? 2 : 0) + (textured ? 1 : 0);
        ShaderLibrary::Variant* variant = _c.shaders.Get(item.lit, textured);
        if (!variant) continue;
        ShaderProgram& program = variant->program;
        const ShaderLocations& loc = variant->locations;
        if (current != index) {
            program.Use();
            glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, &_c.view.viewProjection[0][0]);
            if (textured) glUniform1i(loc.texture, 0);
            if (item.lit) {
                glUniform3f(loc.toLight, _c.light.toLight.x, _c.light.toLight.y, _c.light.toLight.z);
                glUniform3f(loc.lightColor, _c.light.color.r, _c.light.color.g, _c.light.color.b);
                glUniform3f(loc.ambient, _c.light.ambient.r, _c.light.ambient.g, _c.light.ambient.b);
            }
            glUniform4f(loc.fogPlane, _fogPlane.x, _fogPlane.y, _fogPlane.z, _fogPlane.w);
            glUniform3f(loc.fogColor, _fogColor.r, _fogColor.g, _fogColor.b);
            current = index;
            fogged = -1;
            if (item.lit) {
                band = item.heightBand;
                glUniform2f(loc.heightBand, band.x, band.y);
            }
        }
        if (item.lit && band != item.heightBand) {
            band = item.heightBand;
            glUniform2f(loc.heightBand, band.x, band.y);
        }
        if (fogged != (item.fogged ? 1 : 0)) {
            fogged = item.fogged ? 1 : 0;
            glUniform4f(loc.fogRange, _fogRange.x, _fogRange.y, item.fogged ? _fogRange.z : 0.0f,
                        _fogRange.w);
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
        _c.stats.drawCalls++;
        _c.stats.triangles += item.count / 3;
    }
}

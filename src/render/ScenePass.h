#pragma once
// The world: resolves the view and the light, gathers the meshes (MeshRenderer, SkinnedMeshRenderer) as
// draw items, takes the items other passes add (the stream pass's ribbons, particles, sprites, labels),
// then draws the opaque ones front to back, the sky behind them, and the blended ones back to front, all
// fading into the scene's distance fog.
#include "platform/graphics/Bounds.h"
#include "render/DrawItem.h"
#include "render/RenderContext.h"

#include <array>
#include <vector>

class Mesh;
class MeshRenderer;
class Renderer;
class RendererTable;
class SkinnedMeshRenderer;

class ScenePass {
public:
    explicit ScenePass(RenderContext& context) : _c(context) {}
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    void AddEntries(RendererTable& table);

    // Starts a frame of _c.width x _c.height: the view and the light from the scene, empty lists.
    void Begin();
    // Queues one item (opaque or blended by its material).
    void Add(const DrawItem& item);
    // Clears the picture and draws the queued items, leaving depth testing on and depth writes off. Only
    // the rows [firstRow, endRow) (from the bottom) are drawn into: the others are known to be covered by
    // what is drawn after the scene.
    void Draw(int firstRow, int endRow);

private:
    void AddMeshRenderer(const MeshRenderer& r);
    void AddSkinnedMeshRenderer(const SkinnedMeshRenderer& r);
    void AddMeshItems(const Renderer& r, const Mesh& mesh, bool deforming);
    // Keeps an opaque plane that covers all of its rectangle (the ground) for FirstRowTheSkyMayShow.
    void NoteFloor(const Mesh& mesh, const Matrix4x4& model, const Bounds& box);
    void ResolveView();
    void ResolveLight();
    void DrawItems(const std::vector<DrawItem>& items);
    // The sky's gradient behind what the opaque items left uncovered (RenderSettings::skyGradient).
    void DrawSky(int firstRow, int endRow);
    // The lowest row of pixels (from the bottom) that the frame's ground planes may leave uncovered: the
    // rows below it are covered edge to edge by a plane, so the sky need not be rasterised there.
    int FirstRowTheSkyMayShow() const;
    void ResolveFog();

    RenderContext& _c;
    Color _clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<DrawItem> _opaque, _blended;
    // This frame's opaque flat planes (MeshFactory::Plane, unrotated, seen from above): the corners of each.
    std::vector<std::array<Vector3, 4>> _floors;
    // Fog as the shaders take it: the view's forward axis as a plane, then start, 1 / range, most fog.
    Vector4 _fogPlane{0.0f}, _fogRange{0.0f};
    Color _fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned _skyVertexArray = 0; // the sky's triangle has no vertex data, but core GL wants an array bound
};

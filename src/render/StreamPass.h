#pragma once
// Things whose geometry is rebuilt every frame from their data: lines and trails as ribbons turned to the
// camera, particles as camera-facing quads, sprites, and world labels from the glyph atlas. They are
// streamed into one buffer, sent once a frame, and handed to the scene pass as draw items, sorted with
// the meshes.
#include "render/DrawItem.h"
#include "render/RenderContext.h"
#include "render/StreamBuffer.h"

#include <vector>

class LineRenderer;
class ParticleSystemRenderer;
class Renderer;
class RendererTable;
class ScenePass;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;

class StreamPass {
public:
    StreamPass(RenderContext& context, ScenePass& scene) : _c(context), _scene(scene) {}
    void AddEntries(RendererTable& table);

    void Begin() { _buffer.Clear(); }
    // Sends what the frame gathered; call before the scene pass draws.
    void Upload() { _buffer.Upload(); }

private:
    void AddLine(const LineRenderer& r);
    void AddTrail(const TrailRenderer& r);
    void AddParticles(const ParticleSystemRenderer& r);
    void AddSprite(const SpriteRenderer& r);
    void AddTextMesh(const TextMesh& r);
    // A ribbon through the points (widths and colours per point), facing the camera.
    void AddRibbon(const Renderer& r, bool loop);
    // An item for the indices streamed since first, with r's material tinted by color.
    void AddItem(const Renderer& r, int first, const Vector3& centre, const GpuTexture* texture,
                 const Color& color);
    // Points item at the indices streamed since first; false when there are none.
    bool StreamedSince(int first, DrawItem& item);
    // Gives item r's sorting keys (depth at centre) and hands it to the scene pass.
    void Queue(DrawItem& item, const Renderer& r, const Vector3& centre);

    RenderContext& _c;
    ScenePass& _scene;
    StreamBuffer _buffer;
    std::vector<Vector3> _points;
    std::vector<float> _widths;
    std::vector<Color> _colors;
    std::vector<GlyphAtlas::Quad> _quads;
};

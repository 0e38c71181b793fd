#pragma once
// The canvases: world-space ones in the scene (depth-tested against it), then the screen-space ones on top
// in their draw order. Every widget's geometry of the frame is streamed into one buffer and drawn in
// batches of one texture, blending and clip rectangle. A widget draws its own mesh (Graphic::mesh());
// Text is laid out here from the glyph atlas.
#include "platform/ui/Graphic.h"
#include "render/RenderContext.h"
#include "render/StreamBuffer.h"

#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Canvas;
class Text;

class UiPass {
public:
    explicit UiPass(RenderContext& context) : _c(context) {}
    // Draws every canvas; expects the scene pass's state (depth test on, depth writes off, blending on).
    void Draw();

private:
    struct Batch {
        const GpuTexture* texture = nullptr;
        bool opaque = false; // solid colour with full alpha everywhere: drawn without blending
        bool clipped = false;
        Rect clip;
        int first = 0;
        int count = 0;
    };
    void Collect(const Canvas& canvas, bool screen);
    void AddText(const Text& text, const Matrix4x4& toWorld, const Color& tint, std::optional<Rect> clip);
    void AddMesh(const Graphic& g, const Matrix4x4& toWorld, const Color& tint, std::optional<Rect> clip);
    void AddBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first, int count);
    void DrawBatches(const Matrix4x4& viewProj, int begin, int end);
    bool IsText(const Graphic& g);

    RenderContext& _c;
    StreamBuffer _buffer;
    std::vector<Batch> _batches;
    std::vector<GlyphAtlas::Quad> _quads;
    std::unordered_map<std::type_index, bool> _isText; // by widget type, worked out once per type
};

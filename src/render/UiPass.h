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
    // Lays out every canvas and sends the frame's widget geometry; call before Draw, in the same frame.
    void Gather();
    // Draws what Gather collected; expects the scene pass's state (depth test on, depth writes off,
    // blending on).
    void Draw();
    // The rows of pixels (counted from the bottom: [0, bottom) and [top, height)) that an opaque screen
    // widget covers edge to edge, so nothing drawn before the screen canvases can show there. 0 and the
    // frame's height when nothing does.
    int CoveredBelow() const { return _coveredBelow; }
    int CoveredFrom() const { return _coveredFrom; }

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
    // Adds the widget's geometry; true when it is drawn opaque.
    bool AddMesh(const Graphic& g, const Matrix4x4& toWorld, const Color& tint, std::optional<Rect> clip);
    void AddBatch(const GpuTexture* texture, bool solid, std::optional<Rect> clip, int first, int count);
    // An opaque screen widget's geometry from index first on: if it is one rectangle of the screen's
    // axes that spans the whole width from an edge, widens the covered rows.
    void NoteCover(int first, int count, std::optional<Rect> clip);
    void DrawBatches(const Matrix4x4& viewProj, int begin, int end);
    bool IsText(const Graphic& g);

    RenderContext& _c;
    StreamBuffer _buffer;
    std::vector<Batch> _batches;
    int _worldBatches = 0;
    int _coveredBelow = 0, _coveredFrom = 0;
    std::vector<GlyphAtlas::Quad> _quads;
    std::unordered_map<std::type_index, bool> _isText; // by widget type, worked out once per type
};

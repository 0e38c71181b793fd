#pragma once
// The root of a user-interface tree. Graphics below a canvas are drawn and hit-tested with it.
//
// Screen space (the default): the canvas covers the screen. Its own Transform is driven: placed at the
// screen's centre and scaled by scaleFactor(), so children are laid out in canvas units and their world
// positions are screen pixels (origin bottom-left). The scale factor matches the reference resolution
// (1080 × 1920) to the screen (Screen::width() × Screen::height()):
//   scaleFactor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so match 0 keeps the canvas exactly refW units wide, match 1 keeps it refH units tall, and values in
// between blend the two in log space. The canvas rect is (screenW, screenH) / scaleFactor canvas units.
// A screen-space canvas should be a root object.
//
// World space: the canvas is an ordinary object in the 3D world; its RectTransform's size and its
// Transform are set by its owner (a canvas switched from screen space keeps the placement it had), one canvas
// unit is one world unit times the Transform's scale, and it takes no pointer events (world labels).
//
// Draw order: screen-space canvases by sortingOrder (higher on top; equal orders in the order they were
// enabled), and inside a canvas in hierarchy order (parents before children, later siblings on top).
// A disabled canvas is neither drawn nor hit. A Canvas below another Canvas is not a root: it is laid out
// like any rect of the outer canvas and its own settings are ignored, except that disabling it hides its
// subtree.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

class GameObject;
class Graphic;
class RectTransform;

class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas& other) = default;
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    // Non-positive components fall back to the default 1080 × 1920.
    void SetReferenceResolution(const Vector2& value);
    // 0 matches width, 1 matches height (clamped to 0..1).
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);
    // Screen pixels per canvas unit for a screen-space canvas at the current screen size; 1 in world space.
    float scaleFactor() const;

    RectTransform* rectTransform() const;
    // True for a canvas with no Canvas among its parents.
    bool isRootCanvas() const;
    // Applies the screen-space placement and size now (layout reads do this on their own).
    void Refresh() const;

    // The canvas's area in screen pixels, snapped to whole pixels: (0, 0, screen width, screen height) in
    // screen space; the screen-aligned bounds of its world corners, rounded, in world space.
    Rect pixelRect() const;

    // The graphics this canvas draws, in draw order (bottom first): active and enabled ones only, below
    // enabled nested canvases only. Brings the layout of everything it visits up to date first, so each
    // graphic's Transform::localToWorldMatrix() is current. Rect masks are applied by the caller through
    // Graphic::clipRect().
    std::vector<Graphic*> GetGraphicsInDrawOrder() const;
    // The same walk, keeping each graphic's rect as the walk settled it (none when its object has no
    // RectTransform): what a hit test needs without laying the chain out again for every graphic.
    struct LaidOutGraphic {
        Graphic* graphic;
        std::optional<Rect> rect;
    };
    std::vector<LaidOutGraphic> GetLaidOutGraphicsInDrawOrder() const;
    // The same walk (the same layout brought up to date), keeping only what may take a hit at a screen
    // point: raycast targets whose laid-out rect holds the point, before any clip rectangle (the caller
    // tests those), and raycast targets found without a rect (the caller tests them whole). In draw order;
    // out is cleared first. A pointer is hit-tested every frame, and few graphics lie under it.
    void GetHitCandidates(const Vector2& point, std::vector<LaidOutGraphic>& out) const;

    // Enabled root screen-space canvases on active objects, in draw order (bottom first).
    static std::vector<Canvas*> ScreenCanvasesInDrawOrder();
    // Enabled root world-space canvases on active objects, in the order they were enabled.
    static std::vector<Canvas*> WorldCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // parentRect: the parent's rect, worked out by the caller (nullptr: the parent has no RectTransform).
    // Out is a vector of Graphic* or of LaidOutGraphic, or a filter of hit candidates.
    template <class Out>
    static void CollectGraphics(const GameObject& go, bool isRoot, const Rect* parentRect, Out& out);
    // The walk from this canvas down, as every list of its graphics is made.
    template <class Out> void CollectFromRoot(Out& out) const;

    RenderMode _renderMode = RenderMode::ScreenSpace;
    int _sortingOrder = 0;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;

    // What the last Refresh placed the Transform for: layout reads refresh the root canvas on every rect
    // they compute, so a canvas whose screen, settings and Transform are as they were skips the work. A
    // copy starts without one (its Transform is another).
    struct Placement {
        Placement() = default;
        Placement(const Placement&) {}
        Placement& operator=(const Placement&) { return *this; }
        uint64_t version = UINT64_MAX; // the Transform's version after the placement
        float width = -1.0f, height = -1.0f, scale = 0.0f;
        Vector2 reference{0.0f};
        float match = -1.0f;
    };
    mutable Placement _placement;
};

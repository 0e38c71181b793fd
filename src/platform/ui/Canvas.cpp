/*
 * Fits screen-space root canvases to the screen and walks a canvas's objects to settle their rects
 * and gather their graphics. One templated walk serves both draw lists and hit tests; the type of
 * the output picks the Keep overload that decides what is stored. Canvases enter a shared list in
 * OnEnable and leave it in OnDisable, and the static queries filter that list. Refresh remembers
 * its last placement, so repeated layout reads stay cheap.
 */
#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Canvases between OnEnable and OnDisable, in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases() {
    // Allocated once and never freed, so a canvas destroyed during program exit can still erase
    // itself from it.
    static std::vector<Canvas*>& list = *new std::vector<Canvas*>;
    return list;
}

constexpr Vector2 DefaultReference{1080.0f, 1920.0f};

// What the canvas walk keeps of each graphic it settles, by the kind of list it fills.
void Keep(std::vector<Graphic*>& out, Graphic* g, const RectTransform*, const Rect*) {
    out.push_back(g);
}
void Keep(std::vector<Canvas::LaidOutGraphic>& out, Graphic* g, const RectTransform*, const Rect* rect) {
    out.push_back({g, rect ? std::optional<Rect>(*rect) : std::nullopt});
}

// Keeps the graphics that may be hit at a point. The test reads the graphic's world matrix, which the rest
// of the walk leaves alone (it settles only later rects in hierarchy order, never a parent of this one),
// so testing it here finds what a test after the walk would.
struct HitCandidates {
    Vector2 point;
    std::vector<Canvas::LaidOutGraphic>& out;
};
void Keep(HitCandidates& hits, Graphic* g, const RectTransform* rt, const Rect* rect) {
    if (!g->raycastTarget()) return;
    // rect is set only when the object has a RectTransform, so rt needs no null test of its own.
    if (rect && !rt->ContainsWorldPointLaidOut(hits.point, *rect)) return;
    hits.out.push_back({g, rect ? std::optional<Rect>(*rect) : std::nullopt});
}
} // namespace

void Canvas::SetReferenceResolution(const Vector2& value) {
    // Each axis falls back by itself: (800, 0) becomes (800, 1920). NaN fails the comparison and
    // falls back too.
    _referenceResolution = {value.x > 0.0f ? value.x : DefaultReference.x,
                            value.y > 0.0f ? value.y : DefaultReference.y};
}

void Canvas::SetMatchWidthOrHeight(float value) {
    // A stored NaN would make the scale NaN and never compare equal in Refresh's test for
    // unchanged inputs.
    _matchWidthOrHeight = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A zero size would send log2 to minus infinity and give a scale that Refresh cannot divide
    // by.
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    float logW = std::log2(w / _referenceResolution.x);
    float logH = std::log2(h / _referenceResolution.y);
    // With the default reference, a 2160 × 1920 screen gives logs 1 and 0; match 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logW, logH, _matchWidthOrHeight));
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Require(gameObject());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Refresh() const {
    if (_renderMode != RenderMode::ScreenSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    float w = static_cast<float>(std::max(Screen::width(), 0));
    float h = static_cast<float>(std::max(Screen::height(), 0));
    Placement& last = _placement;
    // The remembered width starts at -1 and w is never negative, so the first call always does the
    // full placement.
    const bool sameInputs = w == last.width && h == last.height && _referenceResolution == last.reference &&
                            _matchWidthOrHeight == last.match;
    float scale = sameInputs ? last.scale : scaleFactor();
    // Written on every call, even when the placement below is skipped. With both anchors on one
    // point, sizeDelta is the size itself: a 540 × 960 screen at scale 0.5 gives 1080 × 1920
    // units.
    rt->_anchorMin = rt->_anchorMax = Vector2(0.0f);
    rt->_pivot = Vector2(0.5f);
    rt->_sizeDelta = Vector2(w, h) / scale;

    // Written only when different, so a steady canvas does not bump its Transform's version every read.
    Transform* t = transform();
    // A differing version means the Transform was changed since the last placement, so it is
    // placed again.
    if (sameInputs && t->version() == last.version) return;
    Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != QuaternionIdentity()) t->SetRotation(QuaternionIdentity());
    // Dividing by the parent's scale makes the world scale come out right: scale 2 under a parent
    // scaled by 4 needs 0.5. Axes where the parent's scale is zero are left undivided.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1.0f);
    Vector3 local(scale);
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
    if (t->localScale() != local) t->SetLocalScale(local);
    // Read after the setters above; an earlier value would make this placement look like an
    // outside change next time.
    last.version = t->version();
    last.width = w;
    last.height = h;
    last.scale = scale;
    last.reference = _referenceResolution;
    last.match = _matchWidthOrHeight;
}

template <class Out>
void Canvas::CollectGraphics(const GameObject& go, bool isRoot, const Rect* parentRect, Out& out) {
    if (!go.activeInHierarchy()) return;
    // The starting canvas's own enabled flag is not tested, so callers pick enabled canvases
    // themselves.
    if (!isRoot)
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    // Parents are visited before their children, so syncing here settles the whole tree top-down; each
    // rect is worked out once and handed to the children.
    Rect own;
    // Stays null without a RectTransform, and the children then get null rather than a
    // grandparent's rect.
    const Rect* rect = nullptr;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) {
        own = rt->SyncUnder(parentRect);
        rect = &own;
    }
    // A live component is never a destroyed one.
    for (const auto& c : go.components())
        if (Graphic* g = detail::ComponentRegistry::As<Graphic>(c.get()); g && g->isActiveAndEnabled())
            Keep(out, g, rt, rect);
    for (const Transform* child : go.transform()->children())
        CollectGraphics(*child->gameObject(), false, rect, out);
}

Rect Canvas::pixelRect() const {
    if (_renderMode == RenderMode::ScreenSpace && isRootCanvas())
        return {0.0f, 0.0f, static_cast<float>(std::max(Screen::width(), 0)),
                static_cast<float>(std::max(Screen::height(), 0))};
    Rect r = rectTransform()->worldRect();
    // Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
    Vector2 lo = glm::round(r.min()), hi = glm::round(r.max());
    return Rect::MinMax(lo, hi);
}

template <class Out> void Canvas::CollectFromRoot(Out& out) const {
    const RectTransform* own = gameObject()->GetComponent<RectTransform>();
    const RectTransform* parent = own ? own->parentRect() : nullptr;
    Rect parentRect = parent ? parent->rect() : Rect{};
    CollectGraphics(*gameObject(), true, parent ? &parentRect : nullptr, out);
}

std::vector<Graphic*> Canvas::GetGraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectFromRoot(out);
    return out;
}

std::vector<Canvas::LaidOutGraphic> Canvas::GetLaidOutGraphicsInDrawOrder() const {
    std::vector<LaidOutGraphic> out;
    CollectFromRoot(out);
    return out;
}

void Canvas::GetHitCandidates(const Vector2& point, std::vector<LaidOutGraphic>& out) const {
    out.clear();
    HitCandidates hits{point, out};
    CollectFromRoot(hits);
}

std::vector<Canvas*> Canvas::ScreenCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases())
        if (c->_renderMode == RenderMode::ScreenSpace && c->isRootCanvas()) out.push_back(c);
    // Stability keeps canvases of equal sortingOrder in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return out;
}

std::vector<Canvas*> Canvas::WorldCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases())
        if (c->_renderMode == RenderMode::WorldSpace && c->isRootCanvas()) out.push_back(c);
    return out;
}

void Canvas::Awake() {
    RectTransform::Require(gameObject());
    PointerInputModule::Install();
}

void Canvas::OnEnable() {
    PointerInputModule::Install();
    // Enabling a canvas again appends it last, which puts it above others of equal sortingOrder.
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

Canvas::~Canvas() {
    // Leaves no dangling pointer if OnDisable did not run; erasing an absent entry does nothing.
    std::erase(EnabledCanvases(), this);
}

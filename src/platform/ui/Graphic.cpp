/*
 * Caches one mesh per graphic and works out where that graphic can be hit. Changing the colour
 * just marks the vertices dirty; mesh() refills the cache through the virtual OnPopulateMesh when
 * it is next read. Both hit tests check the graphic's own rect first and then the clip rectangle,
 * which is gathered by walking up the parents.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

// The cached mesh is left out, so a copy starts dirty and builds its own on the first mesh() read.
// The material is shared with the source.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other), _color(other._color), _raycastTarget(other._raycastTarget),
      _material(other._material), _tint(other._tint) {}

void Graphic::Awake() {
    RectTransform::Require(gameObject());
}

void Graphic::SetColor(const Color& value) {
    if (_color == value) return;
    _color = value;
    _verticesDirty = true;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

Canvas* Graphic::canvas() const {
    Canvas* outer = nullptr;
    // The walk goes on past the first canvas found, so with nested canvases the outermost one
    // wins.
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) outer = c;
    return outer;
}

const UIMesh& Graphic::mesh() const {
    Rect r = rectTransform()->rect();
    if (_verticesDirty || r != _meshRect) {
        VertexHelper vh;
        // Filling is logically const: it only rebuilds the cache from the graphic's settings.
        const_cast<Graphic*>(this)->OnPopulateMesh(vh);
        vh.FillMesh(_mesh);
        _meshRect = r;
        _verticesDirty = false;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform()->rect();
    vh.AddQuad({{r.xMin(), r.yMin(), 0.0f}, _color, {0.0f, 0.0f}},
               {{r.xMin(), r.yMax(), 0.0f}, _color, {0.0f, 1.0f}},
               {{r.xMax(), r.yMax(), 0.0f}, _color, {1.0f, 1.0f}},
               {{r.xMax(), r.yMin(), 0.0f}, _color, {1.0f, 0.0f}});
}

std::optional<Rect> Graphic::clipRect() const {
    std::optional<Rect> clip;
    for (Transform* t = transform(); t; t = t->parent()) {
        const RectMask* mask = t->gameObject()->GetComponent<RectMask>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        Rect r = RectTransform::Require(t->gameObject())->worldRect();
        if (!clip) {
            clip = r;
            continue;
        }
        Vector2 lo = glm::max(clip->min(), r.min());
        // Raising hi to at least lo keeps the size from going negative when masks do not overlap:
        // 0..10 and 20..30 give lo 20 and hi 20, an empty width.
        Vector2 hi = glm::max(lo, glm::min(clip->max(), r.max()));
        clip = Rect::MinMax(lo, hi);
    }
    return clip;
}

bool Graphic::HitTest(const Vector2& point) const {
    if (!rectTransform()->ContainsWorldPoint(point)) return false;
    std::optional<Rect> clip = clipRect();
    return !clip || clip->Contains(point);
}

bool Graphic::HitTestLaidOut(const Vector2& point, const Rect& rect) const {
    // Skips bringing this graphic's parent chain up to date, but clipRect() still does so for each
    // mask it meets.
    if (!rectTransform()->ContainsWorldPointLaidOut(point, rect)) return false;
    std::optional<Rect> clip = clipRect();
    return !clip || clip->Contains(point);
}

#include "platform/ui/Image.h"

#include "platform/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A point of the fill in normalised square space: (-1, -1) bottom-left .. (1, 1) top-right.
struct Corner {
    float x, y;
};

// Where a ray from the centre at angle degrees leaves the normalised square.
Corner SquareEdge(float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    float scale = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {c * scale, s * scale};
}
} // namespace

const Texture2D* Image::mainTexture() const {
    return _sprite ? _sprite->texture().get() : nullptr;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    _type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    _fillClockwise = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    float clamped = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
    if (clamped == _fillAmount) return;
    _fillAmount = clamped;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(0, static_cast<float>(_sprite->width()));
    rt->SetSizeWithCurrentAnchors(1, static_cast<float>(_sprite->height()));
}

Rect Image::DrawnRect() const {
    Rect r = rectTransform()->rect();
    if (!_preserveAspect || !_sprite || r.width <= 0.0f || r.height <= 0.0f) return r;
    float spriteAspect = _sprite->aspect();
    Vector2 pivot = rectTransform()->pivot();
    if (spriteAspect > r.width / r.height) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = DrawnRect();
    Color c = color();
    // Maps a point in uv space (0..1 over the drawn rect) to a vertex.
    auto vertex = [&](float u, float v) {
        return UIVertex{{r.xMin() + u * r.width, r.yMin() + v * r.height, 0.0f}, c, {u, v}};
    };
    auto quad = [&](float u0, float v0, float u1, float v1) {
        vh.AddQuad(vertex(u0, v0), vertex(u0, v1), vertex(u1, v1), vertex(u1, v0));
    };

    if (_type == Type::Simple) {
        quad(0.0f, 0.0f, 1.0f, 1.0f);
        return;
    }
    float f = _fillAmount;
    if (f <= 0.0f) return;
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        if (_fillOrigin == static_cast<int>(OriginHorizontal::Right))
            quad(1.0f - f, 0.0f, 1.0f, 1.0f);
        else
            quad(0.0f, 0.0f, f, 1.0f);
        return;
    case FillMethod::Vertical:
        if (_fillOrigin == static_cast<int>(OriginVertical::Top))
            quad(0.0f, 1.0f - f, 1.0f, 1.0f);
        else
            quad(0.0f, 0.0f, 1.0f, f);
        return;
    case FillMethod::Radial360:
        break;
    }

    // Radial: a fan around the centre through the square's edge from the origin's direction, sweeping
    // f × 360 degrees, with the corners it passes as extra fan points. Angles are measured in the
    // normalised square, so a quarter fill of any rect reaches exactly one corner-to-edge-middle wedge.
    static constexpr float originAngle[] = {-90.0f, 0.0f, 90.0f, 180.0f}; // Bottom, Right, Top, Left
    float start = originAngle[std::clamp(_fillOrigin, 0, 3)];
    float sweep = f * 360.0f * (_fillClockwise ? -1.0f : 1.0f);
    float end = start + sweep;
    std::vector<Corner> edge{SquareEdge(start)};
    float lo = std::min(start, end), hi = std::max(start, end);
    std::vector<float> corners;
    for (float a = std::ceil((lo - 45.0f) / 90.0f) * 90.0f + 45.0f; a < hi; a += 90.0f)
        if (a > lo) corners.push_back(a);
    if (_fillClockwise) std::reverse(corners.begin(), corners.end());
    for (float a : corners)
        edge.push_back(SquareEdge(a));
    edge.push_back(SquareEdge(end));

    auto fanVertex = [&](const Corner& p) { return vertex(0.5f + p.x * 0.5f, 0.5f + p.y * 0.5f); };
    int centre = vh.currentVertCount();
    vh.AddVert(vertex(0.5f, 0.5f));
    for (const Corner& p : edge)
        vh.AddVert(fanVertex(p));
    for (int i = 0; i + 1 < static_cast<int>(edge.size()); ++i)
        vh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

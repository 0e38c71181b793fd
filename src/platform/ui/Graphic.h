#pragma once
// Base of everything a canvas draws: a colour with alpha, whether it takes pointer hits, an optional
// material, and a mesh in local rect space that subclasses fill (see VertexHelper.h for how it is drawn).
//
// Every Graphic lives on an object with a RectTransform (added on first use when missing). A graphic is
// drawn and hit-tested while it is enabled on an active object below an enabled canvas.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/VertexHelper.h"

#include <memory>
#include <optional>

class Canvas;
class Material;
class RectTransform;
class Texture2D;

class Graphic : public Behaviour {
public:
    ~Graphic() override = default;

    Color color() const { return _color; }
    void SetColor(const Color& value);
    // Whether the graphic catches pointer hits (and so counts for EventSystem::IsPointerOverGameObject).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    // Optional material the renderer draws with instead of its default user-interface material.
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    // A multiplier over the vertex colours at draw time, owned by widgets' state transitions (a button's
    // pressed tint) so that they never overwrite color().
    Color tint() const { return _tint; }
    void SetTint(const Color& value) { _tint = value; }

    RectTransform* rectTransform() const;
    // The root canvas among this object's parents (itself included), or nullptr.
    Canvas* canvas() const;

    // The mesh in local rect space, rebuilt first when the vertices were marked dirty or the rect changed.
    const UIMesh& mesh() const;
    // Asks for OnPopulateMesh to run again before the next mesh() read.
    void SetVerticesDirty() { _verticesDirty = true; }
    // The picture sampled at the vertices' uv, or nullptr for plain white.
    virtual const Texture2D* mainTexture() const { return nullptr; }
    // Screen-space clip rectangle from the RectMasks among the parents (their world rects intersected),
    // or nothing when no mask applies. Parts outside it are neither drawn nor hit.
    std::optional<Rect> clipRect() const;

    // Whether a world point (screen pixels for a screen-space canvas) falls on this graphic's rect and
    // inside its clip rectangle. Ignores raycastTarget and activity; the event system checks those.
    bool HitTest(const Vector2& point) const;
    // HitTest for a graphic whose layout the caller has just brought up to date (Canvas::
    // GetLaidOutGraphicsInDrawOrder), given its rect.
    bool HitTestLaidOut(const Vector2& point, const Rect& rect) const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    void Awake() override;
    // Fills the graphic's vertices in local rect space. The default draws the rect as one quad in color().
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    Color _tint = Color::White();

    mutable UIMesh _mesh;
    mutable Rect _meshRect;
    mutable bool _verticesDirty = true;
};

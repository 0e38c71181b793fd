#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {
// The walk that collected the graphics has laid every rect out: each is tested as it stands, not laid
// out again up its chain (a finger held on the screen is hit-tested every frame).
bool Hits(const Canvas::LaidOutGraphic& g, const Vector2& point) {
    if (!g.graphic->raycastTarget()) return false;
    return g.rect ? g.graphic->HitTestLaidOut(point, *g.rect) : g.graphic->HitTest(point);
}

// Kept between calls for its storage: the candidates of one canvas at a time.
std::vector<Canvas::LaidOutGraphic>& Candidates() {
    static std::vector<Canvas::LaidOutGraphic>& list = *new std::vector<Canvas::LaidOutGraphic>;
    return list;
}
} // namespace

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder();
    std::vector<Canvas::LaidOutGraphic> graphics;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->GetHitCandidates(screenPoint, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (Hits(*g, screenPoint)) hits.push_back(g->graphic);
    }
    return hits;
}

Graphic* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder();
    std::vector<Canvas::LaidOutGraphic>& graphics = Candidates();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->GetHitCandidates(screenPoint, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (Hits(*g, screenPoint)) return g->graphic;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    if (fingerId < 0) return RaycastTopmost(Input::mousePosition()) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return RaycastTopmost(t.position) != nullptr;
    }
    return false;
}

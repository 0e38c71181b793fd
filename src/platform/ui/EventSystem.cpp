#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> graphics = (*c)->GetGraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget() && (*g)->HitTest(screenPoint)) hits.push_back(*g);
    }
    return hits;
}

Graphic* EventSystem::RaycastTopmost(const Vector2& screenPoint) {
    std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> graphics = (*c)->GetGraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget() && (*g)->HitTest(screenPoint)) return *g;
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

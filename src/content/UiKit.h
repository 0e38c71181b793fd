#pragma once
// Small builders for the game's screen-space canvases: rects placed by anchor, stretched panels, labels,
// images and buttons, as a scene editor would lay them out (canvas units of the 1080 × 1920 reference).
#include "platform/Math.h"
#include "ui/SafeArea.h"

#include <functional>
#include <memory>
#include <string>

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;

namespace UiKit {
// A root object with a screen-space canvas drawn above those of lower sortingOrder.
Canvas* MakeCanvas(const std::string& name, int sortingOrder);
// A rect of size at anchor (one point of the parent, 0..1 per axis), pivot at its centre.
RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size);
// A rect covering its parent.
RectTransform* Stretch(const std::string& name, Transform* parent);
Image* AddImage(RectTransform* rect, std::shared_ptr<const Sprite> sprite, const Color& colour,
                bool catchesTaps = false);
Text* AddText(RectTransform* rect, const std::string& text, int fontSize, const Color& colour,
              bool bold = false);
// An image that is a button that sinks while held (ButtonPress); onClick (when set) runs on every click.
Button* AddButton(RectTransform* rect, std::shared_ptr<const Sprite> sprite, const Color& colour,
                  std::function<void()> onClick);
// A layout root that keeps to the screen's safe area (see SafeAreaRoot), under a rect covering the screen.
RectTransform* SafeRoot(const std::string& name, Transform* parent, SafeAreaRoot::Mode mode);
// A white rounded rectangle drawn at half the size of a rect of `size` canvas units (so its corners stay
// round when stretched over it).
std::shared_ptr<const Sprite> Rounded(Vector2 size, float radius);
} // namespace UiKit

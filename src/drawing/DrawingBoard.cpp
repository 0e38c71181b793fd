/*
 * Copies the slider values to the pad and the previews each time SettingsChanged runs, and
 * remembers reported lines until Clear destroys their objects.
 */
#include "drawing/DrawingBoard.h"

#include "drawing/CanvasLine.h"
#include "drawing/MeshDrawCanvas.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {
// A slider's value truncated to an integer whose low 8 bits are the channel.
uint8_t Channel(const Ref<Slider>& slider) {
    const Slider* s = slider.Get();
    // A missing slider counts as 0, so without an alpha slider the colour is fully transparent.
    if (s == nullptr) return 0;
    // The value wraps instead of stopping at the top: 255.9 gives 255, but 256 gives 0.
    return static_cast<uint8_t>(static_cast<long long>(s->value()) & 0xFF);
}
} // namespace

void DrawingBoard::Start() {
    SettingsChanged();
}

void DrawingBoard::SettingsChanged() {
    currentColor = {Channel(r), Channel(g), Channel(b), Channel(a)};
    const Color colour(currentColor.r / 255.0f, currentColor.g / 255.0f, currentColor.b / 255.0f,
                       currentColor.a / 255.0f);
    if (Image* swatch = colorDisplay.Get()) swatch->SetColor(colour);
    MeshDrawCanvas* pad = drawCanvas.Get();
    if (pad != nullptr) pad->SetColor(colour);

    // A slider at 0.25 with a maxWidth of 40 gives a width of 10 and a preview at a quarter of its
    // scale.
    const float share = width.Get() != nullptr ? Mathf::Clamp01(width.Get()->value()) : 0.0f;
    currentWidth = maxWidth * share;
    if (RectTransform* preview = widthDisplay.Get()) preview->transform()->SetLocalScale(Vector3(share));
    if (pad != nullptr) pad->SetWidth(currentWidth);
}

void DrawingBoard::NewLineCreated(MeshMaker*, CanvasLine* line) {
    if (line != nullptr) recordedLines.emplace_back(line);
}

void DrawingBoard::Clear() {
    for (const Ref<CanvasLine>& line : recordedLines)
        if (CanvasLine* l = line.Get()) Destroy(l->gameObject());
    recordedLines.clear();
}

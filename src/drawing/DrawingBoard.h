#pragma once
// The drawing pad's colour-and-width panel: four colour sliders (0-255) and a width slider (0-1 of
// maxWidth) set the pad's colour and width for the next stroke, with a swatch and a width preview.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>
#include <vector>

class CanvasLine;
class Image;
class MeshDrawCanvas;
class MeshMaker;
class RectTransform;
class Slider;

class DrawingBoard : public Behaviour {
public:
    DrawingBoard() = default;
    DrawingBoard(const DrawingBoard& other) = default;

    // Reads the sliders into the pad's colour and width; runs when the board first runs too.
    void SettingsChanged();
    // Records a finished stroke's flat line.
    void NewLineCreated(MeshMaker* maker = nullptr, CanvasLine* line = nullptr);
    // Removes the recorded flat lines; the strips stay.
    void Clear();

    Ref<Slider> r;
    Ref<Slider> g;
    Ref<Slider> b;
    Ref<Slider> a;
    Ref<Image> colorDisplay;
    // 8 bits per channel, as the sliders give them.
    struct Color32 {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    } currentColor;
    Ref<Slider> width;
    Ref<RectTransform> widthDisplay;
    float maxWidth = 40.0f;
    float currentWidth = 0.0f;
    Ref<MeshDrawCanvas> drawCanvas;
    std::vector<Ref<CanvasLine>> recordedLines;

protected:
    void Start() override;
};

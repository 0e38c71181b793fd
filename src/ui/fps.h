#pragma once
// A development aid: a smoothed frame rate as a whole number on a UI text, every frame. The smoothing starts
// from a frame time of 0, so the first readings are very large and settle within a few dozen frames.
#include "platform/Component.h"
#include "platform/Object.h"

class Text;

class fps : public Behaviour {
public:
    fps() = default;
    fps(const fps& other) = default;

    Ref<Text> fpsText;
    // The smoothed real frame time in seconds.
    float deltaTime = 0.0f;

protected:
    void Update() override;
};

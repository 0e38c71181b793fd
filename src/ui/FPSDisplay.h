#pragma once
// A development aid: every updateInterval seconds, the frame rate averaged over that interval (or a slowly
// following median estimate) and the frame time, on the UI text of the same object:
// "60.00 FPS (16.7 ms)". Each frame counts as time scale ÷ real frame time, so a slowed game reads slower.
#include "platform/Component.h"
#include "platform/Object.h"

class Text;

class FPSDisplay : public Behaviour {
public:
    FPSDisplay() = default;
    FPSDisplay(const FPSDisplay& other) = default;

    float CurrentFPS() const { return currentFPS; }
    float FPSMedian() const { return median; }
    float FPSAverage() const { return average; }
    void ResetMedianAndAverage();
    // Counts one frame that took frameTime real seconds at the given time scale; Update feeds it the
    // runtime's figures, a benchmark its own measured ones. True when the frame ended an interval (a new
    // CurrentFPS).
    bool Sample(float frameTime, float timeScale);

    float updateInterval = 0.5f;
    bool showMedian = false;
    // How fast the median follows, as a share of the running average per interval.
    float medianLearnrate = 0.05f;

    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    float currentFPS = 0.0f;
    float median = 0.0f;
    float average = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<Text> uguiText;
};

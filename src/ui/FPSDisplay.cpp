/*
 * Turns single frame times into one reading per interval: Update passes each frame to Sample,
 * which sums the rates until the countdown runs out, then updates the statistics and the label and
 * starts over.
 */
#include "ui/FPSDisplay.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

void FPSDisplay::Start() {
    uguiText = GetComponent<Text>();
    timeleft = updateInterval;
}

void FPSDisplay::ResetMedianAndAverage() {
    median = 0.0f;
    average = 0.0f;
}

void FPSDisplay::Update() {
    Sample(Time::UnscaledDeltaTime(), Time::TimeScale());
}

bool FPSDisplay::Sample(float frameTime, float timeScale) {
    if (!(frameTime > 0.0f)) return false; // a frame that took no time has no rate
    timeleft -= frameTime;
    // The reading is the mean of these rates: frames of 10 and 30 ms give 66.7, not 50.
    accum += timeScale / frameTime;
    ++frames;
    if (timeleft > 0.0f) return false;

    currentFPS = accum / static_cast<float>(frames);
    average += (std::fabs(currentFPS) - average) * 0.1f;
    const float sign = currentFPS >= median ? 1.0f : -1.0f;
    // fmin stops the step at the reading, so the estimate cannot overshoot it.
    median += sign * std::fmin(average * medianLearnrate, std::fabs(currentFPS - median));

    const float shown = showMedian ? median : currentFPS;
    if (Text* text = uguiText.Get()) {
        char buffer[64];
        // A paused game shows 0 FPS; its frame time is then unknown rather than infinite.
        const double ms = shown != 0.0f ? 1000.0 / static_cast<double>(shown) : 0.0;
        std::snprintf(buffer, sizeof buffer, "%.2f FPS (%.1f ms)", static_cast<double>(shown), ms);
        text->SetText(buffer);
    }
    accum = 0.0f;
    frames = 0;
    timeleft = updateInterval;
    return true;
}

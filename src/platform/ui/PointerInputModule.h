#pragma once
// The frame system that turns this frame's touches into pointer events on widgets (see
// PointerEvents.h for the events and their rules). It runs in the engine's input phase right after
// Input has polled (Input's system has priority -100, this one Priority), so clicks are handled before
// Start and Update. It works on every touch Input reports (with multi-touch off, only the first finger);
// a finger that disappears without lifting is cancelled: it gets up and exit events, but no click.
// Canvases install it when they wake; installing twice does nothing.
#include "platform/Engine.h"

class PointerInputModule final : public FrameSystem {
public:
    static constexpr int Priority = -50;
    static void Install();
    // Pixels a press must move before dragging begins (10 by default).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    void OnInput() override;
    // Forgets every pointer without sending events (the objects they touched are gone).
    void OnReset() override;
};

#pragma once
// What the runner's controller needs of the line drawing that sits beside it on the runner: ending the
// current line when the runner leaves a bridge. The drawing itself lives with the line-drawing code.
#include "platform/Component.h"

class LineDrawer : public Behaviour {
public:
    // Turns the stack back and ends the current line segment.
    virtual void StopDrawing() = 0;

protected:
    LineDrawer() = default;
    LineDrawer(const LineDrawer&) = default;
};

#pragma once
// The frame-rate label of the desktop build (--fps): a small screen canvas in the bottom-left corner that
// survives scene loads and shows FPSDisplay's reading.
class FPSDisplay;

namespace FrameRateOverlay {
// Creates the overlay once and returns its display (the same one on later calls).
FPSDisplay* Show();
} // namespace FrameRateOverlay

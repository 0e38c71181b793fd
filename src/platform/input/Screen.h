#pragma once
// Size of the drawing surface in pixels. Headless runs use the reference portrait size.
#include "platform/ProcessReset.h"

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    static float dpi() { return _dpi; }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
    static inline float _dpi = 160.0f;
    static inline const bool _resetHook = ProcessReset::Register(ProcessReset::Phase::State, "Screen", [] {
        _width = 1080;
        _height = 1920;
        _dpi = 160.0f;
    });
};

#pragma once
// The game's phone paths (touch input, remote prices, tracking permission) follow the device the build
// runs on. A development build (--editor) takes the desktop paths whatever platform it imitates, as an
// editor session would.
#include "platform/Application.h"

class PhonePlatform {
public:
    PhonePlatform() = delete;
    // iPhone or Android, outside a development build.
    static bool IsPhone() { return Application::isMobilePlatform() && !Application::isEditor(); }
    static bool IsIPhone() {
        return Application::platform() == Application::Platform::IPhone && !Application::isEditor();
    }
};

#pragma once
// The app-event service: named milestones of the player's life in the game ("Watched 3 Fullscreen
// Video"), logged by name only.
#include <string>

class AppEventService {
public:
    virtual ~AppEventService() = default;
    virtual void LogAppEvent(const std::string& eventName) = 0;
};

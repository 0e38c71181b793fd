#pragma once
// The app-event service on this machine: each event is a telemetry line of service "app-events" whose
// event is the app event's name.
#include "platform/services/AppEventService.h"

class LocalAppEvents final : public AppEventService {
public:
    void LogAppEvent(const std::string& eventName) override;
};

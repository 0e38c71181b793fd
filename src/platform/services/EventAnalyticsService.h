#pragma once
// The event-analytics service: named events with typed parameters, kept in the order given.
#include "platform/services/AnalyticsService.h"

#include <string>

class EventAnalyticsService {
public:
    virtual ~EventAnalyticsService() = default;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

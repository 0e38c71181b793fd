#pragma once
#include <functional>
// The event-analytics service: named events with typed parameters, kept in the order given.
#include "platform/services/AnalyticsService.h"

#include <string>

class EventAnalyticsService {
public:
    virtual ~EventAnalyticsService() = default;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;

    // The outcome of the service's check of what it depends on.
    enum class DependencyStatus { Available, UnavailableOther };
    static const char* DependencyStatusName(DependencyStatus status) {
        return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
    }
    // Checks (and fixes what it can of) the service's dependencies; done may run on another thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Obtains the service's default app instance.
    virtual void DefaultInstance() = 0;
};

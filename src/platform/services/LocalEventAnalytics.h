#pragma once
// The event-analytics service on this machine: each event is a telemetry line of service
// "event-analytics" with the parameters as a JSON object in their given order.
#include "platform/services/EventAnalyticsService.h"

class LocalEventAnalytics final : public EventAnalyticsService {
public:
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    // Answers at once with dependencyStatus (a telemetry line "check_dependencies").
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void DefaultInstance() override;

    DependencyStatus dependencyStatus = DependencyStatus::Available;
};

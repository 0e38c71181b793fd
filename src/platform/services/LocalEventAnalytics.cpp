/*
 * Writes analytics events and the service's setup calls as telemetry lines, changing nothing else.
 */
#include "platform/services/LocalEventAnalytics.h"

#include "platform/services/Telemetry.h"

#include <variant>

void LocalEventAnalytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    // Starts as an object so that an event without parameters logs {}, not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    Telemetry::Record("event-analytics", eventName, values);
}

void LocalEventAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    Telemetry::Record("event-analytics", "check_dependencies",
                      {{"status", DependencyStatusName(dependencyStatus)}});
    // Runs on the caller's thread before this method returns, so the caller must be ready for the
    // answer beforehand. An empty callback is skipped.
    if (done) done(dependencyStatus);
}

void LocalEventAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Telemetry::Record("event-analytics", "collection_enabled", {{"enabled", enabled}});
}

void LocalEventAnalytics::DefaultInstance() {
    Telemetry::Record("event-analytics", "default_instance");
}

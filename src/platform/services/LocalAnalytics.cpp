/*
 * Turns progress, economy and custom reports into telemetry lines under one service name, and
 * answers remote-configuration queries through the RemoteConfig member. The reports keep no state
 * here, so no call depends on an earlier one.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/services/Telemetry.h"

namespace {
constexpr const char* Service = "analytics";
}

void LocalAnalytics::LevelStarted(int level) {
    Telemetry::Record(Service, "level_started", {{"level", level}});
}
void LocalAnalytics::LevelCompleted(int level) {
    Telemetry::Record(Service, "level_completed", {{"level", level}});
}
void LocalAnalytics::LevelFailed(int level) {
    Telemetry::Record(Service, "level_failed", {{"level", level}});
}

// The parameters go into a nested object, so one called "name" or "level" cannot overwrite the
// event's own fields.
void LocalAnalytics::CustomEvent(const std::string& eventName, int level,
                                 const AnalyticsParameters& parameters) {
    // Made an object explicitly: an event without parameters then logs {} instead of null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Visiting the variant stores a value under its own JSON type, so numbers stay numbers. A
    // repeated name keeps its first position and takes the last value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    Telemetry::Record(Service, "custom_event", {{"name", eventName}, {"level", level}, {"values", values}});
}

// Amount and balance are written as given; nothing checks that they agree.
void LocalAnalytics::Transaction(const std::string& currency, int level, int64_t amount, int64_t balanceAfter,
                                 const std::string& source) {
    Telemetry::Record(Service, "transaction",
                      {{"currency", currency},
                       {"level", level},
                       {"amount", amount},
                       {"balance", balanceAfter},
                       {"source", source}});
}

std::string LocalAnalytics::GetRemoteString(const std::string& key, const std::string& defaultValue) {
    return _remoteConfig.GetString(key, defaultValue);
}
int LocalAnalytics::GetRemoteInt(const std::string& key, int defaultValue) {
    return _remoteConfig.GetInt(key, defaultValue);
}
float LocalAnalytics::GetRemoteFloat(const std::string& key, float defaultValue) {
    return _remoteConfig.GetFloat(key, defaultValue);
}
bool LocalAnalytics::GetRemoteBool(const std::string& key, bool defaultValue) {
    return _remoteConfig.GetBool(key, defaultValue);
}

void LocalAnalytics::OpenPrivacyView() {
    Telemetry::Record(Service, "privacy_view_opened");
}

/*
 * Records game-analytics calls in the telemetry and plays out the tracking-permission request with
 * a preset answer. SetTrackingAnswer has to come before the request it should affect.
 */
#include "platform/services/LocalGameAnalytics.h"

#include "platform/services/Telemetry.h"

namespace {
constexpr const char* Service = "game-analytics";

const char* Name(GameAnalyticsService::TrackingAnswer answer) {
    switch (answer) {
    case GameAnalyticsService::TrackingAnswer::NotDetermined:
        return "not_determined";
    case GameAnalyticsService::TrackingAnswer::Restricted:
        return "restricted";
    case GameAnalyticsService::TrackingAnswer::Denied:
        return "denied";
    case GameAnalyticsService::TrackingAnswer::Authorized:
        return "authorized";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
} // namespace

void LocalGameAnalytics::Initialize() {
    ++_initializeCount;
    Telemetry::Record(Service, "initialize");
}

// The answer is logged before the listener is called, so anything the listener records comes after
// it. The listener is not stored, which is why cancelling has nothing to do.
void LocalGameAnalytics::RequestTrackingPermission(TrackingPermissionListener& listener) {
    Telemetry::Record(Service, "tracking_permission_request");
    Telemetry::Record(Service, "tracking_permission_answer", {{"answer", Name(_answer)}});
    switch (_answer) {
    case TrackingAnswer::NotDetermined:
        listener.OnTrackingNotDetermined();
        break;
    case TrackingAnswer::Restricted:
        listener.OnTrackingRestricted();
        break;
    case TrackingAnswer::Denied:
        listener.OnTrackingDenied();
        break;
    case TrackingAnswer::Authorized:
        listener.OnTrackingAuthorized();
        break;
    }
}

// Also puts the answer back to Authorized, so a preset one must be set again.
void LocalGameAnalytics::Reset() {
    _answer = TrackingAnswer::Authorized;
    _initializeCount = 0;
}

/*
 * Passes an app event's name to the telemetry unchanged.
 */
#include "platform/services/LocalAppEvents.h"

#include "platform/services/Telemetry.h"

void LocalAppEvents::LogAppEvent(const std::string& eventName) {
    Telemetry::Record("app-events", eventName);
}

/*
 * Remembers tracked tokens in call order, repeats included, until Reset.
 */
#include "platform/services/LocalAttribution.h"

#include "platform/services/Telemetry.h"

void LocalAttribution::TrackEvent(const std::string& token) {
    _tracked.push_back(token);
    Telemetry::Record("attribution", "track_event");
}

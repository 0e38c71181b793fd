#pragma once
// The attribution service on this machine: each tracked event is a telemetry line of service "attribution"
// without its token (tokens are configuration and stay out of logs); the tokens tracked in this process
// are kept in memory for tools and tests.
#include "platform/services/AttributionService.h"

#include <vector>

class LocalAttribution final : public AttributionService {
public:
    void TrackEvent(const std::string& token) override;
    const std::vector<std::string>& tracked() const { return _tracked; }
    void Reset() { _tracked.clear(); }

private:
    std::vector<std::string> _tracked;
};

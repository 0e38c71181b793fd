#pragma once
// The attribution service: milestone events tracked by the token the service issued for each.
#include <string>

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void TrackEvent(const std::string& token) = 0;
};

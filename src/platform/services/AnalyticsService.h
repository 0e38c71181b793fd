#pragma once
// The analytics SDK as the game sees it: level reports, custom events with a parameter record, currency
// transactions, the remote configuration's typed getters (each with the default that applies when the
// configuration has no such value) and the privacy-settings view.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One named parameter of a custom event: text, a whole number, a real number or a flag.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double, bool> value;
};
// A custom event's parameter record, in the order the caller gives.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    virtual void CustomEvent(const std::string& eventName, int level,
                             const AnalyticsParameters& parameters) = 0;
    // Amounts are whole units; callers truncate toward zero.
    virtual void Transaction(const std::string& currency, int level, int64_t amount, int64_t balanceAfter,
                             const std::string& source) = 0;

    virtual std::string GetRemoteString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int GetRemoteInt(const std::string& key, int defaultValue) = 0;
    virtual float GetRemoteFloat(const std::string& key, float defaultValue) = 0;
    virtual bool GetRemoteBool(const std::string& key, bool defaultValue) = 0;

    virtual void OpenPrivacyView() = 0;
};

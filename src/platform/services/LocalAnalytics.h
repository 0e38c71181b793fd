#pragma once
// The analytics SDK on this machine: every report goes to the telemetry file, and the remote
// configuration comes from a local JSON file (see RemoteConfig).
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteConfig.h"

class LocalAnalytics final : public AnalyticsService {
public:
    void LevelStarted(int level) override;
    void LevelCompleted(int level) override;
    void LevelFailed(int level) override;
    void CustomEvent(const std::string& eventName, int level, const AnalyticsParameters& parameters) override;
    void Transaction(const std::string& currency, int level, int64_t amount, int64_t balanceAfter,
                     const std::string& source) override;

    std::string GetRemoteString(const std::string& key, const std::string& defaultValue) override;
    int GetRemoteInt(const std::string& key, int defaultValue) override;
    float GetRemoteFloat(const std::string& key, float defaultValue) override;
    bool GetRemoteBool(const std::string& key, bool defaultValue) override;

    // There is no settings screen of an outside SDK here; opening it is recorded.
    void OpenPrivacyView() override;

    RemoteConfig& remoteConfig() { return _remoteConfig; }

private:
    RemoteConfig _remoteConfig;
};

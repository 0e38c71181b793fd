#pragma once
// The game-analytics service on this machine: calls are recorded in the telemetry file. The permission
// request has no dialog to show; it answers before it returns, with the answer set here (authorised
// unless told otherwise).
#include "platform/services/GameAnalyticsService.h"

class LocalGameAnalytics final : public GameAnalyticsService {
public:
    void Initialize() override;
    void RequestTrackingPermission(TrackingPermissionListener& listener) override;
    void CancelTrackingRequest(const TrackingPermissionListener&) override {}

    void SetTrackingAnswer(TrackingAnswer answer) { _answer = answer; }
    TrackingAnswer trackingAnswer() const { return _answer; }
    // Number of Initialize calls since the last Reset.
    int initializeCount() const { return _initializeCount; }
    void Reset();

private:
    TrackingAnswer _answer = TrackingAnswer::Authorized;
    int _initializeCount = 0;
};

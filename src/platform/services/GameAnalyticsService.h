#pragma once
// The game-analytics service: initialised once per level scene; on the iPhone platform it first asks
// the player for permission to track, and answers through a listener with one of four outcomes.

// Receives the answer to a tracking-permission request, on the main thread.
class TrackingPermissionListener {
public:
    virtual ~TrackingPermissionListener() = default;
    virtual void OnTrackingNotDetermined() = 0;
    virtual void OnTrackingRestricted() = 0;
    virtual void OnTrackingDenied() = 0;
    virtual void OnTrackingAuthorized() = 0;
};

class GameAnalyticsService {
public:
    enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
    // Asks for tracking permission; the listener hears exactly one answer unless the request is cancelled
    // first. A listener that goes away before its answer must cancel.
    virtual void RequestTrackingPermission(TrackingPermissionListener& listener) = 0;
    virtual void CancelTrackingRequest(const TrackingPermissionListener& listener) = 0;
};

#pragma once
// The level's flow: sets the frame rate and touch mode and records the running level when the scene is
// created, starts the level on the first tap that is not on a user-interface widget, and leaves the
// level by RestartLevel (after a loss) or NextLevel (after a win).
#include "core/MonoSingleton.h"
#include "platform/services/GameAnalyticsService.h"

#include <optional>
#include <string_view>
#include <vector>

class GameManager : public MonoSingleton<GameManager>, public TrackingPermissionListener {
public:
    // Asks for an interstitial (without waiting for it), reports the failed level and reloads the running
    // level scene. Nothing is saved here: the reloaded scene's GameManager saves, so money stays.
    void RestartLevel();
    // Reports the completed level, picks the next level scene from the level order, requests its load
    // and saves the progress (before the load happens at the end of the frame).
    void NextLevel();
    // What NextLevel reports of the level just completed, before the level number advances (the
    // milestone report sets it while it lives; nothing when empty).
    static void SetCompletedLevelReport(void (*report)()) { _completedLevelReport = report; }

    // The game-analytics service's answers to the tracking-permission request: each initialises it.
    void OnTrackingNotDetermined() override;
    void OnTrackingRestricted() override;
    void OnTrackingDenied() override;
    void OnTrackingAuthorized() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr const char* _levelOrderKey = "Level_Order";
    static constexpr const char* _defaultLevelOrder = "1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19-20-21";
    static constexpr int _firstLevelBuildIndex = 2;
    static constexpr int _targetFrameRate = 60;

    struct Pick {
        int entry;        // level number; its scene is build index entry + 1
        int levelCounter; // the record's LevelCounter after the pick
    };
    // The entry NextLevel takes from order, or nothing when the position is outside the order or the
    // entry names no level scene (the reason goes to *why).
    static std::optional<Pick> PickNext(const std::vector<int>& order, bool atLastScene, int levelCounter,
                                        int levelLoopStartIndex, std::string* why);
    static bool IsLevelEntry(int entry);

    bool _isGameStarted = false;
    static inline void (*_completedLevelReport)() = nullptr;
};

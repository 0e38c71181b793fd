#pragma once
// The game's analytics reports of offers, and the one-time store-review prompt. The two reports are
// static (the ad manager and the offers call them from anywhere): one custom event per rewarded-ad tap
// and outcome, and one per offer pop-up shown or declined, both to the analytics SDK with the record's
// level number. The component lives in every level scene; when it first runs on the level the remote
// "Rate_Us_Display_Level" names, it starts the review prompt, once per install.
#include "core/MonoSingleton.h"
#include "platform/services/AdsService.h"
#include "platform/services/ReviewService.h"

#include <optional>
#include <string>
#include <string_view>

class EventLogManager : public MonoSingleton<EventLogManager> {
public:
    // What a rewarded ad is watched for; its name is sent as text.
    // (declared with the ad facade, so that the offers below this folder can pass it)
    using RewardedTypes = AdDisplay::RewardedTypes;
    static std::string_view RewardedTypeName(RewardedTypes type);

    // "rw_tapped" when the ad is started (completed false); once it ended, "rw_successful" when it
    // granted its reward, "rw_failed" when not. Parameters: "eventName" = logId, "type".
    static void LogRewardedAdEvent(const std::string& logId, bool completed, bool granted,
                                   RewardedTypes rewardedType);
    // "popup_shown event" when an offer opens (isClaimed true), "popup_no_thanks" when it is declined.
    // Parameter: "eventname" = logId.
    static void LogPopUpEvent(const std::string& logId, bool isClaimed);

    // Starts the review prompt unless it was started before; marks it started at once (saved with the
    // record's next save), whatever the prompt's outcome.
    void RateUs();
    // The prompt is between its request and the end of its flow.
    bool reviewRunning() const { return _reviewManager != nullptr; }

protected:
    void Start() override;

private:
    void RequestReview();

    ReviewService* _reviewManager = nullptr;
    std::optional<ReviewInfo> _playReviewInfo;
};

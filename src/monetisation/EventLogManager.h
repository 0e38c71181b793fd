#pragma once
// The game's analytics reports of offers: one custom event per rewarded-ad tap and outcome, and one per
// offer pop-up shown or declined. Both go to the analytics SDK with the record's level number.
#include "platform/services/AdsService.h"

#include <string>
#include <string_view>

class EventLogManager {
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
};

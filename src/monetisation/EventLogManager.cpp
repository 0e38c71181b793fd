#include "monetisation/EventLogManager.h"

#include "core/PersistData.h"
#include "platform/services/Services.h"
#include "skills/OfferEvents.h"

std::string_view EventLogManager::RewardedTypeName(RewardedTypes type) {
    switch (type) {
    case RewardedTypes::Upgrade:
        return "Upgrade";
    case RewardedTypes::Offer:
        return "Offer";
    case RewardedTypes::Popup:
        return "Popup";
    }
    return "Upgrade";
}

void EventLogManager::LogRewardedAdEvent(const std::string& logId, bool completed, bool granted,
                                         RewardedTypes rewardedType) {
    const char* name = !completed ? "rw_tapped" : granted ? "rw_successful" : "rw_failed";
    Services::Analytics().CustomEvent(
        name, PersistData::Instance().CurrentLevel,
        {{"eventName", logId}, {"type", std::string(RewardedTypeName(rewardedType))}});
}

void EventLogManager::LogPopUpEvent(const std::string& logId, bool isClaimed) {
    OfferEvents::LogPopUp(logId, isClaimed);
}

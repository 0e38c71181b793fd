/*
 * Sends the rewarded-ad reports, passes pop-up reports on to OfferEvents and runs the store-review
 * prompt. The prompt goes from Start through RateUs to RequestReview, whose nested callbacks first
 * receive the review info and then launch the flow with it. A refused request and a finished flow
 * both clear _reviewManager.
 */
#include "monetisation/EventLogManager.h"

#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "platform/Object.h"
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
    // completed is tested first, so granted counts only once the ad has ended: completed false
    // with granted true still gives "rw_tapped".
    const char* name = !completed ? "rw_tapped" : granted ? "rw_successful" : "rw_failed";
    Services::Analytics().CustomEvent(
        name, PersistData::Instance().CurrentLevel,
        {{"eventName", logId}, {"type", std::string(RewardedTypeName(rewardedType))}});
}

void EventLogManager::LogPopUpEvent(const std::string& logId, bool isClaimed) {
    OfferEvents::LogPopUp(logId, isClaimed);
}

void EventLogManager::Start() {
    if (PersistData::Instance().CurrentLevel == RemoteController::Values().RateUsDisplayLevel) RateUs();
}

void EventLogManager::RateUs() {
    PersistData& data = PersistData::Instance();
    if (data.StoreReviewDone) return;
    _reviewManager = &Services::Review();
    // Set before the request goes out, so a second call while the prompt is running returns at the
    // check above.
    data.StoreReviewDone = true;
    RequestReview();
}

void EventLogManager::RequestReview() {
    // The service answers in later frames; a manager gone with its scene by then ends the prompt.
    Ref<EventLogManager> self = this;
    _reviewManager->RequestReviewFlow([self](bool ok, ReviewInfo info) {
        EventLogManager* manager = self.Get();
        if (!manager) return;
        if (!ok) {
            manager->_reviewManager = nullptr;
            return;
        }
        manager->_playReviewInfo = info;
        // The inner callback resolves self again, because the manager found above may be gone by
        // the time the flow ends.
        manager->_reviewManager->LaunchReviewFlow(info, [self] {
            if (EventLogManager* m = self.Get()) {
                m->_playReviewInfo.reset();
                m->_reviewManager = nullptr;
            }
        });
    });
}

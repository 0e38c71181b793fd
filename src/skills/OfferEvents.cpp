/*
 * Picks one of two event names by the flag and reads the level at the moment of the call.
 */
#include "skills/OfferEvents.h"

#include "core/PersistData.h"
#include "platform/services/Services.h"

namespace OfferEvents {

void LogPopUp(const std::string& logId, bool isClaimed) {
    Services::Analytics().CustomEvent(isClaimed ? "popup_shown event" : "popup_no_thanks",
                                      PersistData::Instance().CurrentLevel, {{"eventname", logId}});
}

} // namespace OfferEvents

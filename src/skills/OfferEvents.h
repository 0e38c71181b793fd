#pragma once
// The analytics report of an offer pop-up or panel: "popup_shown event" when it opens (isClaimed true),
// "popup_no_thanks" when the player declines it, with {"eventname": logId} and the record's level.
#include <string>

namespace OfferEvents {
void LogPopUp(const std::string& logId, bool isClaimed);
}

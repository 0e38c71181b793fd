#pragma once
// What the purchase panels share: an offer button that switches to "FREE" with the ad icon when money
// runs short, and the money transaction report of a paid offer.
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>

class Button;
class Image;
class Sprite;
class Text;

namespace OfferButton {
// When money < cost: every listener of the button goes, its icon becomes adIcon, its label "FREE", and
// a click calls claimFree. An offer money can pay is left as it is. Returns whether it switched.
bool SwitchToFreeIfUnaffordable(float cost, Button* button, Image* icon, Text* label,
                                const std::shared_ptr<const Sprite>& adIcon, std::function<void()> claimFree);
// Takes cost from the player's money and reports the transaction ("money", the level, the cost and the
// balance after, both truncated toward zero, and the source name).
void PayWithMoney(float cost, const std::string& source);
} // namespace OfferButton

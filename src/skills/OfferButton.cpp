/*
 * Decides whether an offer can be paid and carries out the payment, both against the money in the
 * player's record.
 */
#include "skills/OfferButton.h"

#include "core/PersistData.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>

namespace OfferButton {

bool SwitchToFreeIfUnaffordable(float cost, Button* button, Image* icon, Text* label,
                                const std::shared_ptr<const Sprite>& adIcon,
                                std::function<void()> claimFree) {
    // Exact money still pays: 200 against a cost of 200 keeps the paid offer.
    if (PersistData::Instance().Money >= cost) return false;
    if (button) {
        // Without this the paid listener would also run on a free click.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(std::move(claimFree));
    }
    if (icon) icon->SetSprite(adIcon);
    if (label) label->SetText("FREE");
    return true;
}

void PayWithMoney(float cost, const std::string& source) {
    PersistData& data = PersistData::Instance();
    // Subtracted first so the report carries the new balance: 10 minus 2.5 reports cost 2, balance
    // 7.
    data.Money -= cost;
    Services::Analytics().Transaction("money", data.CurrentLevel, static_cast<int64_t>(cost),
                                      static_cast<int64_t>(data.Money), source);
}

} // namespace OfferButton

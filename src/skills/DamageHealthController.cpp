/*
 * Sells two upgrades through one claim routine that the skill type steers. A paid claim takes the
 * money, raises and stores the price, then tests both offers again, since the purchase can leave
 * either beyond the remaining money. A rewarded claim changes no price and grants only from the
 * ad's callback. Both paths end in Grant, which leads to OnUseSkill; a rewarded one then also
 * closes the panel. CheckMoney relies on the prices that Awake copied.
 */
#include "skills/DamageHealthController.h"

#include "core/Brevlon.h"
#include "core/EconomyManager.h"
#include "core/EventManager.h"
#include "core/RemoteController.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/AdsService.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skills/OfferButton.h"
#include "skills/OfferEvents.h"
#include "skills/SkillCanvasManager.h"

using Types = SkillSettings::SkillTypes;

namespace {
constexpr const char* PanelKey = "rw_endGameUpgrades";
constexpr float WheelDelay = 0.5f;

// The strings that differ between the offers: the PlayerPrefs key of the grown price, the source
// in the transaction report and the log id given to the ad.
struct Offer {
    const char* priceKey;
    const char* source;
    const char* rewardedLogId;
};
constexpr Offer Power{"Power_Start_Cost", "PlayerDamageUpgrade", "rw_playerDamageUpgrade"};
constexpr Offer Health{"Health_Start_Cost", "RopeHealthUpgrade", "rw_obstacleHealthUpgrade"};
} // namespace

void DamageHealthController::Awake() {
    if (EconomyManager* economy = EconomyManager::Instance()) {
        _powerMoneyCost = economy->PowerCost;
        _obstacleHealthCost = economy->HealthCost;
    }
    _skillCanvasManager = GetComponentInParent<SkillCanvasManager>();
    // The listeners test this Ref before use, so a click after the controller is gone does
    // nothing.
    Ref<DamageHealthController> self = this;
    if (Button* b = _powerMoneyButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->ClaimSkill(false, Types::EndGameDamage);
        });
    if (Button* b = _obstacleHealthButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->ClaimSkill(false, Types::EndGameReduceObstacleHealth);
        });
    if (Text* t = _powerCostText.Get())
        t->SetText(Brevlon::AbbrevationUtility::AbbreviateNumber(_powerMoneyCost));
    if (Text* t = _obstacleHealthCostText.Get())
        t->SetText(Brevlon::AbbrevationUtility::AbbreviateNumber(_obstacleHealthCost));
    OfferEvents::LogPopUp(PanelKey, true);
}

void DamageHealthController::OnEnable() {
    CheckMoney();
}

// Works one way: an offer already switched to free is not switched back here, even if money later
// suffices.
void DamageHealthController::CheckMoney() {
    Ref<DamageHealthController> self = this;
    OfferButton::SwitchToFreeIfUnaffordable(_powerMoneyCost, _powerMoneyButton.Get(), _powerMoneyIcon.Get(),
                                            _powerCostText.Get(), _adIcon, [self] {
                                                if (self) self->ClaimSkill(true, Types::EndGameDamage);
                                            });
    OfferButton::SwitchToFreeIfUnaffordable(
        _obstacleHealthCost, _obstacleHealthButton.Get(), _obstacleHealthMoneyIcon.Get(),
        _obstacleHealthCostText.Get(), _adIcon, [self] {
            if (self) self->ClaimSkill(true, Types::EndGameReduceObstacleHealth);
        });
}

void DamageHealthController::ClaimSkill(bool isRewarded, Types skillType) {
    Haptics::Play(Haptics::Kind::MediumImpact);
    const bool power = skillType == Types::EndGameDamage;
    // Other types stop here, before money or ads are touched, so below this line "not power" means
    // health.
    if (!power && skillType != Types::EndGameReduceObstacleHealth) return;
    const Offer& offer = power ? Power : Health;

    if (isRewarded) {
        AdDisplay* ads = AdDisplay::Current();
        if (!ads) return;
        Ref<DamageHealthController> self = this;
        ads->DisplayRewardedAd(
            offer.rewardedLogId,
            [self, skillType](bool earned) {
                // An unearned reward changes nothing: the panel stays open and the offer can be
                // clicked again.
                if (earned && self) self->Grant(skillType, true);
            },
            AdDisplay::RewardedTypes::Upgrade);
        return;
    }

    // A reference, so the growth below changes the price the next click pays: 200 with a
    // multiplier of 1.5 charges 200 now and 300 next time.
    float& cost = power ? _powerMoneyCost : _obstacleHealthCost;
    const RemoteTuning& remote = RemoteController::Values();
    OfferButton::PayWithMoney(cost, offer.source);
    cost *= power ? remote.PowerCostMultiplier : remote.HealthCostMultiplier;
    if (Text* label = (power ? _powerCostText : _obstacleHealthCostText).Get())
        label->SetText(Brevlon::AbbrevationUtility::AbbreviateNumber(cost));
    PlayerPrefs::SetFloat(offer.priceKey, cost);
    // Must follow the label update. With 450 money, paying 200 leaves 250, less than the new 300,
    // so this replaces the price just written with "FREE"; in the other order the price would
    // cover it.
    CheckMoney();
    EventManager::OnIncomeChange.Invoke();
    Grant(skillType, false);
}

void DamageHealthController::Grant(Types type, bool isRewarded) {
    if (type == Types::EndGameDamage)
        UsePowerSkill(isRewarded);
    else
        UseHealthSkill(isRewarded);
}

void DamageHealthController::UsePowerSkill(bool isRewarded) {
    // Without a canvas or a matching record no event is raised, but a rewarded claim still closes
    // the panel.
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get())
        if (auto record = canvas->FindSkill(Types::EndGameDamage)) EventManager::OnUseSkill.Invoke(*record);
    if (isRewarded) CloseUpgrades();
}

void DamageHealthController::UseHealthSkill(bool isRewarded) {
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get())
        if (auto record = canvas->FindSkill(Types::EndGameReduceObstacleHealth))
            EventManager::OnUseSkill.Invoke(*record);
    if (isRewarded) CloseUpgrades();
}

void DamageHealthController::CloseUpgrades() {
    EventManager::OnOpenSpinWheel.Invoke(WheelDelay);
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get()) canvas->CloseSkillUI();
    gameObject()->SetActive(false);
}

void DamageHealthController::OnNoThanksUse() {
    // Logged here and not in CloseUpgrades, because rewarded claims close through that method too
    // and are not declines.
    OfferEvents::LogPopUp(PanelKey, false);
    CloseUpgrades();
}

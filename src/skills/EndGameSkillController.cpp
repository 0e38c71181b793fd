/*
 * Offers two skills for money or a rewarded ad; either way the claim ends in a Use method that
 * raises OnUseSkill and then sets the shared SkillManager::ActiveSkill. Awake copies the prices
 * and wires the paid clicks. OnEnable compares those copies with the player's money and turns
 * offers that cost too much into ad claims, so it depends on Awake's values. A paid claim stores a
 * grown price but leaves the panel's own copy alone.
 */
#include "skills/EndGameSkillController.h"

#include "core/EconomyManager.h"
#include "core/EventManager.h"
#include "core/RemoteController.h"
#include "platform/GameObject.h"
#include "platform/services/AdsService.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skills/NumberText.h"
#include "skills/OfferButton.h"
#include "skills/OfferEvents.h"
#include "skills/SkillCanvasManager.h"
#include "skills/SkillManager.h"

using Types = SkillSettings::SkillTypes;

namespace {
constexpr const char* PanelKey = "rw_highscoreBoosters";
}

void EndGameSkillController::Awake() {
    // Without an economy manager both prices stay 0, and the labels show that.
    if (EconomyManager* economy = EconomyManager::Instance()) {
        _giantWidthCost = economy->GiantWidthCost;
        _destoreyerCost = economy->DestoreyerCost;
    }
    _skillCanvasManager = GetComponentInParent<SkillCanvasManager>();
    Ref<EndGameSkillController> self = this;
    if (Button* b = _giantWidthButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->ClaimSkill(false, Types::EndGameKnifePenTip);
        });
    if (Button* b = _destroyerButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->ClaimSkill(false, Types::EndGameJump);
        });
    if (Text* t = _giantWidthCostText.Get()) t->SetText(ShortestNumber(_giantWidthCost));
    if (Text* t = _destroyerCostText.Get()) t->SetText(ShortestNumber(_destoreyerCost));
    OfferEvents::LogPopUp(PanelKey, true);
}

// Affordability is tested on enabling only; a purchase does not test the other offer again.
void EndGameSkillController::OnEnable() {
    Ref<EndGameSkillController> self = this;
    OfferButton::SwitchToFreeIfUnaffordable(_giantWidthCost, _giantWidthButton.Get(),
                                            _giantWidthMoneyIcon.Get(), _giantWidthCostText.Get(), _adIcon,
                                            [self] {
                                                if (self) self->ClaimSkill(true, Types::EndGameKnifePenTip);
                                            });
    OfferButton::SwitchToFreeIfUnaffordable(_destoreyerCost, _destroyerButton.Get(),
                                            _destroyerMoneyIcon.Get(), _destroyerCostText.Get(), _adIcon,
                                            [self] {
                                                if (self) self->ClaimSkill(true, Types::EndGameJump);
                                            });
}

void EndGameSkillController::ClaimSkill(bool isRewarded, Types skillType) {
    const bool knife = skillType == Types::EndGameKnifePenTip;
    // Only these two types pass, so below this line "not knife" means the jump.
    if (!knife && skillType != Types::EndGameJump) return;

    if (isRewarded) {
        AdDisplay* ads = AdDisplay::Current();
        // With no ad display nothing is granted and the offer stays as it was.
        if (!ads) return;
        Ref<EndGameSkillController> self = this;
        ads->DisplayRewardedAd(
            knife ? "rw_knifePenTip" : "rw_jump",
            [self, knife](bool earned) {
                // The ad can end after the panel is gone, so the Ref is tested along with the
                // reward.
                if (!earned || !self) return;
                if (knife)
                    self->UseGiantSkill();
                else
                    self->UseDestroyerSkill();
            },
            AdDisplay::RewardedTypes::Offer);
        return;
    }

    const RemoteTuning& remote = RemoteController::Values();
    // A copy, so the field keeps its value: at 1000 with a multiplier of 2 the player pays 1000,
    // 2000 is stored, and the panel's price still reads 1000.
    const float cost = knife ? _giantWidthCost : _destoreyerCost;
    OfferButton::PayWithMoney(cost, knife ? "KnifePenTipSkill" : "JumpSkill");
    // The next level's price; this panel keeps showing the one just paid.
    PlayerPrefs::SetFloat(knife ? "GiantWidth_Start_Cost" : "Destroyer_Start_Cost",
                          cost * (knife ? remote.GiantWidthCostMultiplier : remote.DestroyerCostMultiplier));
    // Comes after the payment so that listeners reading the money find it already reduced.
    EventManager::OnIncomeChange.Invoke();
    if (knife)
        UseGiantSkill();
    else
        UseDestroyerSkill();
}

void EndGameSkillController::UseGiantSkill() {
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get())
        if (auto record = canvas->FindSkill(Types::EndGameKnifePenTip))
            EventManager::OnUseSkill.Invoke(*record);
    // Set after the event, so OnUseSkill listeners run before the switch. It is also set when no
    // canvas or record was found and no event went out.
    SkillManager::ActiveSkill = SkillManager::ActiveSkills::OnEndGameKnifeSkill;
}

void EndGameSkillController::UseDestroyerSkill() {
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get())
        if (auto record = canvas->FindSkill(Types::EndGameJump)) EventManager::OnUseSkill.Invoke(*record);
    // ActiveSkill holds a single value, so whichever skill is granted last replaces the one before
    // it.
    SkillManager::ActiveSkill = SkillManager::ActiveSkills::OnEndGameJumpSkill;
}

// Declining takes no money, stores no price and leaves ActiveSkill as it was.
void EndGameSkillController::OnNoThanksUse() {
    OfferEvents::LogPopUp(PanelKey, false);
    if (SkillCanvasManager* canvas = _skillCanvasManager.Get()) canvas->CloseSkillUI();
    gameObject()->SetActive(false);
}

/*
 * Fills the offer pop-up from one skill record and carries the player's answer back to the game.
 * TakeSkill has to run first, because it keeps the record that both button handlers read. A claim
 * goes through a rewarded ad and, once earned, raises OnUseSkill with that record; listeners then
 * apply the effect and close the panel. A refusal raises the follow-up events of the declined
 * skill, logs the answer and closes the panel itself.
 */
#include "skills/PopupManager.h"

#include "core/EventManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/resources/Resources.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "skills/NumberText.h"
#include "skills/OfferEvents.h"
#include "skills/SkillCanvasManager.h"
#include "skills/SkillSettings.h"

#include <string>

using Types = SkillSettings::SkillTypes;

namespace {
constexpr const char* GiftSkinFolder = "GiftSkinUIs";

bool RunnerIsIdle() {
    return PlayerController::PlayerState == PlayerController::PlayerStates::Idle;
}

std::string LevelStep(float from, float to) {
    return "Level " + ShortestNumber(from) + " >> " + ShortestNumber(to);
}
} // namespace

void PopupManager::TakeSkill(const std::shared_ptr<SkillSettings>& skillSettings) {
    _currentSkillSettings = skillSettings;
    const SkillSettings& s = *skillSettings;
    std::shared_ptr<const Sprite> icon = s.SkillImage();
    std::string description = s.SkillDescription();
    const PersistData& data = PersistData::Instance();
    const float startStack = static_cast<float>(data.StartStackCountLevel);
    const float income = static_cast<float>(data.IncomeLevel);

    switch (s.SkillType) {
    case Types::NewPen: {
        const auto sprites = Resources::LoadAll<Sprite>(GiftSkinFolder);
        // An index outside the loaded sprites leaves the record's own image as the icon.
        if (data.GiftSkinIndex >= 0 && data.GiftSkinIndex < static_cast<int>(sprites.size()))
            icon = sprites[static_cast<size_t>(data.GiftSkinIndex)];
        else
            Debug::LogWarning("new-pen offer: no gift skin icon at index " +
                              std::to_string(data.GiftSkinIndex));
        break;
    }
    // These cases replace only the local copy of the description; the shared record keeps its
    // text. A stored level of 4 gives LevelStep(4, 8) in the doubling cases.
    case Types::PermanentlyIncrementStack:
        description = LevelStep(
            startStack, startStack + static_cast<float>(RemoteController::Values().OfferIncrementStackCount));
        break;
    case Types::Permanently2XStack:
        description = LevelStep(startStack, startStack * 2.0f);
        break;
    case Types::PermanentlyDoubleIncome:
        description = LevelStep(income, income * 2.0f);
        break;
    default:
        break;
    }
    if (Text* title = _skillName.Get()) title->SetText(s.SkillName());
    if (Text* text = _description.Get()) text->SetText(description);
    if (Image* image = _skillIcon.Get()) image->SetSprite(icon);
}

void PopupManager::OnClaimUse() {
    // The callback keeps its own hold on this record, so the skill granted is the one the ad was
    // started for, even if TakeSkill replaces the member meanwhile.
    std::shared_ptr<SkillSettings> record = _currentSkillSettings;
    AdDisplay* ads = AdDisplay::Current();
    if (!record || !ads) return;
    Ref<PopupManager> self = this;
    ads->DisplayRewardedAd(
        record->SkillEventKeyName(),
        [self, record](bool earned) {
            if (!earned || !self) return;
            EventManager::OnUseSkill.Invoke(*record);
            Haptics::Play(Haptics::Kind::MediumImpact);
            // Checked after OnUseSkill, because a listener can change the player state: the
            // continue skill moves it to OnFinishWall.
            if (RunnerIsIdle()) EventManager::OnPopUpStatusChange.Invoke(true);
        },
        AdDisplay::RewardedTypes::Offer);
}

void PopupManager::OnNoThanksUse() {
    std::shared_ptr<SkillSettings> record = _currentSkillSettings;
    if (RunnerIsIdle()) EventManager::OnPopUpStatusChange.Invoke(true);
    // Declining the continue offer settles the level as won.
    if (record && record->SkillType == Types::EndGameContinueBonusStack) EventManager::OnGameWin.Invoke();
    // SkillManager raises the same event when the pen is claimed, so the gift flow goes on either
    // way.
    if (record && record->SkillType == Types::NewPen) EventManager::OnGiftFillCompleted.Invoke();
    if (record) OfferEvents::LogPopUp(record->SkillEventKeyName(), false);
    if (SkillCanvasManager* canvas = GetComponentInParent<SkillCanvasManager>()) canvas->CloseSkillUI();
    gameObject()->SetActive(false);
}

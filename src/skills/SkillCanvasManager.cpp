/*
 * Turns bus events and the level-start check into modal offer panels. Pop-up offers share one
 * path: FindSkill picks the record from AllSkills, then OpenPopUp shows the group, hands the
 * record to PopupManager and stops time. The way back is CloseSkillUI, reached through OnUseSkill
 * after a claim or by a direct call from the no-thanks button. The time scale is global state, so
 * a path that opens a panel relies on a later one to set it back to 1.
 */
#include "skills/SkillCanvasManager.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/resources/Resources.h"
#include "skills/LevelFrequency.h"
#include "skills/OfferEvents.h"
#include "skills/PopupManager.h"

#include <string>

using Types = SkillSettings::SkillTypes;

namespace {
constexpr const char* SkillsFolder = "Skills";
constexpr float UpgradeDelay = 0.1f;

// A group that is unset or already destroyed is skipped.
void Show(const Ref<GameObject>& group, bool visible) {
    if (GameObject* g = group.Get()) g->SetActive(visible);
}
} // namespace

constinit const EventBinding<SkillCanvasManager> SkillCanvasManager::_busBindings[] = {
    BindEvent<EventManager::OnOpenSkillUi, &SkillCanvasManager::OpenSkillUI>(),
    BindEvent<EventManager::OnUseSkill, static_cast<void (SkillCanvasManager::*)(const SkillSettings&)>(
                                            &SkillCanvasManager::CloseSkillUI)>(),
    BindEvent<EventManager::OnContinueOffer, &SkillCanvasManager::ContinueOffer>(),
    BindEvent<EventManager::OnOpenUpgradeUi, &SkillCanvasManager::OpenUpgradeUI>(),
    BindEvent<EventManager::OnGiftCompleted, &SkillCanvasManager::GiftSkinClaim>(),
};

void SkillCanvasManager::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void SkillCanvasManager::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

// The order of the tests is the precedence: on a level where both the stack and the income offer
// are due, only the stack offer is returned.
std::optional<Types> SkillCanvasManager::LevelStartOffer(int level) {
    const RemoteTuning& r = RemoteController::Values();
    if (LevelFrequency::IsDue(level, r.tenStackCountOfferStartLevel, r.tenStackCountOfferFrequency))
        return Types::PermanentlyIncrementStack;
    if (LevelFrequency::IsDue(level, r.x2MoneyOfferStartLevel, r.x2MoneyOfferFrequency))
        return Types::PermanentlyDoubleIncome;
    if (LevelFrequency::IsDue(level, r.x2StackCountOfferStartLevel, r.x2StackCountOfferFrequency))
        return Types::Permanently2XStack;
    return std::nullopt;
}

void SkillCanvasManager::Start() {
    // The catalogue has to be loaded before the offer below is looked up in it.
    AllSkills = Resources::LoadAll<SkillSettings>(SkillsFolder);
    if (std::optional<Types> offer = LevelStartOffer(PersistData::Instance().CurrentLevel))
        if (std::shared_ptr<SkillSettings> record = FindSkill(*offer)) OpenPopUp(record);
}

std::shared_ptr<SkillSettings> SkillCanvasManager::FindSkill(Types type) const {
    for (const auto& record : AllSkills)
        if (record && record->SkillType == type) return record;
    Debug::LogError("skill canvas: the catalogue has no record of type " +
                    std::to_string(static_cast<int>(type)));
    // Callers take nullptr as "no offer": nothing opens and time keeps running.
    return nullptr;
}

void SkillCanvasManager::CloseSkillUI(const SkillSettings&) {
    CloseSkillUI();
}

void SkillCanvasManager::CloseSkillUI() {
    Time::SetTimeScale(1.0f);
    Show(_gameStartSkillParent, false);
    Show(_endGameEnterSkillParent, false);
}

void SkillCanvasManager::OpenSkillUI() {
    Show(_endGameEnterSkillParent, true);
    Time::SetTimeScale(0.0f);
}

void SkillCanvasManager::OpenUpgradeUI() {
    // The pause belongs inside the delayed action; stopping game time before the wait would keep
    // the wait from ending.
    StartRoutine(Brevlon::WaitAndAction(UpgradeDelay, [this] {
        Show(_endGameFinishUpgradeParent, true);
        Time::SetTimeScale(0.0f);
    }));
}

void SkillCanvasManager::ContinueOffer() {
    std::shared_ptr<SkillSettings> record = FindSkill(Types::EndGameContinueBonusStack);
    if (!record) return;
    // The title is rebuilt from the remote value on each offer, before TakeSkill reads it. A count
    // of 10 gives "Continue +10 Stack".
    record->SetSkillName("Continue +" + std::to_string(RemoteController::Values().EndGameContinueStackCount) +
                         " Stack");
    OpenPopUp(record);
}

void SkillCanvasManager::GiftSkinClaim() {
    if (std::shared_ptr<SkillSettings> record = FindSkill(Types::NewPen)) OpenPopUp(record);
}

// The record must not be null, as it is dereferenced without a check.
void SkillCanvasManager::OpenPopUp(const std::shared_ptr<SkillSettings>& skillSettings) {
    EventManager::OnPopUpStatusChange.Invoke(false);
    OfferEvents::LogPopUp(skillSettings->SkillEventKeyName(), true);
    if (skillSettings->SkillType == Types::PermanentlyIncrementStack)
        skillSettings->SetSkillName(
            "+" + std::to_string(RemoteController::Values().OfferIncrementStackCount) + " More Level");
    Show(_gameStartSkillParent, true);
    // The argument true includes inactive children in the search.
    if (PopupManager* popup = gameObject()->GetComponentInChildren<PopupManager>(true))
        popup->TakeSkill(skillSettings);
    Time::SetTimeScale(0.0f);
}

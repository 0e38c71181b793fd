/*
 * Applies the effect of a granted skill when OnUseSkill arrives. UseSkill switches on the record's
 * type and changes the saved player data, the running level or the SkillState flags that
 * ActiveSkill and ShouldGameFinish refer to. Permanent upgrades also raise OnIncrementalUpgrade
 * once the new values are in place. The stack controller is looked up once in Awake, and the
 * player is reached through it.
 */
#include "skills/SkillManager.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "skills/SkillSettings.h"

#include <string>

using Types = SkillSettings::SkillTypes;

void SkillManager::Awake() {
    _playerStackController = FindObjectOfType<PlayerStackController>();
    ActiveSkill = ActiveSkills::NoSkill;
    ShouldGameFinish = false;
}

constinit const EventBinding<SkillManager> SkillManager::_busBindings[] = {
    BindEvent<EventManager::OnUseSkill, &SkillManager::UseSkill>(),
};

void SkillManager::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void SkillManager::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void SkillManager::Update() {
    // The D key puts the jump skill in force directly, without touching the time scale.
    if (Input::GetKeyDown(KeyCode::D)) ActiveSkill = ActiveSkills::OnEndGameJumpSkill;
}

void SkillManager::AddPermanentStack(int n) {
    if (LevelManager* level = LevelManager::Instance()) level->SpawnCollectable(n);
    PersistData& data = PersistData::Instance();
    // The count and its level grow by the same n, and both change before the event so that
    // listeners read the new totals.
    data.StartStackCount += static_cast<float>(n);
    data.StartStackCountLevel += n;
    EventManager::OnIncrementalUpgrade.Invoke();
}

void SkillManager::UseSkill(const SkillSettings& skillSettings) {
    const RemoteTuning& remote = RemoteController::Values();
    PlayerStackController* stack = _playerStackController.Get();
    // The player is null when there is no stack controller; the cases below handle that.
    PlayerController* player = stack ? stack->GetComponent<PlayerController>() : nullptr;
    PersistData& data = PersistData::Instance();

    switch (skillSettings.SkillType) {
    case Types::PermanentlyIncrementStack:
        AddPermanentStack(remote.OfferIncrementStackCount);
        break;
    case Types::Permanently2XStack:
        // A PlayerLevel of 5 adds 5 pieces. Without a player n is 0, which leaves both stored
        // counts alone but still raises the upgrade event.
        AddPermanentStack(player ? player->PlayerLevel : 0);
        break;
    case Types::PermanentlyDoubleIncome:
        // An Income of 1.5 at level 4 becomes 3.0 at level 8.
        data.Income *= 2.0f;
        data.IncomeLevel *= 2;
        EventManager::OnIncrementalUpgrade.Invoke();
        break;
    case Types::EndGameContinueBonusStack:
        ShouldGameFinish = true;
        if (LevelManager* level = LevelManager::Instance())
            level->SpawnCollectable(remote.EndGameContinueStackCount);
        if (player) player->StopNStartMoveAfterDelay(1.7f);
        // The state change is static, so it happens even when no player was found.
        PlayerController::ChangeState(PlayerController::PlayerStates::OnFinishWall);
        break;
    case Types::EndGameReduceObstacleHealth:
        data.EndGameObstacleHealthReduceAmount += 1;
        break;
    case Types::EndGameDamage:
        data.EndGameDestroyPower += 1;
        break;
    case Types::EndGameKnifePenTip:
        if (player) player->UseKnifeSkill();
        Time::SetTimeScale(1.0f);
        break;
    case Types::EndGameJump:
        Time::SetTimeScale(1.0f);
        ActiveSkill = ActiveSkills::OnEndGameJumpSkill;
        break;
    case Types::NewPen: {
        int k = data.GiftSkinIndex;
        data.CurrentGiftSkinIndex = k;
        // For index 3 the key is "GiftSkin3Equip". It is written before the event, while
        // IsSkinEquipt is set after it; Save comes last so that it includes the flag.
        PlayerPrefs::SetInt("GiftSkin" + std::to_string(k) + "Equip", 1);
        EventManager::OnGiftFillCompleted.Invoke();
        data.IsSkinEquipt = true;
        data.Save();
        break;
    }
    }
}

#pragma once
// Puts every piece of process-wide game state back as a fresh launch has it: the runtime, the bus, the
// preferences database, the progress record, the services and the runner's statics.
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "skills/SkillManager.h"

inline void ResetGameProcess() {
    Engine::Reset();
    EventManager::ClearAll();
    PlayerPrefs::Close();
    PersistData::ResetInstance();
    Services::Reset();
    Application::ResetQuit();
    Time::SetTimeScale(1.0f);
    ProcessReset::ResetAll();
    PlayerMovementController::ParavaneSide = PlayerMovementController::ParavaneSides::None;
    SkillManager::ActiveSkill = SkillManager::ActiveSkills::NoSkill;
}

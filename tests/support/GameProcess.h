#pragma once
// Puts every piece of process-wide game state back as a fresh launch has it, through the reset hooks
// each static registers beside its definition (platform/ProcessReset.h): the runtime and its scenes,
// the bus, the preferences database, the progress record, the services, and the plain statics (time
// scale, screen, platform, random state, the runner's and the skills' statics ...). The data directory
// is the fixture's choice and stays.
#include "platform/ProcessReset.h"
// What fixtures that reset the process usually touch next (kept for the tests that include only this).
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "skills/SkillManager.h"

inline void ResetGameProcess() {
    ProcessReset::ResetAll();
}

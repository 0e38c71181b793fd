#pragma once
// The game's event bus: one public static event per thing that happens in a level. A component hears
// the bus while it is enabled. It states its bindings once, as a constant list, and both OnEnable and
// OnDisable walk that same list:
//
//   // PlayerController.h, in the class:
//   static const EventBinding<PlayerController> _busBindings[];
//
//   // PlayerController.cpp:
//   constinit const EventBinding<PlayerController> PlayerController::_busBindings[] = {
//       BindEvent<EventManager::OnGameStart, &PlayerController::StartGame>(),
//       BindEvent<EventManager::OnGameWin, &PlayerController::WinGame>(),
//   };
//   void PlayerController::OnEnable() { SubscribeAll(this, _busBindings); } // after the list: it needs its
//   length void PlayerController::OnDisable() { UnsubscribeAll(this, _busBindings); }
//
// The handler's parameters must match the event's (checked at compile time); the list is constant data
// and subscribing allocates nothing per handler. A component that unloads with its scene has then left
// nothing behind (SubscriberCount).
//
// Raising (EventManager::OnGameWin.Invoke()) calls every handler at once, in subscription order, on the
// caller's stack; see GameEvent.h for what a handler may do while an event is being raised.
#include "core/GameEvent.h"

// The skill definition record, defined with the skill catalogue (skills/SkillSettings.h). OnUseSkill
// hands handlers the catalogue's own record by const reference; a handler must not keep the reference
// beyond the scene that owns the catalogue.
class SkillSettings;

class EventManager {
public:
    EventManager() = delete;

    static inline GameEvent<> OnGameWin;
    static inline GameEvent<> OnGameLose;
    static inline GameEvent<> OnGameStart;
    static inline GameEvent<> OnFinishWall;
    static inline GameEvent<float> OnGetMultiplier;
    static inline GameEvent<> OnReScaleCollectable;
    static inline GameEvent<int> OnCollectable;
    static inline GameEvent<int> OnCameraChangeDistance;
    static inline GameEvent<> OnIncomeChange;
    static inline GameEvent<> OnGiftCompleted;
    static inline GameEvent<> OnGiftFillCompleted;
    static inline GameEvent<> OnOpenUpgradeUi;
    static inline GameEvent<> OnAdIsNotReady;
    static inline GameEvent<> OnIncrementalUpgrade;
    static inline GameEvent<bool> OnPopUpStatusChange;
    static inline GameEvent<> OnObstacleHit;
    static inline GameEvent<> OnOpenSkillUi;
    static inline GameEvent<> OnKnifeSkillUse;
    static inline GameEvent<const SkillSettings&> OnUseSkill;
    static inline GameEvent<> OnContinueOffer;
    static inline GameEvent<bool> OnBackCameraStatus;
    static inline GameEvent<float> OnOpenSpinWheel;
    static inline GameEvent<float> OnGetFinishMoney;
    static inline GameEvent<float> OnEnterBridge;
    static inline GameEvent<> OnExitBridge;
    // Speed multiplier, end-of-road flag (false on the first contact), camera height offset.
    static inline GameEvent<float, bool, float> ChangeSpeedOnRoads;

    // Live handlers over all events; a scene that unloaded cleanly leaves none of its own behind.
    static size_t SubscriberCount();
    // Drops every handler of every event (tests and tools that tear a world down).
    static void ClearAll();
};

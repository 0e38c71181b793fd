/*
 * Applies one operation to the whole event bus through a single list of its events: counting the
 * live handlers, or dropping them. The drop is also registered with ProcessReset at start-up, in
 * its Bus phase, so a reset empties the bus without naming its events.
 */
#include "core/EventManager.h"

#include "platform/ProcessReset.h"

namespace {
// An event added to the class needs a line here too; otherwise SubscriberCount misses its handlers
// and ClearAll leaves them.
template <class Fn> void ForEachEvent(Fn fn) {
    fn(EventManager::OnGameWin);
    fn(EventManager::OnGameLose);
    fn(EventManager::OnGameStart);
    fn(EventManager::OnFinishWall);
    fn(EventManager::OnGetMultiplier);
    fn(EventManager::OnReScaleCollectable);
    fn(EventManager::OnCollectable);
    fn(EventManager::OnCameraChangeDistance);
    fn(EventManager::OnIncomeChange);
    fn(EventManager::OnGiftCompleted);
    fn(EventManager::OnGiftFillCompleted);
    fn(EventManager::OnOpenUpgradeUi);
    fn(EventManager::OnAdIsNotReady);
    fn(EventManager::OnIncrementalUpgrade);
    fn(EventManager::OnPopUpStatusChange);
    fn(EventManager::OnObstacleHit);
    fn(EventManager::OnOpenSkillUi);
    fn(EventManager::OnKnifeSkillUse);
    fn(EventManager::OnUseSkill);
    fn(EventManager::OnContinueOffer);
    fn(EventManager::OnBackCameraStatus);
    fn(EventManager::OnOpenSpinWheel);
    fn(EventManager::OnGetFinishMoney);
    fn(EventManager::OnEnterBridge);
    fn(EventManager::OnExitBridge);
    fn(EventManager::ChangeSpeedOnRoads);
}
} // namespace

size_t EventManager::SubscriberCount() {
    size_t n = 0;
    ForEachEvent([&](const auto& e) { n += e.size(); });
    return n;
}

void EventManager::ClearAll() {
    // Called during a raise, this blanks the handlers; that event's list shrinks when its
    // outermost raise ends.
    ForEachEvent([](auto& e) { e.Clear(); });
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::Bus, "EventManager", [] { EventManager::ClearAll(); });
} // namespace

/*
 * Carries a level scene from load to exit. Creation stores the running scene's index in the
 * progress record and saves it, the first press outside the user interface raises OnGameStart, and
 * the level ends by reloading the same scene or by moving to the next one. NextLevel looks for
 * that next scene in three steps: the remote level order, the built-in order, then a resume
 * position worked out from the record. PickNext and IsLevelEntry judge the candidates, so an
 * unusable order or position falls through to the next step instead of being loaded.
 */
#include "core/GameManager.h"

#include "core/DashList.h"
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "core/PhonePlatform.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/AdsService.h"
#include "platform/services/Services.h"
#include "platform/ui/EventSystem.h"

#include <cstdint>
#include <string>

void GameManager::Awake() {
    Input::SetMultiTouchEnabled(false);
    PersistData& data = PersistData::Instance();
    const int running = SceneManager::ActiveBuildIndex();
    // A scene outside the build list (a test or demo scene) cannot be reopened by index; keep the last
    // level that can.
    if (running >= 0) data.LastLevelIndex = running;
    // Saved on every scene creation, even when the index was kept, so progress changed in memory
    // before a reload reaches the file here.
    data.Save();
    Application::SetTargetFrameRate(_targetFrameRate);
}

void GameManager::Start() {
    // On an iPhone the analytics start waits for the player's answer to the permission request,
    // which arrives through one of the four OnTracking callbacks; elsewhere no answer is needed
    // and it starts at once.
    if (PhonePlatform::IsIPhone())
        Services::GameAnalytics().RequestTrackingPermission(*this);
    else
        Services::GameAnalytics().Initialize();
}

void GameManager::OnDestroy() {
    // The request was given a reference to this object, so it is withdrawn before the object goes
    // away and no answer can reach a destroyed listener.
    Services::GameAnalytics().CancelTrackingRequest(*this);
}

void GameManager::OnTrackingNotDetermined() {
    Services::GameAnalytics().Initialize();
}
void GameManager::OnTrackingRestricted() {
    Services::GameAnalytics().Initialize();
}
void GameManager::OnTrackingDenied() {
    Services::GameAnalytics().Initialize();
}
void GameManager::OnTrackingAuthorized() {
    Services::GameAnalytics().Initialize();
}

void GameManager::Update() {
    if (_isGameStarted || !Input::GetMouseButtonDown(0)) return;
    if (PhonePlatform::IsPhone()) {
        // GetTouch(0) needs at least one touch, so a press reported without one is ignored on a
        // phone.
        if (Input::touchCount() == 0) return;
        // On a phone the widget test is made for the finger that pressed; the overload without an
        // argument serves the mouse.
        if (EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId)) return;
    } else if (EventSystem::IsPointerOverGameObject()) {
        return;
    }
    EventManager::OnGameStart.Invoke();
    // Set once the handlers have returned; from then on the first line of Update turns every press
    // away, so this object starts the level a single time.
    _isGameStarted = true;
}

void GameManager::RestartLevel() {
    // The empty callback drops the ad's outcome, because the restart goes ahead either way; with
    // no current ad display the step is skipped.
    if (AdDisplay* ads = AdDisplay::Current()) ads->DisplayInterstitialAd([](bool) {});
    Services::Analytics().LevelFailed(PersistData::Instance().CurrentLevel);
    SceneManager::LoadScene(SceneManager::ActiveBuildIndex());
}

bool GameManager::IsLevelEntry(int entry) {
    const int last = SceneManager::sceneCountInBuildSettings() - 1;
    // The scene of an entry is build index entry + 1, so both bounds are shifted by one. With 23
    // scenes in the build, last is 22 and entries 1 to 21 pass, which are build indices 2 to 22.
    return entry >= _firstLevelBuildIndex - 1 && entry <= last - 1;
}

// LevelCounter is one more than the running position, so it serves unchanged as the zero-based
// position of the next entry. In the default order a counter of 1 reads position 1, which is entry
// 2, and the counter becomes 2. At the last scene a LevelLoopStartIndex of 10 reads position 9,
// which is entry 10, and the counter becomes 10.
std::optional<GameManager::Pick> GameManager::PickNext(const std::vector<int>& order, bool atLastScene,
                                                       int levelCounter, int levelLoopStartIndex,
                                                       std::string* why) {
    const int size = static_cast<int>(order.size());
    // Wide enough for any record value: an edited save may hold the int range's ends.
    const int64_t position = atLastScene ? int64_t{levelLoopStartIndex} - 1 : int64_t{levelCounter};
    if (position < 0 || position >= size) {
        *why =
            "position " + std::to_string(position) + " is outside its " + std::to_string(size) + " entries";
        return std::nullopt;
    }
    const int entry = order[static_cast<size_t>(position)];
    if (!IsLevelEntry(entry)) {
        *why = "entry " + std::to_string(entry) + " at position " + std::to_string(position) +
               " names no level scene";
        return std::nullopt;
    }
    // Adding 1 cannot overflow here, since the range check has already shown the counter to be
    // below the order's size.
    return Pick{entry, atLastScene ? levelLoopStartIndex : levelCounter + 1};
}

void GameManager::NextLevel() {
    PersistData& data = PersistData::Instance();
    Services::Analytics().LevelCompleted(data.CurrentLevel);
    if (_completedLevelReport) _completedLevelReport();

    const std::string orderText = Services::Analytics().GetRemoteString(_levelOrderKey, _defaultLevelOrder);
    // Dereferenced without a test, so the built-in text must stay one that ParseInts accepts.
    const std::vector<int> defaultOrder = *DashList::ParseInts(_defaultLevelOrder);
    std::optional<std::vector<int>> remoteOrder = DashList::ParseInts(orderText);
    if (!remoteOrder)
        Debug::LogWarning("level order \"" + orderText +
                          "\" is not a list of level numbers; using the default order");

    // The loop back depends on the last scene of the build list, not on the end of the order. A
    // remote order with no more than LevelCounter entries therefore fails in PickNext before that
    // scene, and the default order takes over at the same position.
    const bool atLastScene =
        SceneManager::ActiveBuildIndex() == SceneManager::sceneCountInBuildSettings() - 1;
    std::string why;
    std::optional<Pick> pick;
    if (remoteOrder) {
        pick = PickNext(*remoteOrder, atLastScene, data.LevelCounter, data.LevelLoopStartIndex, &why);
        if (!pick)
            Debug::LogWarning("level order \"" + orderText + "\": " + why + "; using the default order");
    }
    if (!pick) pick = PickNext(defaultOrder, atLastScene, data.LevelCounter, data.LevelLoopStartIndex, &why);
    if (!pick) {
        // The record itself points outside the order (an edited or foreign save): resume where the
        // order loops, or at its start when that position is out of range too.
        const int size = static_cast<int>(defaultOrder.size());
        // One-based like LevelCounter, hence the index resume - 1 below and its direct use as the
        // new counter.
        int resume =
            data.LevelLoopStartIndex >= 1 && data.LevelLoopStartIndex <= size ? data.LevelLoopStartIndex : 1;
        int entry = defaultOrder[resume - 1];
        // The default order can name more levels than the build has scenes; then play restarts at
        // entry 1, whose scene is _firstLevelBuildIndex.
        if (!IsLevelEntry(entry)) {
            resume = 1;
            entry = _firstLevelBuildIndex - 1;
        }
        Debug::LogWarning("default level order: " + why + "; resuming at position " + std::to_string(resume) +
                          " (level " + std::to_string(entry) + ")");
        pick = Pick{entry, resume};
    }

    // Counting stops at the limit, which keeps the int from overflowing; a record already above
    // the limit is pulled back down to it.
    if (data.CurrentLevel < PersistData::MaxCurrentLevel) {
        data.CurrentLevel += 1;
    } else {
        Debug::LogWarning("progress CurrentLevel " + std::to_string(data.CurrentLevel) +
                          " is at the end of its range; it stays at " +
                          std::to_string(PersistData::MaxCurrentLevel));
        data.CurrentLevel = PersistData::MaxCurrentLevel;
    }
    data.LevelCounter = pick->levelCounter;
    SceneManager::LoadScene(pick->entry + 1);
    data.Save();
}

/*
 * Picks a build index from the saved progress, checks that it names a level scene, and loads it,
 * with LastLevelIndex and then the first level as fallbacks.
 */
#include "core/SceneLoader.h"

#include "core/PersistData.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"

#include <string>

void SceneLoader::Awake() {
    const PersistData& data = PersistData::Instance();
    const int last = SceneManager::sceneCountInBuildSettings() - 1;
    auto isLevel = [&](int index) { return index >= _firstLevelBuildIndex && index <= last; };

    int index = data.LastLevelIndex;
    // The bound is tested before 1 is added. With 12 scenes the last index is 11: CurrentLevel 4
    // opens 5, while 11 would give 12 and so leaves LastLevelIndex in place.
    if (data.CurrentLevel > PersistData::MaxCurrentLevel || data.CurrentLevel < -PersistData::MaxCurrentLevel)
        Debug::LogWarning("progress CurrentLevel " + std::to_string(data.CurrentLevel) +
                          " is out of range; opening the level last running");
    else if (data.CurrentLevel + 1 <= last)
        index = data.CurrentLevel + 1;
    if (!isLevel(index)) {
        // A damaged or edited record: the last level played if that still exists, else the first level.
        const int fallback = isLevel(data.LastLevelIndex) ? data.LastLevelIndex : _firstLevelBuildIndex;
        Debug::LogWarning("progress points at build index " + std::to_string(index) +
                          ", which is no level scene; opening build index " + std::to_string(fallback));
        index = fallback;
        // Reached with the first level as fallback when the build list is too short to hold even
        // that.
        if (!isLevel(index)) {
            Debug::LogError("the build list holds no level scene to open");
            return;
        }
    }
    SceneManager::LoadScene(index);
}

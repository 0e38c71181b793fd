/*
 * On waking, adds a scene to the loaded ones without replacing them.
 */
#include "core/AdditiveManager.h"

#include "platform/SceneManager.h"

void AdditiveManager::Awake() {
    SceneManager::LoadScene(_additiveSceneName, SceneManager::LoadSceneMode::Additive);
}

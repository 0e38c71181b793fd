/*
 * Passes the stored scene name to the scene manager on request.
 */
#include "drawing/ChangeDemoScene.h"

#include "platform/SceneManager.h"

void ChangeDemoScene::LoadScene() {
    SceneManager::LoadScene(loadScene);
}

#include "content/Content.h"

#include "platform/SceneManager.h"

void RegisterContent() {
    SceneManager::SetBuildList({
        {"Boot", [](Scene&) {}},
    });
}

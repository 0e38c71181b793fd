#pragma once
// The boot scene's one component: opens the level scene the saved progress stands at.
#include "platform/Component.h"

class SceneLoader : public Behaviour {
protected:
    // Loads build index CurrentLevel + 1, or LastLevelIndex when that is past the last scene. An index
    // that still names no level scene (a damaged or edited record) falls back to LastLevelIndex, or to
    // the first level when that names none either, with a warning; so does a CurrentLevel beyond
    // ±PersistData::MaxCurrentLevel.
    void Awake() override;

private:
    static constexpr int _firstLevelBuildIndex = 2;
};

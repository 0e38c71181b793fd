/*
 * Tells the scene manager which scenes exist and how each one is filled. RegisterContent registers
 * the assets, skills and level-end content, then hands over a build list whose functions run
 * later, when a scene is built. A level scene gets its first managers, then its course, from a
 * level file or from code, and then the remaining managers and the canvases. A process-wide flag,
 * read at the moment a level is built, picks the course's source.
 */
#include "content/Content.h"

#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/DrawingDemoScenes.h"
#include "content/GameAssets.h"
#include "content/HudCanvasBuilder.h"
#include "content/LevelEndCanvasBuilder.h"
#include "content/LevelFile.h"
#include "content/RenderDemoScene.h"
#include "content/SkillCanvasBuilder.h"
#include "content/SkillCatalog.h"
#include "core/AdditiveManager.h"
#include "core/EconomyManager.h"
#include "core/GameManager.h"
#include "core/InputManager.h"
#include "core/RemoteController.h"
#include "core/SceneLoader.h"
#include "monetisation/AdManager.h"
#include "monetisation/AttributionController.h"
#include "monetisation/ControllerEventAnalytics.h"
#include "monetisation/EventLogManager.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/ProcessReset.h"
#include "platform/SceneManager.h"
#include "skills/IncrementalManager.h"

#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int LevelCount = 21;
bool _builtInCourse = false;
// Registered during static initialisation; the bool exists only to make that call happen. Without
// the reset, a choice made once would last for the rest of the process.
const bool _builtInCourseReset = ProcessReset::Register(
    ProcessReset::Phase::State, "Content::UseBuiltInCourse", [] { _builtInCourse = false; });
} // namespace

// Takes effect at the next level build; a level already built keeps its course.
void UseBuiltInCourse(bool builtIn) {
    _builtInCourse = builtIn;
}

void BuildBootScene(Scene& scene) {
    GameObject::New("SceneLoader", scene)->AddComponent<SceneLoader>();
}

void BuildAdditiveScene(Scene& scene) {
    // Kept across loads by itself; the copy each later level's shared scene brings removes itself.
    GameObject::New("AdManager", scene)->AddComponent<AdManager>();
    GameObject::New("ControllerEventAnalytics", scene)->AddComponent<ControllerEventAnalytics>();
}

// Objects are created in the order written here, so moving a line also changes when that object
// wakes.
void BuildLevelScene(Scene& scene, int levelNumber) {
    // Creation order is wake order: the record is saved with this level before anything reads tuning.
    GameObject::New("GameManager", scene)->AddComponent<GameManager>();
    GameObject::New("RemoteController", scene)->AddComponent<RemoteController>();
    GameObject::New("EconomyManager", scene)->AddComponent<EconomyManager>();
    GameObject::New("InputManager", scene)->AddComponent<InputManager>();
    GameObject::New("AdditiveManager", scene)->AddComponent<AdditiveManager>();
    // A level file that fails its checks is never half-built: the built-in course stands in for it.
    std::string error;
    // With the flag set the level file is not even opened, so a bad file logs nothing.
    if (_builtInCourse) {
        CourseBuilder::BuildTestCourse(levelNumber);
    } else if (std::optional<LevelDescription> level = LevelFile::Load(levelNumber, error)) {
        // Reached only when Load returned a description; the optional is empty otherwise.
        LevelFile::Build(*level);
    } else {
        // The error text comes from Load through its second argument. The level stays playable, so
        // this log line is the sign that its file was not used.
        Debug::LogError(error + "; the built-in course is played instead");
        CourseBuilder::BuildTestCourse(levelNumber);
    }
    GameObject::New("IncrementalManager", scene)->AddComponent<IncrementalManager>();
    GameObject::New("EventLogManager", scene)->AddComponent<EventLogManager>();
    GameObject::New("AttributionController", scene)->AddComponent<AttributionController>();
    HudCanvasBuilder::BuildIncomePool();
    HudCanvasBuilder::Build();
    LevelEndCanvasBuilder::Build();
    // After the runner and SkillManager: the canvas hears a granted skill last.
    SkillCanvasBuilder::Build();
}

void RegisterContent() {
    GameAssets::Register();
    SkillCatalog::Register();
    LevelEndCanvasBuilder::Register();
    // The position in this list is the build index, so the order of the pushes matters: "Level 1"
    // lands at 2 and "Level 21" at 22.
    std::vector<SceneManager::Entry> build;
    build.push_back({"Boot", BuildBootScene});
    build.push_back({"Additive Scene", BuildAdditiveScene});
    // The level is captured by value because the function runs after this loop has ended; a
    // reference would be left dangling.
    for (int level = 1; level <= LevelCount; ++level)
        build.push_back(
            {"Level " + std::to_string(level), [level](Scene& scene) { BuildLevelScene(scene, level); }});
    SceneManager::SetBuildList(std::move(build));
    RenderDemoScene::Register();
    CourseElements::RegisterElementsCourse();
    DrawingDemoScenes::Register();
}

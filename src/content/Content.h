#pragma once
// The game's content: the build list (boot scene, shared scene, levels) and the resource folders.
class Scene;

// Index 0 the boot scene, 1 the "Additive Scene", 2..22 levels 1..21.
void RegisterContent();

// The boot scene: its SceneLoader opens the level the saved progress stands at.
void BuildBootScene(Scene& scene);
// The shared scene loaded on top of every level: the ad manager.
void BuildAdditiveScene(Scene& scene);
// Level levelNumber (1-based; build index levelNumber + 1): the level's managers in creation order.
void BuildLevelScene(Scene& scene, int levelNumber);

// While set, level scenes build the built-in course instead of reading their level files (for tests
// written against that course). A process reset clears it.
void UseBuiltInCourse(bool builtIn);

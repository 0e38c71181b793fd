#pragma once
// "Render Demo": a still picture of everything the renderer draws, for the visual tests, the render
// benchmark and `shellstack --scene "Render Demo" --screenshot out.png`. A road with lane lines, the
// runner's pen with a stack of coloured shells and its count label, a faded obstacle, a gate, a coin
// sprite, sparks, a cash pile, and a HUD canvas with a level label on a panel, a progress bar and a button.
class Scene;

class RenderDemoScene {
public:
    static constexpr const char* Name = "Render Demo";
    // Shells in the runner's stack; their colours cycle through six.
    static constexpr int ShellCount = 12;

    // Adds the named scene to the scene manager.
    static void Register();
    static void Build(Scene& scene);
};

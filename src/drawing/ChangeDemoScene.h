#pragma once
// A button's way between the drawing demonstration scenes: loads the named scene.
#include "platform/Component.h"

#include <string>

class ChangeDemoScene : public Behaviour {
public:
    ChangeDemoScene() = default;
    ChangeDemoScene(const ChangeDemoScene& other) = default;

    void LoadScene();

    std::string loadScene;
};

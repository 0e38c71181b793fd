#pragma once
// Loads the shared "Additive Scene" on top of the scene it sits in.
#include "platform/Component.h"

class AdditiveManager : public Behaviour {
protected:
    void Awake() override;

private:
    static constexpr const char* _additiveSceneName = "Additive Scene";
};

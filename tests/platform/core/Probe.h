#pragma once
// A behaviour that writes every lifecycle call it gets into a shared log as "<object name>.<Hook>", so a
// test can compare the order of calls over a small scene with one list.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace probe {
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
// The log since the last call, then empties it.
inline std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Log());
    return out;
}
} // namespace probe

class Probe : public Behaviour {
public:
    bool logUpdates = true;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        if (logUpdates) Write("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Write("LateUpdate");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { probe::Log().push_back(name() + "." + hook); }
};

// Every core test starts and ends with a clean runtime and an empty log.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        probe::Log().clear();
    }
    void TearDown() override {
        Engine::Reset();
        probe::Log().clear();
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60);
    }
};

using Calls = std::vector<std::string>;

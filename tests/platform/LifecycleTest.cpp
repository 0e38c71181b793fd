/*
 * Checks the order in which the engine calls a component's lifecycle methods around a scene load.
 * Each probe appends its label and the method's name to one shared log, which the test compares as
 * a whole. The first step carries out the pending load, and Start and Update wait for the second.
 * The fixture empties the log before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace {
std::vector<std::string> g_log;

class Probe : public Behaviour {
public:
    std::string label;

protected:
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void Update() override { g_log.push_back(label + ".Update"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        g_log.clear();
    }
    void TearDown() override { Engine::Reset(); }
};

// The label is set only after AddComponent returns, so the scene load must call Awake later than
// that; otherwise the log would hold a bare ".Awake".
Probe* AddProbe(GameObject* go, const std::string& label) {
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    return p;
}
} // namespace

TEST_F(LifecycleTest, SceneLoadRunsAwakeAndEnableInCreationOrderThenStartBeforeUpdate) {
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     auto* a = GameObject::New("A");
                                     AddProbe(a, "a");
                                     auto* b = GameObject::New("B", a->transform());
                                     AddProbe(b, "b");
                                 }}});
    SceneManager::LoadScene(0);
    Engine::Step(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_log.clear();
    Engine::Step(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

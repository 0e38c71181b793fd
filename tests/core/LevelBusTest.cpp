#include "content/Content.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/core/CoreFixture.h"

#include <vector>

namespace {
class LevelBusTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        RegisterContent();
    }
    static std::vector<GameObject*> ActiveRoots() {
        std::vector<GameObject*> roots;
        for (GameObject* go : SceneManager::GetActiveScene()->rootObjects())
            if (go->activeSelf()) roots.push_back(go);
        return roots;
    }
};
} // namespace

// Every component of a real level removes exactly what it added: switched off it leaves no handler, and
// switched on again it holds each one once.
TEST_F(LevelBusTest, TheComponentsOfARealLevelLeaveNoHandlerBehindWhenSwitchedOffOrUnloaded) {
    SceneManager::LoadScene(2);
    Step(3);
    const size_t live = EventManager::SubscriberCount();
    ASSERT_GT(live, 5u) << "the runner's components hear the bus";

    std::vector<GameObject*> roots = ActiveRoots();
    for (int round = 0; round < 2; ++round) {
        for (GameObject* go : roots)
            go->SetActive(false);
        EXPECT_EQ(EventManager::SubscriberCount(), 0u);
        for (GameObject* go : roots)
            go->SetActive(true);
        EXPECT_EQ(EventManager::SubscriberCount(), live);
    }

    SceneManager::LoadScene(2); // a restart
    Step(3);
    EXPECT_EQ(EventManager::SubscriberCount(), live);
    Engine::Reset();
    EXPECT_EQ(EventManager::SubscriberCount(), 0u);
}

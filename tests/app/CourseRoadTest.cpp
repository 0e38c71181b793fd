// The first course's road under a full stack: at either swerve limit every shell of a 100-shell stack
// stands over the drawn road and its ground (nothing hangs out into the sky).
#include "content/Content.h"
#include "content/CourseBuilder.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Bounds.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "support/GameProcess.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class CourseRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "shellstack-road-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        ResetGameProcess();
        Application::SetPersistentDataPath(_dir);
        // A full stack from the start: the level spawns the upgraded start stack.
        PersistData::Instance().StartStackCount = 100.0f;
        RegisterContent();
        SceneManager::LoadScene(2);
        for (int i = 0; i < 120; ++i) // the shells take their shapes
            Engine::Step(1.0f / 60.0f);
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    fs::path _dir;
};

TEST_F(CourseRoadTest, AFullStackAtEitherSwerveLimitStaysOverTheRoad) {
    PlayerController* player = FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* stack = player->GetComponent<PlayerStackController>();
    ASSERT_EQ(stack->StackHolder->childCount(), 100);

    GameObject* road = GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    const Bounds drawn = road->GetComponent<MeshRenderer>()->bounds();
    const Bounds ground = road->GetComponent<BoxCollider>()->bounds();

    for (float limit : {-2.75f, 2.75f}) {
        SCOPED_TRACE(limit);
        Vector3 p = player->transform()->position();
        player->transform()->SetPosition(Vector3(limit, p.y, p.z));
        Engine::Step(1.0f / 60.0f);
        float minX = std::numeric_limits<float>::max(), maxX = -minX;
        for (SkinnedMeshRenderer* shell :
             stack->StackHolder->GetComponentsInChildren<SkinnedMeshRenderer>()) {
            Bounds b = shell->bounds();
            minX = std::min(minX, b.min().x);
            maxX = std::max(maxX, b.max().x);
        }
        // The stack really is full-sized: wider than the old road's 3-unit half-width allowed.
        EXPECT_GT(std::max(std::fabs(minX), std::fabs(maxX)), 3.0f + 0.5f);
        EXPECT_GE(minX, drawn.min().x);
        EXPECT_LE(maxX, drawn.max().x);
        EXPECT_GE(minX, ground.min().x);
        EXPECT_LE(maxX, ground.max().x);
    }
}

} // namespace

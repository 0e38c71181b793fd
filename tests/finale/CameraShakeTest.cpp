// The camera shakes for a moment when the runner is hit, and only then: the shake is an offset on top of
// whatever the camera brain shows, dies out on game time and leaves no trace in the brain's pose, even
// when a camera switch blends across it. A tiny scene: the main camera and two virtual cameras.
#include "finale/CameraShake.h"

#include "core/LevelStats.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LevelStats::Reset();
        SceneManager::CreateScene("Test");
        GameObject* go = GameObject::New("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>();
        _brain = go->AddComponent<CameraBrain>();
        _shake = go->AddComponent<CameraShake>();
        _near = MakeVirtual("Near", Vector3(0.0f, 9.0f, -11.0f), 10);
        Step(3);
    }
    void TearDown() override {
        LevelStats::Reset();
        Engine::Reset();
    }
    static VirtualCamera* MakeVirtual(const char* name, const Vector3& position, int priority) {
        GameObject* go = GameObject::New(name);
        go->transform()->SetPositionAndRotation(position, Mathf::Euler(32.0f, 0.0f, 0.0f));
        auto* camera = go->AddComponent<VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    Vector3 shown() const { return _brain->transform()->position(); }
    // Largest distance of the shown camera from where (the unshaken pose) over the next frames.
    float Watch(int frames, const Vector3& where) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Step();
            most = std::max(most, glm::length(shown() - where));
        }
        return most;
    }

    CameraBrain* _brain = nullptr;
    CameraShake* _shake = nullptr;
    VirtualCamera* _near = nullptr;
};
} // namespace

TEST_F(CameraShakeTest, AHitShakesTheViewAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::function<void()> happen;
        bool shakes;
    };
    const Case cases[] = {
        {"pieces lost to a hazard", [] { LevelStats::Add(LevelStats::Cause::ToHazards, 2); }, true},
        {"a fight lost to an enemy", [] { LevelStats::Add(LevelStats::Cause::ToEnemies, 3); }, true},
        {"a crash into a gate", [] { LevelStats::GateCrashed(); }, true},
        {"pieces picked up", [] { LevelStats::Add(LevelStats::Cause::FromGroups, 4); }, false},
        {"an enemy beaten", [] { LevelStats::Add(LevelStats::Cause::FromEnemies, 4); }, false},
        {"pieces laid on a bridge", [] { LevelStats::Add(LevelStats::Cause::ToBridges, 1); }, false},
        {"a gate paid", [] { LevelStats::GatePassed(5.0f); }, false},
    };
    const Vector3 rest = _near->transform()->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shown(), rest);
        c.happen();
        const float most = Watch(static_cast<int>(CameraShake::Seconds * 60.0f) + 2, rest);
        if (c.shakes) {
            EXPECT_GT(most, 0.08f);
            EXPECT_LE(most, CameraShake::Amplitude * 1.2f) << "a short, small shake";
        } else {
            EXPECT_EQ(most, 0.0f);
        }
        EXPECT_FALSE(_shake->shaking());
        EXPECT_EQ(_brain->shakeOffset(), Vec3::zero);
        EXPECT_EQ(shown(), rest) << "back exactly where the camera stands";
    }
}

TEST_F(CameraShakeTest, AShakeDuringACameraSwitchLeavesTheBlendOnItsCourse) {
    _brain->SetDefaultBlend({CameraBrain::Blend::Style::Linear, 0.5f});
    VirtualCamera* far = MakeVirtual("Far", Vector3(3.0f, 12.0f, -20.0f), 20);
    LevelStats::Add(LevelStats::Cause::ToHazards, 1);
    Step(10); // the blend starts from the shaken pose on screen...
    EXPECT_TRUE(_brain->isBlending());
    Step(40); // ...and ends on the new camera, with no shake left in it
    EXPECT_FALSE(_brain->isBlending());
    EXPECT_FALSE(_shake->shaking());
    EXPECT_EQ(shown(), far->transform()->position());
}

TEST_F(CameraShakeTest, AHitDuringAShakeStartsItOverAndItStillEndsAtRest) {
    const Vector3 rest = _near->transform()->position();
    LevelStats::Add(LevelStats::Cause::ToHazards, 1);
    Step(10);
    LevelStats::Add(LevelStats::Cause::ToHazards, 1);
    Step(static_cast<int>(CameraShake::Seconds * 60.0f) - 4);
    EXPECT_TRUE(_shake->shaking()) << "the second hit began a whole new shake";
    Step(6);
    EXPECT_FALSE(_shake->shaking());
    EXPECT_EQ(shown(), rest);
}

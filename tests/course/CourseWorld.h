#pragma once
// The runner's tiny world (RunnerWorld) with a road, plus what the course elements' tests need: build
// elements beside the runner, start the run, run until something happens, and read what an element did.
//
//   class GateTest : public CourseWorld {};
//   TEST_F(GateTest, Something) {
//       BuildCourse([] { CourseElements::AddGate(6.0f, 5.0f); });
//       FillStack(5);
//       StartRun();
//       RunUntil([&] { return !Movement()->canFollow(); });
//   }
#include "content/CourseElements.h"
#include "core/LevelStats.h"
#include "course/CourseElement.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerMovementController.h"
#include "player/RunnerWorld.h"

#include <functional>

class CourseWorld : public RunnerWorld {
protected:
    using States = PlayerController::PlayerStates;

    // The runner at the origin on a long road, the level managers, and whatever extra builds; steps one
    // frame so that everything has started.
    GameObject* BuildCourse(std::function<void()> extra = nullptr, const Vector3& runnerAt = Vec3::zero) {
        Options options;
        options.runnerPosition = runnerAt;
        options.road = true;
        options.roadLength = 260.0f;
        options.remoteController = true;
        options.extra = std::move(extra);
        GameObject* built = BuildWorld(options);
        Step();
        return built;
    }

    // The first tap's effect: the runner runs.
    void StartRun() { EventManager::OnGameStart.Invoke(); }

    // Steps frames until done() holds (checked after each frame) or maxSeconds pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 20.0f) {
        const int frames = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    PlayerMovementController* Movement() const { return runner()->GetComponent<PlayerMovementController>(); }
    Vector3 RunnerPosition() const { return runner()->transform()->position(); }

    template <class T> static T* Find() { return FindObjectOfType<T>(); }

    // How often a haptic pulse of this kind has played (since the world was built).
    static int Pulses(Haptics::Kind kind) {
        int n = 0;
        for (const auto& pulse : Haptics::played())
            n += pulse.kind == kind ? 1 : 0;
        return n;
    }

    // A stand-in for something else that moves along the road (a loose piece, an enemy): a small kinematic
    // body with a trigger sphere on the given layer.
    static GameObject* Mover(int layer, const Vector3& at) {
        GameObject* go = GameObject::New("Mover");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.4f);
        return go;
    }
};

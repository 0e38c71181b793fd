#pragma once
// A tiny level for the runner's tests: a fresh data directory and progress record, the stack colours and
// pen-tip materials registered, scripted input, and a live scene holding the level managers and the
// runner (optionally a road and whatever the test adds), loaded the way a level scene is loaded so every
// object wakes after the whole tree exists.
//
//   class MyTest : public RunnerWorld {};
//   TEST_F(MyTest, Something) {
//       data().StartStackCount = 5;   // before BuildWorld: the level manager reads it when it first runs
//       BuildWorld();
//       Step();                       // Start runs: the start stack is spawned
//       EXPECT_EQ(ShellCount(), 5);
//   }
#include "content/CourseBuilder.h"
#include "content/GameAssets.h"
#include "content/RunnerBuilder.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "course/Collectable.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "skills/SkillManager.h"
#include "support/GameProcess.h"
#include "support/PenTrail.h"
#include "support/RunnerOptions.h"
#include "support/RunnerState.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <type_traits>
#include <unistd.h>
#include <vector>

// Records every raise of one bus event while it lives: the game time of each raise and its arguments.
//   EventRecorder<int> distances(EventManager::OnCameraChangeDistance);
template <class... Args> class EventRecorder {
public:
    explicit EventRecorder(GameEvent<Args...>& event) : _event(event) {
        _event.template Subscribe<&EventRecorder::Record>(this);
    }
    ~EventRecorder() { _event.template Unsubscribe<&EventRecorder::Record>(this); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    size_t count() const { return times.size(); }
    std::vector<float> times;
    std::vector<std::tuple<std::decay_t<Args>...>> values;

private:
    void Record(Args... args) {
        times.push_back(Time::GameTime());
        values.emplace_back(args...);
    }
    GameEvent<Args...>& _event;
};

class RunnerWorld : public ::testing::Test {
public:
    using Options = RunnerOptions;
    static Options WithRoad(const Vector3& position = Vec3::zero) {
        return RunnerOptions::WithRoad(position);
    }
    static Options At(const Vector3& position) { return RunnerOptions::At(position); }
    Color PenTrailColour() const { return ::PenTrailColour(*runner()); }

protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-runner-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Application::SetPlatform(Application::Platform::Desktop);
        Application::SetInternetReachability(Application::NetworkReachability::ReachableViaLocalArea);
        ResetProcess();
        GameAssets::Register();
        Random::InitState(12345);
        Haptics::ClearRecord();
        input.Install();
    }

    void TearDown() override {
        ResetProcess();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Builds and loads the test scene: LevelManager, ParticleManager and swerve input, the runner,
    // SkillManager, then the options' extras. Awake/OnEnable have run when this returns; Start runs in the
    // first Step (that is when the level manager spawns the start stack).
    GameObject* BuildWorld() { return BuildWorld(Options()); }
    GameObject* BuildWorld(const Options& options) {
        GameObject* built = nullptr;
        SceneManager::AddScene("Runner Test", [&](Scene&) {
            if (options.remoteController)
                GameObject::New("RemoteController")->AddComponent<RemoteController>();
            CourseBuilder::AddLevelManagers();
            built = CourseBuilder::AddRunner(options.runnerPosition);
            if (options.road) CourseBuilder::AddRoad(options.roadStartZ, options.roadLength);
            if (options.extra) options.extra();
        });
        SceneManager::LoadScene("Runner Test");
        SceneManager::ProcessPendingLoads();
        _runner = built;
        return built;
    }

    // Frames of 1/60 s, the headless loop's frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // Whole frames covering at least seconds of game time.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }

    GameObject* runner() const { return _runner.Get(); }
    PlayerController* player() const { return runner()->GetComponent<PlayerController>(); }
    PlayerStackController* stack() const { return runner()->GetComponent<PlayerStackController>(); }
    LevelManager* level() const { return LevelManager::Instance(); }
    SkillManager* skills() const { return SkillManager::Instance(); }
    PersistData& data() const { return PersistData::Instance(); }
    int count() const { return player()->PlayerLevel; }

    Transform* stackHolder() const { return stack()->StackHolder.Get(); }
    Transform* fakeStackHolder() const { return stack()->FakeStackHolder.Get(); }
    Transform* generalFakeStackHolder() const { return stack()->GeneralFakeStackHolder.Get(); }
    // Direct children of StackHolder: the visible shells, innermost first.
    int ShellCount() const { return stackHolder()->childCount(); }
    Transform* Shell(int index) const { return stackHolder()->GetChild(index); }
    Transform* TopShell() const { return ShellCount() > 0 ? Shell(ShellCount() - 1) : nullptr; }
    std::string Label() const { return runner()->GetComponentInChildren<TextMesh>()->text(); }

    static SkinnedMeshRenderer* Skin(const Transform* piece) {
        return piece->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    }
    // A piece's blend weight: shape 0 thickness, 1 growth.
    static float Weight(const Transform* piece, int shape) { return Skin(piece)->GetBlendShapeWeight(shape); }
    static std::shared_ptr<Material> PieceMaterial(const Transform* piece) {
        return Skin(piece)->sharedMaterial();
    }
    SkinnedMeshRenderer* PenTip() const { return stack()->penTip(); }
    Transform* MeshHolder() const { return stack()->_meshHolder.Get(); }
    CapsuleCollider* Capsule() const { return runner()->GetComponent<CapsuleCollider>(); }

    // A holder (root object, not part of the runner) with n stack pieces of the given material, as an
    // enemy runner carries them; call after BuildWorld.
    Transform* MakePieceHolder(int n, const Vector3& position = Vector3(0.0f, 0.0f, 3.0f),
                               std::shared_ptr<Material> material = nullptr) {
        GameObject* holder = GameObject::New("EnemyStackHolder");
        holder->transform()->SetPosition(position);
        for (int i = 0; i < n; ++i) {
            GameObject* piece = Instantiate(GameAssets::StackPiece(), holder->transform());
            piece->SetName("EnemyPiece" + std::to_string(i));
            if (Component* collectable = piece->GetComponent<Collectable>()) Destroy(collectable);
            if (material) Skin(piece->transform())->SetSharedMaterial(material);
        }
        return holder->transform();
    }

    // Puts n real pieces straight into the stack through the level manager, as the start stack does,
    // and lets the reshaping settle.
    void FillStack(int n, float settleSeconds = 0.5f) {
        level()->SpawnCollectable(n);
        StepSeconds(settleSeconds);
    }

    ScriptedInput input;

private:
    static void ResetProcess() { ResetGameProcess(); }

    std::filesystem::path _dir;
    Ref<GameObject> _runner;
};

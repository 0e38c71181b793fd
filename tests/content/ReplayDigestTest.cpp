// The whole simulation of the built-in test course, pinned: the course is played headless at 60 frames a
// second with a fixed seed and a scripted finger, and a digest of the runner's position, the stack count, the
// shells, the money and the runner state every 30 frames is compared with the pinned one. Any change to
// what the game computes shows here. When a change is MEANT to alter the simulation, re-pin: run this test,
// check the behaviour change is the intended one, and copy the digest it prints into PinnedDigest.
#include "content/Content.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "player/PlayerController.h"
#include "support/GameProcess.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using States = PlayerController::PlayerStates;

constexpr uint64_t PinnedDigest = 0x64fb0c12b679b6a2ULL;

// FNV-1a over the bytes of what is fed in.
class Digest {
public:
    void Add(const void* data, size_t size) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            _hash = (_hash ^ bytes[i]) * 1099511628211ULL;
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ULL;
};

class ReplayDigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-replay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        FreshInstall();
    }
    // A fresh process on a fresh install: no save file, no preferences.
    void FreshInstall() {
        ResetGameProcess();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Random::InitState(20261230);
        input.Clear(); // no finger left on the glass by an earlier run
        input.Install();
        RegisterContent();
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    ScriptedInput input;
    std::filesystem::path _dir;
};

struct Replay {
    uint64_t digest = 0;
    States end = States::Idle;
    int frames = 0;
};

// Plays the built-in test course (not the level file, which designers edit): a tap to start, then the
// finger swings left and right along a fixed curve.
Replay Play(ScriptedInput& input) {
    UseBuiltInCourse(true);
    SceneManager::LoadScene(2);
    Digest digest;
    const float width = static_cast<float>(Screen::width());
    const float fingerY = static_cast<float>(Screen::height()) * 0.25f;
    float fingerX = width * 0.5f;
    Replay replay;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (frame == 30) input.Tap(Vector2(fingerX, fingerY));
        if (frame == 40) input.Press(0, Vector2(fingerX, fingerY));
        if (frame > 40) {
            fingerX += 9.0f * std::sin(static_cast<float>(frame) / 45.0f);
            input.Move(0, Vector2(fingerX, fingerY));
        }
        Engine::Step(1.0f / 60.0f);
        PlayerController* player = FindObjectOfType<PlayerController>();
        if (!player) continue;
        if (frame % 30 == 0) {
            Vector3 p = player->transform()->position();
            digest.Add(p.x);
            digest.Add(p.y);
            digest.Add(p.z);
            digest.Add(player->PlayerLevel);
            digest.Add(static_cast<int>(PlayerController::PlayerState));
            digest.Add(PersistData::Instance().Money);
            if (LevelManager* level = LevelManager::Instance()) {
                digest.Add(level->InGameMoney);
                digest.Add(level->CurrentThicknessBlendShape);
                digest.Add(level->CurrentRadiusIncreaseAmount);
            }
        }
        replay.frames = frame;
        if (PlayerController::PlayerState == States::Finish || PlayerController::PlayerState == States::Dead)
            break;
    }
    replay.end = PlayerController::PlayerState;
    replay.digest = digest.value();
    return replay;
}

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(v));
    return text;
}

TEST_F(ReplayDigestTest, TheTestCourseReplaysToThePinnedDigest) {
    Replay replay = Play(input);
    ASSERT_EQ(replay.end, States::Finish) << "the scripted run wins the course";
    EXPECT_EQ(Hex(replay.digest), Hex(PinnedDigest))
        << "the simulation changed (" << replay.frames
        << " frames). If the change is meant, re-pin PinnedDigest.";
}

// The same seed and the same input on a fresh install give the same run: the digest is a property of the
// code, not of what an earlier run in the process left behind.
TEST_F(ReplayDigestTest, TwoReplaysInOneProcessAgree) {
    Replay first = Play(input);
    FreshInstall();
    Replay second = Play(input);
    EXPECT_EQ(Hex(first.digest), Hex(second.digest));
    EXPECT_EQ(first.frames, second.frames);
}

} // namespace

// What a headless level sounds like: the record of effects played while the runner runs down the centre
// line of the built-in course (joins climbing in pitch over a quick series, coins), and the sound setting
// that silences it, kept across a restart.
#include "content/GameSounds.h"

#include "content/Content.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/audio/Audio.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "support/GameProcess.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Application::SetPersistentDataPath(_dir);
        Start();
    }
    void TearDown() override {
        ResetGameProcess();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // A fresh launch on the same data directory.
    void Start() {
        ResetGameProcess();
        Random::InitState(3);
        _input.Install();
        RegisterContent();
        UseBuiltInCourse(true);
    }
    // The first level, tapped to start, run for seconds of game time.
    void Run(float seconds) {
        SceneManager::LoadScene(2);
        Step(30);
        _input.Tap(Vector2(static_cast<float>(Screen::width()) * 0.5f,
                           static_cast<float>(Screen::height()) * 0.25f));
        Step(static_cast<int>(seconds * 60.0f));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    static std::vector<Audio::Played> Of(Audio::Sound sound) {
        std::vector<Audio::Played> out;
        for (const auto& p : Audio::played())
            if (p.sound == sound) out.push_back(p);
        return out;
    }

    ScriptedInput _input;
    std::filesystem::path _dir;
};
} // namespace

TEST_F(GameSoundsTest, JoinsClimbInPitchOverAQuickSeriesAndCoinsChime) {
    Run(18.0f); // past the centre line's groups at z 18 and 86 and its coins at z 122
    ASSERT_GE(FindObjectOfType<PlayerController>()->PlayerLevel, 9);
    std::vector<Audio::Played> joins = Of(Audio::Sound::PieceJoined);
    ASSERT_GE(joins.size(), 2u);
    EXPECT_FLOAT_EQ(joins.front().pitch, 1.0f) << "a series starts at the clip's own pitch";
    int climbs = 0;
    for (size_t i = 1; i < joins.size(); ++i) {
        double gap = joins[i].time - joins[i - 1].time;
        if (gap <= GameSounds::SeriesGap) {
            EXPECT_GT(joins[i].pitch, joins[i - 1].pitch) << "join " << i << " follows closely";
            ++climbs;
        } else {
            EXPECT_FLOAT_EQ(joins[i].pitch, 1.0f) << "join " << i << " starts a new series";
        }
    }
    EXPECT_GT(climbs, 0) << "a group joins as a quick series";
    EXPECT_FALSE(Of(Audio::Sound::Coin).empty());
    EXPECT_TRUE(Of(Audio::Sound::Lose).empty());
}

TEST_F(GameSoundsTest, SoundSwitchedOffStaysSilentAndIsRememberedAfterARestart) {
    EXPECT_TRUE(GameSounds::SoundOn()) << "on unless set off";
    GameSounds::SetSoundOn(false);
    EXPECT_FALSE(Audio::enabled());
    Start(); // the process starts again: sound comes back on until the level reads the setting
    EXPECT_FALSE(GameSounds::SoundOn());
    Run(13.0f);
    ASSERT_GE(FindObjectOfType<PlayerController>()->PlayerLevel, 9) << "the run itself is the same";
    EXPECT_FALSE(Audio::enabled());
    EXPECT_EQ(Audio::playedCount(), 0u);
    std::vector<float> out(4096, 0.0f);
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));

    GameSounds::SetSoundOn(true);
    Start();
    Run(13.0f);
    EXPECT_GT(Audio::playedCount(), 0u);
}

// What a level sends through the mixer, read back from the mixer's own buffer as a device would drain
// it: a pickup is heard, each pickup of a quick series higher than the last; the level's other events
// each have their effect; the HUD's sound switch silences everything and the choice outlives a restart.
#include "content/GameSounds.h"
#include "content/HudCanvasBuilder.h"
#include "content/SoundToggle.h"
#include "core/LevelStats.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/RunnerWorld.h"
#include "support/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
using AudioMeasure::Frequency;
using AudioMeasure::Peak;

class SoundMixTest : public RunnerWorld {
protected:
    // What the device would play over the next seconds.
    static std::vector<float> Drain(float seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * AudioClip::SampleRate), 0.0f);
        for (size_t at = 0; at < out.size(); at += 512)
            Audio::mixer().Mix(out.data() + at, std::min<size_t>(512, out.size() - at));
        return out;
    }
    static std::vector<Audio::Sound> Played() {
        std::vector<Audio::Sound> out;
        for (const auto& p : Audio::played())
            out.push_back(p.sound);
        return out;
    }
    static bool Has(Audio::Sound sound) {
        auto all = Played();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }
    GameObject* BuildLevelWithHud() {
        Options options;
        options.extra = [] { HudCanvasBuilder::Build(); };
        return BuildWorld(options);
    }
    static Button* SoundSwitch() {
        for (SoundToggle* toggle : FindObjectsOfType<SoundToggle>())
            if (toggle->slider) return toggle->slider->GetComponent<Button>();
        return nullptr;
    }
};
} // namespace

TEST_F(SoundMixTest, EachPickupOfAQuickSeriesIsHeardHigherThanTheLast) {
    BuildWorld();
    Step(2);
    Drain(1.0f); // nothing left over from the start
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        level()->SpawnCollectable(1);
        Step(); // the piece joins and its blip starts
        std::vector<float> heard = Drain(0.06f);
        ASSERT_GT(Peak(heard), 0.05f) << "pickup " << i << " is heard";
        pitches.push_back(Frequency(heard));
        Step(12); // 0.2 s apart: one quick series
        Drain(0.5f);
    }
    for (size_t i = 1; i < pitches.size(); ++i)
        EXPECT_GT(pitches[i], pitches[i - 1] * 1.03f) << "pickup " << i << " climbs a semitone or so";
    StepSeconds(GameSounds::SeriesGap + 0.2f);
    level()->SpawnCollectable(1);
    Step();
    EXPECT_NEAR(Frequency(Drain(0.06f)), pitches.front(), pitches.front() * 0.03f)
        << "after a pause a new series starts low again";
}

TEST_F(SoundMixTest, TheLevelsEventsEachHaveTheirEffect) {
    struct Case {
        const char* name;
        std::function<void()> happen;
        Audio::Sound sound;
    };
    const Case cases[] = {
        {"an enemy beaten", [] { LevelStats::Add(LevelStats::Cause::FromEnemies, 3); },
         Audio::Sound::EnemyBeaten},
        {"a bridge segment laid", [] { LevelStats::Add(LevelStats::Cause::ToBridges, 1); },
         Audio::Sound::BridgeSegment},
        {"a gate paid", [] { LevelStats::GatePassed(4.0f); }, Audio::Sound::Gate},
        {"a hazard hit", [] { LevelStats::Add(LevelStats::Cause::ToHazards, 1); }, Audio::Sound::Hit},
        {"a coin", [] { EventManager::OnIncomeChange.Invoke(); }, Audio::Sound::Coin},
    };
    BuildWorld();
    Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio::ClearRecord();
        Drain(2.0f);
        c.happen();
        Step();
        EXPECT_TRUE(Has(c.sound));
        EXPECT_GT(Peak(Drain(0.2f)), 0.05f);
    }
}

TEST_F(SoundMixTest, TheHudsSoundSwitchSilencesTheLevelAndIsRememberedAfterARestart) {
    BuildLevelWithHud();
    Step(2);
    Button* toggle = SoundSwitch();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetComponent<Slider>()->value(), 1.0f) << "on unless set off";
    ASSERT_TRUE(toggle->Press());
    EXPECT_FALSE(GameSounds::SoundOn());
    EXPECT_FALSE(Audio::enabled());
    EXPECT_EQ(toggle->GetComponent<Slider>()->value(), 0.0f);
    Audio::PlayMusic();
    level()->SpawnCollectable(3);
    LevelStats::Add(LevelStats::Cause::ToHazards, 1);
    Step(20);
    EXPECT_EQ(Peak(Drain(1.0f)), 0.0f) << "neither effects nor music";

    // The process starts again on the same data: the switch comes up off and the level stays silent.
    ResetGameProcess();
    GameAssets::Register();
    BuildLevelWithHud();
    Step(2);
    ASSERT_NE(SoundSwitch(), nullptr);
    EXPECT_EQ(SoundSwitch()->GetComponent<Slider>()->value(), 0.0f);
    EXPECT_FALSE(Audio::enabled());
    level()->SpawnCollectable(2);
    Step(5);
    EXPECT_EQ(Peak(Drain(0.5f)), 0.0f);

    ASSERT_TRUE(SoundSwitch()->Press());
    EXPECT_TRUE(GameSounds::SoundOn());
    level()->SpawnCollectable(1);
    Step();
    EXPECT_GT(Peak(Drain(0.1f)), 0.05f) << "back on";
}

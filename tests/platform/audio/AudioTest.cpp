// The sound effects and their mixer: every effect is made in code and audible, voices mix at their pitch
// and end, muting silences and drops them, the service records what it played only while sound is on.
#include "platform/audio/Audio.h"

#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "tests/support/AudioMeasure.h"
#include "tests/support/SecondProcess.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {
using AudioMeasure::Frequency;
using AudioMeasure::Peak;

// Makes a sine of known frequency and a peak of 0.5, so tests can compare what the mixer puts out
// with what went in. The first sample is sin 0 = 0; the last may fall anywhere in a cycle.
std::shared_ptr<const AudioClip> Tone(float hz, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    size_t n = static_cast<size_t>(seconds * AudioClip::SampleRate);
    for (size_t i = 0; i < n; ++i)
        clip->samples.push_back(0.5f *
                                std::sin(6.2831853f * hz * static_cast<float>(i) / AudioClip::SampleRate));
    return clip;
}

// Drains the mixer until it has no voices (at most seconds), in device-sized blocks.
std::vector<float> Drain(AudioMixer& mixer, float seconds = 3.0f) {
    std::vector<float> out;
    std::vector<float> block(512);
    // The time limit ends the loop even when a voice never finishes, so such a mixer fails a check
    // instead of hanging the test.
    while (mixer.voiceCount() > 0 && out.size() < seconds * AudioClip::SampleRate) {
        // The block is reused, so samples from the previous round must be cleared before the next
        // mix.
        std::fill(block.begin(), block.end(), 0.0f);
        mixer.Mix(block.data(), block.size());
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// The service's mixer, play record and on/off switch are reached through static calls, so a reset
// on both sides of a test keeps one test's sounds out of the next.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};
} // namespace

TEST_F(AudioTest, EveryEffectIsShortAudibleAndStartsAndEndsInSilence) {
    // Walks the enum from 0 up to Count, so a sound added before Count is covered without a change
    // here.
    for (int i = 0; i < static_cast<int>(Audio::Sound::Count); ++i) {
        auto sound = static_cast<Audio::Sound>(i);
        SCOPED_TRACE(std::string(Audio::SoundName(sound)));
        auto clip = Audio::ClipOf(sound);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->seconds(), 0.05f);
        EXPECT_LT(clip->seconds(), 1.5f);
        float peak = Peak(clip->samples);
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);
        // A jump from silence straight to a large sample is heard as a click, so the outermost
        // samples must stay within 0.02 of zero.
        EXPECT_LT(std::abs(clip->samples.front()), 0.02f) << "no click at the start";
        EXPECT_LT(std::abs(clip->samples.back()), 0.02f) << "no click at the end";
    }
    // Comparing shared pointers compares addresses: both calls must return the same clip, not two
    // equal ones.
    EXPECT_EQ(Audio::ClipOf(Audio::Sound::Coin), Audio::ClipOf(Audio::Sound::Coin)) << "made once";
}

TEST_F(AudioTest, AVoicePlaysAtItsPitchAndEnds) {
    struct Case {
        float pitch;
    };
    for (Case c : {Case{1.0f}, Case{1.5f}, Case{2.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioMixer mixer;
        mixer.Play(Tone(440.0f, 0.5f), 1.0f, c.pitch);
        std::vector<float> out = Drain(mixer);
        EXPECT_EQ(mixer.voiceCount(), 0u) << "finished voices are dropped";
        // A higher pitch uses the clip up sooner: at pitch 2 the 0.5 s tone lasts 0.25 s. Drain
        // returns whole blocks, hence the tolerance of one block.
        float expectedLength = 0.5f / c.pitch * AudioClip::SampleRate;
        EXPECT_NEAR(static_cast<float>(out.size()), expectedLength, 512.0f);
        // Cuts off the silent rest of the last block and 16 samples more, so the frequency is
        // measured on tone alone.
        out.resize(static_cast<size_t>(expectedLength) - 16);
        EXPECT_NEAR(Frequency(out), 440.0f * c.pitch, 440.0f * c.pitch * 0.03f);
    }
}

TEST_F(AudioTest, VoicesAddAndTheOldestMakesWayBeyondTheLimit) {
    AudioMixer mixer;
    auto tone = Tone(200.0f, 0.2f);
    mixer.Play(tone, 0.5f);
    mixer.Play(tone, 0.5f);
    std::vector<float> two(256, 0.0f), one(256, 0.0f);
    // Both voices play the same clip from its start, so they are in phase and their peaks add up
    // exactly. Tones out of phase would give less than double.
    mixer.Mix(two.data(), two.size());
    AudioMixer single;
    single.Play(tone, 0.5f);
    single.Mix(one.data(), one.size());
    EXPECT_NEAR(Peak(two), 2.0f * Peak(one), 1e-4f);

    // Nothing is mixed in this loop, so no voice can finish and only the limit keeps the count
    // down.
    for (size_t i = 0; i < AudioMixer::MaxVoices + 5; ++i)
        mixer.Play(tone);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::MaxVoices) << "nothing piles up while nobody drains";
    mixer.Play(nullptr);
    mixer.Play(std::make_shared<AudioClip>());
    mixer.Play(tone, 0.0f);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::MaxVoices) << "empty clips and silent volumes start nothing";
}

TEST_F(AudioTest, MutingSilencesAndDropsWhatIsPlaying) {
    AudioMixer mixer;
    mixer.Play(Tone(300.0f, 0.5f));
    mixer.SetMuted(true);
    std::vector<float> out(2048, 0.0f);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f);
    // A sound asked for while muted is dropped, not queued for later.
    mixer.Play(Tone(300.0f, 0.5f));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.SetMuted(false);
    // The buffer still holds only the zeros of the muted mix, so it needs no clearing here.
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f) << "unmuting resumes nothing stale";
}

TEST_F(AudioTest, TheServiceRecordsAndMixesOnlyWhileSoundIsOn) {
    Audio::Play(Audio::Sound::PieceJoined, 1.25f);
    // Stops the test if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_EQ(Audio::played().size(), 1u);
    EXPECT_EQ(Audio::played().back().sound, Audio::Sound::PieceJoined);
    EXPECT_FLOAT_EQ(Audio::played().back().pitch, 1.25f);
    // Draining also empties the service's mixer, so the voice count of 0 further down speaks for
    // the dropped sound alone.
    std::vector<float> out = Drain(Audio::mixer());
    EXPECT_GT(Peak(out), 0.1f);

    Audio::SetEnabled(false);
    Audio::Play(Audio::Sound::Win);
    EXPECT_EQ(Audio::playedCount(), 1u) << "dropped without a trace";
    EXPECT_EQ(Audio::mixer().voiceCount(), 0u);

    // The reset must bring back the default, sound on, and forget the record; otherwise one test's
    // switch would silence the next.
    Engine::Reset();
    EXPECT_TRUE(Audio::enabled());
    EXPECT_EQ(Audio::playedCount(), 0u);
}

// The music: a tune that runs on past its own length without a seam, under the effects and apart from
// them, and that the sound switch silences and brings back.
TEST_F(AudioTest, TheMusicLoopsWithoutASeamUnderTheEffects) {
    auto music = Audio::MusicClip();
    ASSERT_TRUE(music);
    const std::vector<float>& s = music->samples;
    EXPECT_GT(music->seconds(), 8.0f) << "long enough not to nag";
    // When the tune loops, its last sample is followed by its first. That step is held against the
    // largest step between neighbours inside the tune, so the limit adapts to the tune itself.
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the seam is no jump the tune does not make";
    EXPECT_LT(Peak(s), 0.6f);

    Audio::PlayMusic();
    EXPECT_EQ(Audio::mixer().voiceCount(), 0u) << "the music is no effect voice";
    for (size_t i = 0; i < AudioMixer::MaxVoices + 2; ++i)
        Audio::Play(Audio::Sound::Coin);
    EXPECT_TRUE(Audio::mixer().musicPlaying()) << "a full set of effects never pushes the music out";
    // Removes the coins so the loudness checks below hear the music alone, then asks for the music
    // again.
    Audio::mixer().Clear();
    Audio::PlayMusic();
    // Drain past the tune's end: every half second of it sounds, the loop has come round.
    const size_t half = AudioClip::SampleRate / 2;
    // Three half seconds past the end, so the last windows can only be filled by the second time
    // round.
    const size_t total = s.size() + 3 * half;
    std::vector<float> out(total, 0.0f);
    // The last block is cut to what is left, so the mixer never writes past the end of the buffer.
    for (size_t at = 0; at < total; at += 512)
        Audio::mixer().Mix(out.data() + at, std::min<size_t>(512, total - at));
    for (size_t at = 0; at + half <= total; at += half)
        EXPECT_GT(Peak(std::vector<float>(out.begin() + static_cast<long>(at),
                                          out.begin() + static_cast<long>(at + half))),
                  0.02f)
            << "silence at " << static_cast<float>(at) / AudioClip::SampleRate << " s";
    EXPECT_LT(Peak(out), 0.35f) << "the music leaves the effects room";
}

TEST_F(AudioTest, SoundOffSilencesTheMusicAndSoundOnBringsItBack) {
    Audio::PlayMusic();
    Audio::SetEnabled(false);
    std::vector<float> out(4096, 0.0f);
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f);
    Audio::PlayMusic(); // asked for again while off: still silent
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f);

    Audio::SetEnabled(true);
    // No PlayMusic follows the switch: the request made earlier must outlive the time sound was
    // off.
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_GT(Peak(out), 0.0f) << "the music was still wanted";
    Audio::StopMusic();
    // Wipes the tune just mixed, so the next peak shows only what comes after StopMusic.
    std::fill(out.begin(), out.end(), 0.0f);
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f);
    // Switching sound on revives music that is still wanted, so this off and on proves that
    // StopMusic withdrew the request.
    Audio::SetEnabled(false);
    Audio::SetEnabled(true);
    Audio::mixer().Mix(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f) << "stopped music stays stopped";
}

// The game plays effects from its frame while the device drains the mixer on its own thread; neither
// waits for the other beyond one short lock, and every effect started is heard.
TEST_F(AudioTest, EffectsStartWhileTheDeviceDrainsOnItsOwnThread) {
    SKIP_WITHOUT_SECOND_PROCESS();
    // Both are shared with the device thread without a lock, so they have to be atomic.
    std::atomic<bool> stop{false};
    std::atomic<size_t> loud{0};
    std::thread device([&] {
        std::vector<float> block(512);
        while (!stop) {
            std::fill(block.begin(), block.end(), 0.0f);
            Audio::mixer().Mix(block.data(), block.size());
            if (Peak(block) > 0.05f) ++loud;
        }
    });
    for (int i = 0; i < 400; ++i)
        Audio::Play(static_cast<Audio::Sound>(i % static_cast<int>(Audio::Sound::Count)));
    // Only the device thread drains voices, so it must keep running until none are left. Setting
    // stop first could leave this loop waiting for ever.
    while (Audio::mixer().voiceCount() > 0)
        std::this_thread::yield();
    stop = true;
    // The thread uses stop and loud by reference, so it has to be joined before they go out of
    // scope.
    device.join();
    EXPECT_EQ(Audio::playedCount(), 400u);
    EXPECT_GT(loud.load(), 0u);
}

#include "platform/haptics/Haptics.h"

#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/haptics/HapticsBackend.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// A device that keeps what it was asked to play.
class RecordingBackend : public HapticsBackend {
public:
    std::vector<Haptics::Kind> kinds;
    void Play(Haptics::Kind kind) override { kinds.push_back(kind); }
};

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        Haptics::SetBackend(&device);
    }
    void TearDown() override {
        Haptics::SetBackend(nullptr);
        Engine::Reset();
    }

    RecordingBackend device;
};
} // namespace

TEST_F(HapticsTest, EveryPulseIsRecordedWithItsKindAndGameTimeAndPlayed) {
    using K = Haptics::Kind;
    const K kinds[] = {K::LightImpact, K::MediumImpact, K::HeavyImpact, K::SoftImpact, K::Failure};
    std::vector<double> times;
    for (K kind : kinds) {
        Engine::Step(1.0f / 60);
        Haptics::Play(kind);
        times.push_back(Time::GameTimeAsDouble());
    }
    ASSERT_EQ(Haptics::played().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Haptics::played()[i].kind, kinds[i]) << Haptics::KindName(kinds[i]);
        EXPECT_DOUBLE_EQ(Haptics::played()[i].time, times[i]);
    }
    EXPECT_EQ(device.kinds, std::vector<K>(std::begin(kinds), std::end(kinds)));
    EXPECT_EQ(Haptics::playedCount(), 5u);
}

TEST_F(HapticsTest, SwitchedOffPulsesAreNeitherPlayedNorRecorded) {
    Haptics::SetEnabled(false);
    Haptics::Play(Haptics::Kind::HeavyImpact);
    Haptics::Play(Haptics::Kind::Failure);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_TRUE(Haptics::played().empty());
    EXPECT_TRUE(device.kinds.empty());

    Haptics::SetEnabled(true);
    Haptics::Play(Haptics::Kind::SoftImpact);
    ASSERT_EQ(Haptics::played().size(), 1u);
    EXPECT_EQ(Haptics::played()[0].kind, Haptics::Kind::SoftImpact);
    EXPECT_EQ(device.kinds.size(), 1u);
}

TEST_F(HapticsTest, ResetClearsTheRecordAndSwitchesHapticsBackOn) {
    Haptics::Play(Haptics::Kind::MediumImpact);
    Haptics::SetEnabled(false);
    Engine::Reset();
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_TRUE(Haptics::played().empty());
    EXPECT_EQ(Haptics::playedCount(), 0u);
    EXPECT_EQ(Haptics::backend(), &device);
}

TEST_F(HapticsTest, TheRecordKeepsTheMostRecentPulses) {
    Haptics::SetBackend(nullptr); // recording works without a device
    for (size_t i = 0; i < Haptics::MaxRecorded + 10; ++i)
        Haptics::Play(i < 10 ? Haptics::Kind::LightImpact : Haptics::Kind::HeavyImpact);
    EXPECT_EQ(Haptics::played().size(), Haptics::MaxRecorded);
    EXPECT_EQ(Haptics::playedCount(), Haptics::MaxRecorded + 10);
    EXPECT_EQ(Haptics::played().front().kind, Haptics::Kind::HeavyImpact);
}

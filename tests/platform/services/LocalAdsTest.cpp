// The local ad network: fill, the two ways an ad resolves (on its own headless, through the overlay in a
// window), its events in order, and the telemetry line of every request and result.
#include "platform/services/LocalAds.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Telemetry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/services/ServicesFixture.h"

#include <string>
#include <vector>

namespace {
// Writes down every event it hears, by name.
class Recorder final : public AdsListener {
public:
    std::vector<std::string> events;
    std::vector<AdImpression> impressions;
    void OnAdSdkInitialized() override { events.push_back("sdk_initialized"); }
    void OnAdLoaded() override { events.push_back("loaded"); }
    void OnAdLoadFailed(const std::string& message) override { events.push_back("load failed: " + message); }
    void OnInterstitialOpened() override { events.push_back("interstitial opened"); }
    void OnInterstitialClosed() override { events.push_back("interstitial closed"); }
    void OnRewardedShown() override { events.push_back("rewarded shown"); }
    void OnRewardedClosed() override { events.push_back("rewarded closed"); }
    void OnRewardedResult(RewardedResult r) override {
        events.push_back("result " + std::string(ResultName(r)));
    }
    // The impression may be null, so the event is recorded either way but the data only when there
    // is some. It is copied, so the tests can read it after the callback has returned.
    void OnImpression(const AdImpression* i) override {
        events.push_back("impression");
        if (i) impressions.push_back(*i);
    }
};

class LocalAdsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // A fixed size gives the overlay known pixel positions, which the close button test
        // depends on.
        Screen::SetSize(1080, 1920);
        SceneManager::CreateScene("Ads Test");
        input.Install();
        ads().AddListener(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of this fixture and the service holds its address, so it is
        // taken off the list before the fixture goes away.
        ads().RemoveListener(&recorder);
        ServicesFixture::TearDown();
    }
    static LocalAds& ads() { return Services::LocalAdsService(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60.0f);
    }
    // One frame is enough with the default delay. The events are cleared so that tests start from
    // an empty list, but the telemetry isn't, which is why AdsTelemetry still begins with the two
    // initialise lines.
    void InitializeNow() {
        ads().Initialize("0a1b2c3d4");
        Step();
        recorder.events.clear();
    }
    static std::vector<std::string> AdsTelemetry() {
        std::vector<std::string> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["service"] == "ads") out.push_back(line["event"]);
        return out;
    }
    // The overlay's close button, in screen pixels.
    Vector2 CloseButtonCentre() const {
        // Needs an open overlay; callers assert that it isn't null first.
        Button* close = ads().overlay()->GetComponentInChildren<Button>();
        return close->GetComponent<RectTransform>()->worldRect().center();
    }

    Recorder recorder;
    ScriptedInput input;
};
} // namespace

TEST_F(LocalAdsTest, FillDecidesWhichRequestsFindAnAd) {
    struct Case {
        LocalAds::Fill fill;
        std::vector<bool> answers;
    };
    const std::vector<Case> cases = {
        {LocalAds::Fill::Always, {true, true, true, true}},
        {LocalAds::Fill::Never, {false, false, false, false}},
        {LocalAds::Fill::Alternate, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        Services::Reset();
        Engine::Reset();
        ads().settings().fill = c.fill;
        EXPECT_FALSE(ads().IsInterstitialReady()) << "nothing is ready before the network has initialised";
        // Starts over after the check above, so the fill has to be set again and the answers are
        // counted from the first request.
        Services::Reset();
        ads().settings().fill = c.fill;
        ads().Initialize("");
        Step();
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // Each query is a request, and the two kinds of ad take turns separately. With
            // Alternate, both are true at i = 0 and both false at i = 1; one turn shared between
            // them would make the rewarded query false at i = 0.
            EXPECT_EQ(ads().IsInterstitialReady(), c.answers[i]) << "interstitial request " << i;
            EXPECT_EQ(ads().IsRewardedVideoAvailable(), c.answers[i]) << "rewarded request " << i;
        }
    }
}

TEST_F(LocalAdsTest, InitialisesInALaterFrameAndAfterItsDelay) {
    ads().settings().initDelay = 0.5f;
    ads().Initialize("0a1b2c3d4");
    EXPECT_TRUE(recorder.events.empty());
    // Half a second is 30 frames at 60 per second. Checking after 29 and again after 31 avoids the
    // exact boundary, where rounding of the summed frame times could decide the result.
    Step(29);
    EXPECT_FALSE(ads().initialized());
    Step(2);
    EXPECT_TRUE(ads().initialized());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"sdk_initialized"});
}

TEST_F(LocalAdsTest, TheKeyIsNeverWrittenDownAndAMissingOneIsOnlyAWarning) {
    {
        Debug::Capture log;
        ads().Initialize("0a1b2c3d4");
        EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);
    }
    Services::Reset();
    Debug::Capture log;
    ads().Initialize("");
    Step();
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "no application key"));
    EXPECT_TRUE(ads().initialized());
    ads().Initialize(""); // every level's ad manager asks again: the warning is not repeated
    EXPECT_EQ(log.Count(Debug::Level::Warning), 1u);
    for (auto& line : Telemetry::ReadAll())
        EXPECT_EQ(line.dump().find("0a1b2c3d4"), std::string::npos) << line;
}

TEST_F(LocalAdsTest, HeadlessAnInterstitialOpensInTheNextFrameAndClosesInTheOneAfter) {
    InitializeNow();
    ASSERT_TRUE(ads().IsInterstitialReady());
    ads().ShowInterstitial();
    EXPECT_TRUE(recorder.events.empty()) << "a show answers before its ad opens";
    Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"interstitial opened", "impression"}));
    Step();
    EXPECT_EQ(recorder.events.back(), "interstitial closed");
    EXPECT_EQ(ads().showing(), LocalAds::AdKind::None);
    // The readiness query leaves a line of its own, and the lines follow the order of the calls
    // and callbacks.
    EXPECT_EQ(AdsTelemetry(),
              (std::vector<std::string>{"sdk_initialize", "sdk_initialized", "interstitial_ready",
                                        "interstitial_show", "interstitial_opened", "impression",
                                        "interstitial_closed"}));
}

TEST_F(LocalAdsTest, HeadlessARewardedVideoIsWatchedUnlessTheSettingSkipsIt) {
    struct Case {
        bool skip;
        const char* result;
    };
    for (const Case c : {Case{false, "result Finished"}, Case{true, "result Skipped"}}) {
        Services::Reset();
        Engine::Reset();
        SceneManager::CreateScene("Ads Test");
        // Services::Reset brings a fresh service, so the listener and the setting have to be put
        // in place again for each case.
        ads().AddListener(&recorder);
        ads().settings().skipAds = c.skip;
        InitializeNow();
        ASSERT_TRUE(ads().IsRewardedVideoAvailable());
        ads().ShowRewardedVideo();
        Step(2);
        EXPECT_EQ(recorder.events,
                  (std::vector<std::string>{"rewarded shown", "impression", "rewarded closed", c.result}));
        auto lines = Telemetry::ReadAll();
        EXPECT_EQ(lines.back()["event"], "rewarded_result");
        // Drops the 7 characters of "result ", leaving "Finished" or "Skipped" to compare with the
        // telemetry.
        EXPECT_EQ(lines.back()["parameters"]["result"], std::string(c.result).substr(7));
    }
}

TEST_F(LocalAdsTest, AShowWithoutAReadyAdFailsWithoutOpening) {
    ads().settings().fill = LocalAds::Fill::Never;
    InitializeNow();
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    ads().ShowRewardedVideo();
    Step(2);
    // The caller still gets a result, so it isn't left waiting, but there is no shown, closed or
    // impression event around it.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"result Failed"});
    EXPECT_EQ(ads().showing(), LocalAds::AdKind::None);
}

TEST_F(LocalAdsTest, ImpressionsCarryTheRevenueSettingOrNone) {
    InitializeNow();
    ads().settings().revenue = 0.5;
    // The answer is ignored; the call is made because it requests the ad that the next line shows.
    ads().IsInterstitialReady();
    ads().ShowInterstitial();
    Step(2);
    // The first ad has already closed, so the change affects the second impression alone. An empty
    // setting must arrive as no value, not as zero.
    ads().settings().revenue.reset();
    ads().IsInterstitialReady();
    ads().ShowInterstitial();
    Step(2);
    ASSERT_EQ(recorder.impressions.size(), 2u);
    EXPECT_EQ(recorder.impressions[0].adUnit, "interstitial");
    EXPECT_EQ(recorder.impressions[0].revenue, 0.5);
    EXPECT_FALSE(recorder.impressions[1].revenue.has_value());
}

TEST_F(LocalAdsTest, TheOverlayCountsDownInRealTimeWhileTheGameIsPaused) {
    ads().settings().overlay = true;
    ads().settings().adLength = 2.0f;
    InitializeNow();
    ads().IsRewardedVideoAvailable();
    ads().ShowRewardedVideo();
    Step();
    ASSERT_NE(ads().overlay(), nullptr);
    Time::SetTimeScale(0.0f); // what the ad manager does when the ad opens
    const float pausedAt = Time::GameTime();
    // Read halfway through the second second, away from the boundary where one frame more or less before
    // the countdown starts would change the number shown.
    Step(90);
    Text* countdown = nullptr;
    for (Text* t : ads().overlay()->GetComponentsInChildren<Text>())
        if (t->gameObject()->name() == "Countdown") countdown = t;
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), "Reward in 1");
    EXPECT_EQ(ads().showing(), LocalAds::AdKind::Rewarded);
    // Brings the total to 130 frames, about 2.17 seconds, so the ad has run out even if the
    // countdown began a frame late.
    Step(40);
    EXPECT_EQ(ads().showing(), LocalAds::AdKind::None);
    EXPECT_EQ(recorder.events.back(), "result Finished");
    // The ad is already over, but its overlay is checked one frame later, which leaves time for
    // its removal.
    Step();
    EXPECT_EQ(ads().overlay(), nullptr);
    EXPECT_EQ(Time::GameTime(), pausedAt) << "the game clock stood still throughout";
}

TEST_F(LocalAdsTest, ClickingTheCloseButtonEndsARewardedVideoSkipped) {
    ads().settings().overlay = true;
    // Five seconds is far longer than the few frames this test runs, so the ad can end only
    // through the button.
    ads().settings().adLength = 5.0f;
    InitializeNow();
    ads().IsRewardedVideoAvailable();
    ads().ShowRewardedVideo();
    Step();
    ASSERT_NE(ads().overlay(), nullptr);
    const Vector2 close = CloseButtonCentre();
    EXPECT_GT(close.x, 1080.0f * 0.75f) << "the close button sits in the top-right corner";
    // Screen y grows upwards here, so the top quarter lies above 1440 of 1920.
    EXPECT_GT(close.y, 1920.0f * 0.75f);
    // Press and release are given a frame each, so that the interface sees the button go down and
    // then come up, which makes a click.
    input.Press(0, close);
    Step();
    input.Release(0);
    Step();
    EXPECT_EQ(ads().showing(), LocalAds::AdKind::None);
    EXPECT_EQ(recorder.events.back(), "result Skipped");
}

TEST_F(LocalAdsTest, OneAdAtATime) {
    InitializeNow();
    ads().IsInterstitialReady();
    ads().ShowInterstitial();
    ads().IsRewardedVideoAvailable();
    // The interstitial has been accepted but hasn't opened yet, and that already blocks a second
    // show. The rewarded video fails at once, which puts its result first in the list, and the
    // interstitial then runs its normal course.
    ads().ShowRewardedVideo();
    Step(3);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"result Failed", "interstitial opened", "impression",
                                                         "interstitial closed"}));
}

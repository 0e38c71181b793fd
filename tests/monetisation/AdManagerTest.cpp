// The ad manager over the local ad network: interstitial pacing, rewarded answers, the game clock
// around an ad, the milestone app events, impressions, and the one manager kept across loads.
#include "content/Content.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Debug.h"
#include "platform/haptics/Haptics.h"
#include "tests/monetisation/AdWorld.h"

#include <optional>
#include <set>

namespace {
class AdManagerTest : public AdWorld {
protected:
    // Shows one interstitial and lets it run to its close.
    void WatchInterstitial() {
        // A failed ASSERT leaves only this helper, not the test that called it. It also needs a
        // function returning void, which is why WatchRewarded has none.
        ASSERT_TRUE(ads()->DisplayInterstitialAd(nullptr));
        Step(2);
    }
    // Starts a rewarded ad and lets it end; the caller's answer, or nothing when none came.
    std::optional<bool> WatchRewarded(const std::string& logId = "rw_test") {
        // Empty means that no answer came, which is not the same as false. The callback writes to
        // this local, so the ad has to end within the two frames below; a test with a longer ad
        // keeps its own answer.
        std::optional<bool> answer;
        ads()->DisplayRewardedAd(
            logId, [&](bool earned) { answer = earned; }, EventLogManager::RewardedTypes::Offer);
        Step(2);
        return answer;
    }
    static std::vector<std::string> AppEvents() { return Events("app-events"); }
};
} // namespace

TEST_F(AdManagerTest, NoInterstitialOnLevelTwoAndFromLevelThreeOnlyAfterThirtySecondsOfGameClock) {
    struct Case {
        int level;
        float clock;
        bool shown;
    };
    // Level 2 is refused however long the clock has run. Level 3 is tried on both sides of the
    // limit, at 29.9 and 30.0, and level 7 shows that the rule holds beyond the first allowed
    // level.
    const std::vector<Case> cases = {
        {2, 31.0f, false}, {2, 120.0f, false}, {3, 29.9f, false}, {3, 30.0f, true}, {7, 45.0f, true},
    };
    for (const Case& c : cases) {
        // Every case needs a clock that starts over: the third one stops at 29.9 after the second
        // has run to 120.
        ResetGameProcess();
        data().CurrentLevel = c.level;
        BuildAds();
        StepUntilClock(c.clock);
        // Starts as true, so the false expected of a refusal can only have been written by the
        // callback.
        bool answered = true;
        EXPECT_EQ(ads()->DisplayInterstitialAd([&](bool shown) { answered = shown; }), c.shown)
            << "level " << c.level << " at " << c.clock << " s";
        if (!c.shown) {
            EXPECT_FALSE(answered) << "a refused interstitial answers false at once";
        }
    }
}

TEST_F(AdManagerTest, AClosedInterstitialHoldsTheNextOneForTheDisplayPeriodAndAnEarnedRewardMovesThatOn) {
    struct Case {
        bool rewardAt110;
        float heldUntil;
    };
    // The interstitial at 100 holds the next one until 130; a reward earned at 110 starts the 30 s
    // again and holds it until 140.
    for (const Case c : {Case{false, 130.0f}, Case{true, 140.0f}}) {
        ResetGameProcess();
        data().CurrentLevel = 3;
        BuildAds();
        StepUntilClock(100.0f);
        WatchInterstitial();
        EXPECT_NEAR(ads()->LastAdDisplayTime, 100.0f, 0.1f);
        // The manager's own time is used rather than 100, because the clock stops on a frame that
        // may lie a little past the time asked for.
        float last = ads()->LastAdDisplayTime;
        if (c.rewardAt110) {
            StepUntilClock(110.0f);
            EXPECT_EQ(WatchRewarded(), true);
            EXPECT_NEAR(ads()->LastAdDisplayTime, 110.0f, 0.1f);
            last = ads()->LastAdDisplayTime;
            // Already past 130, where the interstitial alone would have let go, so a refusal here
            // must come from the reward.
            StepUntilClock(130.5f);
            EXPECT_FALSE(ads()->CanDisplayInterstitialAd()) << "the reward holds it past 130";
        }
        // Ties the measured time to the round figure in the table, which the two checks below only
        // use in their messages.
        EXPECT_NEAR(last + 30.0f, c.heldUntil, 0.1f);
        StepUntilClock(last + 29.9f);
        EXPECT_FALSE(ads()->CanDisplayInterstitialAd()) << "held until " << c.heldUntil;
        StepUntilClock(last + 30.0f);
        Step(); // one frame of margin for the float clock's rounding
        EXPECT_TRUE(ads()->CanDisplayInterstitialAd()) << "free again at " << c.heldUntil;
    }
}

TEST_F(AdManagerTest, ASkippedRewardedAdAnswersFalseAndDoesNotHoldBackInterstitials) {
    data().CurrentLevel = 3;
    network().settings().skipAds = true;
    BuildAds();
    StepUntilClock(50.0f);
    EXPECT_EQ(WatchRewarded(), false);
    // Neither the display time nor the reward count has moved, so at 50 s the interstitial is held
    // by nothing but the first 30 s, long over.
    EXPECT_EQ(ads()->LastAdDisplayTime, 0.0f);
    EXPECT_EQ(data().TotalRewardedCount, 0.0f);
    EXPECT_TRUE(ads()->CanDisplayInterstitialAd());
    auto failed = Lines("analytics", "custom_event");
    // Asserted before the entries are read by index. The order matters too: the tap is reported
    // first, then the failure.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0]["parameters"]["name"], "rw_tapped");
    EXPECT_EQ(failed[1]["parameters"]["name"], "rw_failed");
    EXPECT_EQ(failed[1]["parameters"]["values"]["eventName"], "rw_test");
    EXPECT_EQ(failed[1]["parameters"]["values"]["type"], "Offer");
}

TEST_F(AdManagerTest, InterstitialMilestonesSendTheirAppEventAndEveryRewardSendsOne) {
    data().CurrentLevel = 3;
    // Without a display period the 19 interstitials can follow one another with no waiting on the
    // clock.
    SetRemote("Ad_Display_Period", 0.0);
    BuildAds();
    for (int i = 0; i < 19; ++i)
        WatchInterstitial();
    EXPECT_EQ(data().TotalInterCount, 19.0f);
    std::vector<std::string> expected;
    // After 3, 5 and 7 the milestones come every third interstitial. The whole list is compared,
    // so an event sent at any other count, such as 4 or 8, fails the test.
    for (int n : {3, 5, 7, 10, 13, 16, 19})
        expected.push_back("Watched " + std::to_string(n) + " Fullscreen Video");
    EXPECT_EQ(AppEvents(), expected);

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(WatchRewarded(), true);
    auto events = AppEvents();
    // The interstitial events are still in the list, so only its last two entries are compared.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"Watched 1 Rewarded Video", "Watched 2 Rewarded Video"}));
    EXPECT_EQ(data().TotalRewardedCount, 2.0f);
}

TEST_F(AdManagerTest, ARewardedRequestDuringAnInterstitialAnswersFalseWithTheNotReadyEventAndAPulse) {
    data().CurrentLevel = 3;
    BuildAds();
    StepUntilClock(31.0f);
    ASSERT_TRUE(ads()->DisplayInterstitialAd(nullptr));
    Step(); // the interstitial is on screen
    int notReady = 0;
    // Subscribe takes the method as a template argument and the object as a pointer. The same pair
    // must be unsubscribed while the counter still exists, or the event would keep a pointer to a
    // dead local.
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } counter{&notReady};
    EventManager::OnAdIsNotReady.Subscribe<&Counter::Count>(&counter);
    // Emptied right before the request, so the one pulse counted below belongs to it.
    Haptics::ClearRecord();
    std::optional<bool> answer;
    EXPECT_FALSE(ads()->DisplayRewardedAd(
        "rw_test", [&](bool earned) { answer = earned; }, EventLogManager::RewardedTypes::Upgrade));
    EventManager::OnAdIsNotReady.Unsubscribe<&Counter::Count>(&counter);
    // No frame is stepped between the request and this check, so the answer must have come from
    // inside the call.
    EXPECT_EQ(answer, false) << "answered at once";
    EXPECT_EQ(notReady, 1);
    ASSERT_EQ(Haptics::played().size(), 1u);
    EXPECT_EQ(Haptics::played()[0].kind, Haptics::Kind::MediumImpact);
    EXPECT_TRUE(Lines("ads", "rewarded_available").empty()) << "the network is not even asked";
}

TEST_F(AdManagerTest, WithNoFillOrBeforeInitialisingARewardedRequestIsRefused) {
    network().settings().fill = LocalAds::Fill::Never;
    BuildAds();
    EXPECT_EQ(WatchRewarded(), false);
    ResetGameProcess();
    // The two frames that WatchRewarded steps are far short of these 10 s, so the request falls
    // before the network is ready.
    network().settings().initDelay = 10.0f;
    BuildAds();
    EXPECT_FALSE(AdManager::didInitialize());
    EXPECT_EQ(WatchRewarded(), false);
}

TEST_F(AdManagerTest, TheGameIsPausedBehindAnAdAndResumedAfter) {
    network().settings().overlay = true;
    // One second is 60 frames of 1/60 s. The first look comes after 32 frames, with the ad still
    // on, the second after 72, when it is over.
    network().settings().adLength = 1.0f;
    BuildAds();
    std::optional<bool> answer;
    ads()->DisplayRewardedAd(
        "rw_test", [&](bool earned) { answer = earned; }, EventLogManager::RewardedTypes::Upgrade);
    Step(2);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float pausedAt = Time::GameTime();
    Step(30);
    // The game clock stands still while the ad goes on to its end, so the length of the ad cannot
    // be measured in game time.
    EXPECT_EQ(Time::GameTime(), pausedAt);
    EXPECT_FALSE(answer.has_value());
    Step(40);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(answer, true);
}

TEST_F(AdManagerTest, AnAdOverAPausedOfferLeavesItPausedWhenNoRewardCameAndLogsBothSides) {
    network().settings().skipAds = true;
    BuildAds();
    // Set before the ad, so that the end of the ad has to bring back the scale it found: 0 here,
    // not 1.
    Time::SetTimeScale(0.0f); // an offer pop-up is open
    Debug::Capture log;
    EXPECT_EQ(WatchRewarded(), false);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains(" -$- Will pause: AdManager::OnRewardedShown"));
    // The log tells of the unpausing even though the scale stays 0, because the ad's own pause
    // ends while the offer's remains.
    EXPECT_TRUE(log.Contains(" -$- Will unpause: AdManager::OnRewardedResult callback"));
    EXPECT_TRUE(log.Contains(" -$- AdManager::OnRewardedResult: Skipped"));
}

TEST_F(AdManagerTest, ImpressionsGoToEventAnalyticsTwiceAndOneWithoutRevenueIsWorthZero) {
    data().CurrentLevel = 3;
    // Leaves the impression with no revenue at all, which must be reported as the number 0 and not
    // left out.
    network().settings().revenue.reset();
    BuildAds(); // the banner's impression comes in here
    auto impressions = Lines("event-analytics");
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["event"], "ad_impression");
    EXPECT_EQ(impressions[1]["event"], "custom_ad_impression");
    const auto& p = impressions[0]["parameters"];
    std::vector<std::string> keys;
    for (auto it = p.begin(); it != p.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(p["ad_format"], "banner");
    EXPECT_EQ(p["currency"], "USD");
    EXPECT_EQ(p["value"], 0.0);
    // Both events carry the same parameters, so the checks on the first one hold for the second
    // too.
    EXPECT_EQ(impressions[1]["parameters"], p);

    // A null impression must be ignored: the count stays at the banner's two lines.
    ads()->OnImpressionTrackedEvent(nullptr);
    EXPECT_EQ(Lines("event-analytics").size(), 2u) << "no data, no report";
}

TEST_F(AdManagerTest, TheApplicationKeyComesFromConfigurationAndIsNeverLogged) {
    SetRemote("Ad_Sdk_App_Key", "85460dcd9");
    // Capturing starts before the ads are built, so whatever is logged while the network is being
    // set up is searched too.
    Debug::Capture log;
    BuildAds();
    EXPECT_EQ(ads()->adSdkAppKey, "85460dcd9");
    // Telemetry says only that a key is there. The loops below then look for its text in every
    // captured log line and every telemetry line.
    EXPECT_EQ(Lines("ads", "sdk_initialize")[0]["parameters"]["app_key"], "set");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("85460dcd9"), std::string::npos) << line.text;
    for (auto& line : Telemetry::ReadAll())
        EXPECT_EQ(line.dump().find("85460dcd9"), std::string::npos);
}

TEST_F(AdManagerTest, OneManagerIsKeptAcrossLevelsAndARestartShowsItsInterstitial) {
    RegisterContent();
    data().CurrentLevel = 3;
    SceneManager::LoadScene(4);
    Step(3);
    AdManager* kept = ads();
    ASSERT_NE(kept, nullptr);
    // Level 3 and 31 s meet both conditions for an interstitial, so the restart is free to show
    // one.
    StepUntilClock(31.0f);
    GameManager::Instance()->RestartLevel();
    Step(4);
    EXPECT_EQ(Lines("ads", "interstitial_show").size(), 1u);
    // A second manager left by the reload would hear the same ad and bring this to 2.
    EXPECT_EQ(data().TotalInterCount, 1.0f) << "heard once, by the one manager";
    // Counts managers on the root objects of all loaded scenes; each comparison adds 0 or 1.
    int managers = 0;
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* root : s->rootObjects())
            managers += root->GetComponent<AdManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    // The same object as before the restart, not a new one in its place, which is also why the
    // network was initialised only once.
    EXPECT_EQ(ads(), kept);
    EXPECT_EQ(Lines("ads", "sdk_initialize").size(), 1u);
}

// The analytics reports on small levels: the milestone table, the rewarded and pop-up event pairs, the
// one-time review prompt, and the single event-analytics starter with its impression reports.
#include "monetisation/AttributionController.h"
#include "monetisation/ControllerEventAnalytics.h"
#include "monetisation/EventLogManager.h"
#include "platform/Application.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalReview.h"
#include "tests/ui/ScreensWorld.h"

namespace {

class AnalyticsReportsTest : public ScreensWorld {
protected:
    // The editor flag is static state on Application, and the table test's last case leaves it
    // true. Clearing it here, before the base tears down, keeps later tests from running as if in
    // the editor.
    void TearDown() override {
        Application::SetEditor(false);
        ScreensWorld::TearDown();
    }
    // Builds a level with the two reporting components, as a level scene has them.
    void BuildReporting(int level) {
        BuildScreens(level, [] {
            GameObject::New("EventLogManager")->AddComponent<EventLogManager>();
            GameObject::New("AttributionController")->AddComponent<AttributionController>();
        });
    }
    // Names come back in file order, repeats included, so back() is the newest event and size()
    // counts everything the service has logged during the test.
    static std::vector<std::string> EventNames(std::string_view service) {
        std::vector<std::string> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["service"] == service) out.push_back(line["event"]);
        return out;
    }
    // Stores a token for five levels only: level 30 gets "tk30ab", while 5, 25 and 150 get none.
    // The expected strings in the tests below are built to this pattern.
    static void ConfigureTokens() {
        for (int level : {10, 20, 30, 40, 50})
            SetRemote(AttributionController::TokenKey(level), "tk" + std::to_string(level) + "ab");
    }
};

TEST_F(AnalyticsReportsTest, CompletedMilestonesFollowTheTable) {
    struct Case {
        int level;
        bool editor;
        bool reported;
        const char* token; // nullptr: no attribution event
    };
    // Level 25 is no milestone and sends nothing; 30 sends both the reports and its token; 150 and
    // 5 are reported but have no token. In the editor the reports stop, yet level 10 still sends
    // its token.
    const Case cases[] = {
        {25, false, false, nullptr}, {30, false, true, "tk30ab"}, {150, false, true, nullptr},
        {5, false, true, nullptr},   {10, true, false, "tk10ab"}, {150, true, false, nullptr},
    };
    ConfigureTokens();
    BuildReporting(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Application::SetEditor(c.editor);
        // The tracked tokens are cleared for each case, so one token at most is expected below.
        // Telemetry keeps growing across the cases, which is why its counts are compared with
        // those taken just before the call.
        Services::LocalAttributionService().Reset();
        const size_t endsBefore = Lines("event-analytics", "level_end").size();
        const size_t appBefore = EventNames("app-events").size();
        // LogCompletedEvents takes no level and works from the saved CurrentLevel, so setting that
        // is enough; the scene built for level 2 stays in place for all six cases.
        data().CurrentLevel = c.level;
        AttributionController::LogCompletedEvents();
        const auto ends = Lines("event-analytics", "level_end");
        ASSERT_EQ(ends.size(), endsBefore + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(ends.back()["parameters"]["LEVEL_NAME"], c.level);
            EXPECT_EQ(EventNames("app-events").back(), "Completed Level " + std::to_string(c.level));
        }
        EXPECT_EQ(EventNames("app-events").size(), appBefore + (c.reported ? 1 : 0));
        const auto& tracked = Services::LocalAttributionService().tracked();
        if (c.token) {
            ASSERT_EQ(tracked.size(), 1u);
            EXPECT_EQ(tracked[0], c.token);
        } else {
            EXPECT_TRUE(tracked.empty());
        }
    }
    // The tokens never reach the telemetry file.
    for (auto& line : Telemetry::ReadAll())
        EXPECT_EQ(line.dump().find("tk30ab"), std::string::npos) << line.dump();
}

TEST_F(AnalyticsReportsTest, NextLevelReportsTheCompletedLevelBeforeItAdvances) {
    ConfigureTokens();
    BuildReporting(2);
    data().CurrentLevel = 10;
    GameManager::Instance()->NextLevel();
    const auto ends = Lines("event-analytics", "level_end");
    ASSERT_EQ(ends.size(), 1u);
    // The order inside NextLevel matters: had it advanced first, the report would carry 11 and the
    // token lookup would miss, as only 10, 20, 30, 40 and 50 have one.
    EXPECT_EQ(ends[0]["parameters"]["LEVEL_NAME"], 10);
    EXPECT_EQ(Services::LocalAttributionService().tracked(), std::vector<std::string>{"tk10ab"});
    EXPECT_EQ(data().CurrentLevel, 11);
}

TEST_F(AnalyticsReportsTest, ARewardedAdSendsItsTapThenItsOutcome) {
    BuildReporting(2);
    // Both outcomes run in one scene. The taps add up, one after the first pass and two after the
    // second, but each outcome has its own event name, so exactly one line of it is expected in
    // either pass.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        network().settings().skipAds = skip;
        const size_t tappedBefore = CustomEvents("rw_tapped").size();
        ASSERT_TRUE(AdManager::Instance()->DisplayRewardedAd(
            "rw_IncomeIncremental", [](bool) {}, EventLogManager::RewardedTypes::Upgrade));
        // An ad opens one frame after it is shown and ends on the next, so four frames leave room
        // for the outcome to be logged before it is read.
        Step(4);
        const auto tapped = CustomEvents("rw_tapped");
        ASSERT_EQ(tapped.size(), tappedBefore + 1);
        EXPECT_EQ(tapped.back()["eventName"], "rw_IncomeIncremental");
        EXPECT_EQ(tapped.back()["type"], "Upgrade");
        const auto outcome = CustomEvents(skip ? "rw_failed" : "rw_successful");
        ASSERT_EQ(outcome.size(), 1u);
        EXPECT_EQ(outcome[0]["eventName"], "rw_IncomeIncremental");
        EXPECT_EQ(outcome[0]["type"], "Upgrade");
    }
}

TEST_F(AnalyticsReportsTest, APopUpSendsShownAndNoThanksWithTheLowerCaseKey) {
    BuildReporting(2);
    EventLogManager::LogPopUpEvent("rw_highscoreBoosters", true);
    EventLogManager::LogPopUpEvent("rw_highscoreBoosters", false);
    // The event name has a space in it and is matched exactly. The payload key is "eventname" here
    // but "eventName" in the rewarded events, and JSON keys are case-sensitive, so the two can't
    // be interchanged.
    const auto shown = CustomEvents("popup_shown event");
    const auto declined = CustomEvents("popup_no_thanks");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(shown[0]["eventname"], "rw_highscoreBoosters");
    EXPECT_EQ(declined[0]["eventname"], "rw_highscoreBoosters");
}

TEST_F(AnalyticsReportsTest, TheReviewPromptStartsOnceAtTheThirdLevel) {
    BuildReporting(2);
    Step(3);
    EXPECT_TRUE(EventNames("review").empty());
    EXPECT_FALSE(data().StoreReviewDone);
    // The reset drops the scene but neither the saved flag nor the telemetry, so the next build
    // acts as a new level load in the same game.
    Engine::Reset();

    BuildReporting(3);
    EXPECT_TRUE(data().StoreReviewDone); // at once, before any answer
    Step(3);
    const std::vector<std::string> prompt = {"request_flow", "flow_ready", "launch_flow", "answer"};
    EXPECT_EQ(EventNames("review"), prompt);
    EXPECT_FALSE(EventLogManager::Instance()->reviewRunning());
    Engine::Reset();

    // Level 3 again (a restart): never asked twice.
    BuildReporting(3);
    Step(3);
    // The count covers the whole test, so four lines means the first prompt's four and nothing
    // from this load.
    EXPECT_EQ(EventNames("review").size(), prompt.size());
}

TEST_F(AnalyticsReportsTest, AFailedReviewRequestEndsThePromptSilently) {
    // Set before the build, because loading level 3 is what starts the request.
    Services::LocalReviewService().settings().failRequests = true;
    BuildReporting(3);
    Step(3);
    EXPECT_EQ(EventNames("review"), (std::vector<std::string>{"request_flow", "flow_error"}));
    // The flag is set even though the player never saw a prompt, so a failed request uses up the
    // one chance.
    EXPECT_TRUE(data().StoreReviewDone);
}

TEST_F(AnalyticsReportsTest, TheReviewDialogRecordsTheStarsTapped) {
    // With the window on, the prompt waits for a tap; in the earlier test, without this setting,
    // the answer arrives by itself within three frames.
    Services::LocalReviewService().settings().window = true;
    BuildReporting(3);
    Step(3);
    GameObject* dialog = Services::LocalReviewService().dialog();
    ASSERT_NE(dialog, nullptr);
    Button* four = nullptr;
    for (Button* b : dialog->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == "Star4") four = b;
    // The null check comes first, so a dialog without a "Star4" button fails the test instead of
    // crashing it.
    ASSERT_TRUE(four && four->Press());
    Step(2);
    EXPECT_EQ(Services::LocalReviewService().dialog(), nullptr);
    const auto answers = Lines("review", "answer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["parameters"]["stars"], 4);
    EXPECT_FALSE(EventLogManager::Instance()->reviewRunning());
}

TEST_F(AnalyticsReportsTest, ASecondEventAnalyticsStarterRemovesItselfAndReportsNothing) {
    BuildReporting(2);
    GameObject* first = GameObject::New("ControllerEventAnalytics");
    first->AddComponent<ControllerEventAnalytics>();
    GameObject* second = GameObject::New("ControllerEventAnalytics");
    second->AddComponent<ControllerEventAnalytics>();
    // The Ref turns false once its object is destroyed, while the raw pointer would be left
    // dangling after the step.
    Ref<GameObject> secondRef = second;
    Step();
    EXPECT_EQ(ControllerEventAnalytics::Instance(), first->GetComponent<ControllerEventAnalytics>());
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Lines("event-analytics", "check_dependencies").size(), 1u);
    EXPECT_EQ(Lines("event-analytics", "default_instance").size(), 1u);

    // One rewarded ad's impression: two reports from the starter, two from the ad manager.
    const size_t before = Lines("event-analytics", "ad_impression").size();
    AdManager::Instance()->DisplayRewardedAd(
        "rw_x", [](bool) {}, EventLogManager::RewardedTypes::Offer);
    Step(4);
    const auto impressions = Lines("event-analytics", "ad_impression");
    // Must stop the test on a mismatch, since the next line indexes the first new entry: with two
    // impressions logged earlier, the new ones sit at 2 and 3.
    ASSERT_EQ(impressions.size(), before + 2);
    const auto& mine = impressions[before]["parameters"];
    // Reuses the ad_impression count, so this also requires that both event names had been logged
    // equally often before this ad.
    EXPECT_EQ(Lines("event-analytics", "custom_ad_impression").size(), before + 2);
    EXPECT_EQ(mine["currency"], "USD");
    EXPECT_GT(mine["value"].get<double>(), 0.0);
}

} // namespace

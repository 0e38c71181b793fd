// The offers of the skill canvas: which level-start offer is due, the pop-up's texts, claiming by a
// rewarded ad and declining, each pop-up skill's effect, the continue and new-pen offers, and the
// pop-up as a modal widget (game time stopped, taps on it do not start the level).
#include "core/EventManager.h"
#include "platform/input/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerMovementController.h"
#include "skills/SkillSettings.h"
#include "tests/skills/SkillWorld.h"

#include <map>
#include <optional>
#include <set>

using Types = SkillSettings::SkillTypes;

namespace {
// The tests open an offer by building a level whose number is due one, or by invoking an
// EventManager event once the level runs, and then press the pop-up's claim or no-thanks button.
// Results are read back from the progress record, the preferences, the time scale, the player
// state and telemetry. Progress values and ad settings go in before BuildLevel, because a
// level-start offer already opens in the level's first frames. A test that runs several cases
// resets the process between them, since this state is shared process-wide.
class SkillOffersTest : public SkillWorld {
protected:
    // Walks the runner to the end-game strip and lets its stack run out there with a continue due.
    void HoldOnTheStrip() {
        // The runner goes through Run and OnFinishWall to reach Hold, and each change must be
        // accepted. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(PlayerController::ChangeState(PlayerController::PlayerStates::Run));
        ASSERT_TRUE(PlayerController::ChangeState(PlayerController::PlayerStates::OnFinishWall));
        ASSERT_TRUE(PlayerController::ChangeState(PlayerController::PlayerStates::Hold));
    }
    PlayerMovementController* movement() const { return runner()->GetComponent<PlayerMovementController>(); }
};
} // namespace

TEST_F(SkillOffersTest, WithTheDefaultsTheLevelStartOffersFallOnTheirLevels) {
    // Three series without a clash: the increment from level 5 every 4 levels, the double stack
    // from 7 every 4, and the double income from 10 every 8.
    const std::map<int, Types> due = {
        {5, Types::PermanentlyIncrementStack}, {7, Types::Permanently2XStack},
        {9, Types::PermanentlyIncrementStack}, {10, Types::PermanentlyDoubleIncome},
        {11, Types::Permanently2XStack},       {13, Types::PermanentlyIncrementStack},
        {15, Types::Permanently2XStack},       {17, Types::PermanentlyIncrementStack},
        {18, Types::PermanentlyDoubleIncome},  {19, Types::Permanently2XStack},
    };
    for (int level = 1; level <= 20; ++level) {
        // The level is an argument and the call is static, so no scene has to be built.
        std::optional<Types> offer = SkillCanvasManager::LevelStartOffer(level);
        auto it = due.find(level);
        // A level missing from the table must give no offer at all, so a surplus offer fails the
        // test just as a missing one does.
        if (it == due.end())
            EXPECT_FALSE(offer.has_value()) << "level " << level;
        else
            EXPECT_EQ(offer, it->second) << "level " << level;
    }
}

TEST_F(SkillOffersTest, AFrequencyOfZeroOffersOnlyAtTheStartLevelAndANegativeOneActsAsItsSize) {
    struct Case {
        int frequency;
        std::vector<int> levelsWithTheOffer; // among 5..14
    };
    // With 0 there is no repeat after level 5. With -4 the step is 4, giving 5, 9 and 13; the next
    // would be 17, past the range.
    for (const Case& c : {Case{0, {5}}, Case{-4, {5, 9, 13}}}) {
        ResetGameProcess();
        SetRemote("+10_StackCount_Offer_Frequency", c.frequency);
        // A start level of 100 lies beyond the last level asked about, 14, so neither of the other
        // offers can take a level from the increment.
        SetRemote("x2_StackCount_Offer_StartLevel", 100); // the other two out of the way
        SetRemote("x2_Money_Offer_StartLevel", 100);
        BuildLevel(1);
        std::vector<int> levels;
        for (int level = 5; level <= 14; ++level)
            if (SkillCanvasManager::LevelStartOffer(level) == Types::PermanentlyIncrementStack)
                levels.push_back(level);
        EXPECT_EQ(levels, c.levelsWithTheOffer) << "frequency " << c.frequency;
    }
}

TEST_F(SkillOffersTest, LevelFiveOpensTheIncrementOfferOverTheDoubleStackBeforeTheFirstTap) {
    // Subscribed before BuildLevel, because the offer opens, and the event fires, while the level
    // runs its first frames.
    EventRecorder<bool> status(EventManager::OnPopUpStatusChange);
    BuildLevel(5);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(popup()->currentSkillSettings()->SkillType, Types::PermanentlyIncrementStack);
    EXPECT_EQ(Title(), "+10 More Level");
    // The saved stack level is 0 in a fresh record, and the offer adds 10 to it.
    EXPECT_EQ(Description(), "Level 0 >> 10");
    EXPECT_EQ(popup()->_skillIcon->sprite(), popup()->currentSkillSettings()->SkillImage());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Idle);
    ASSERT_EQ(status.count(), 1u);
    EXPECT_FALSE(std::get<0>(status.values[0])) << "the HUD hides its hints";
    auto shown = CustomEvents("popup_shown event");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["eventname"], popup()->currentSkillSettings()->SkillEventKeyName());
}

TEST_F(SkillOffersTest, ATapOnAnOpenOfferDoesNotStartTheLevel) {
    BuildLevel(5);
    ASSERT_TRUE(PopupOpen());
    Screen::SetSize(1080, 1920);
    // The same point is tapped before and after declining, so the open pop-up is the only thing
    // that can make the outcome differ.
    input.Tap({540.0f, 300.0f}); // on the dim backdrop, away from the buttons
    Step(2);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Idle);
    Decline();
    input.Tap({540.0f, 300.0f});
    Step(2);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Run)
        << "once it is closed, a tap starts";
}

TEST_F(SkillOffersTest, ClaimingTheIncrementAddsTenPiecesForGoodAndResumesTheGame) {
    EventRecorder<bool> status(EventManager::OnPopUpStatusChange);
    // The count and its level are seeded alike; the claim must raise both by ten, from 3 to 13.
    data().StartStackCount = 3;
    data().StartStackCountLevel = 3;
    BuildLevel(5);
    Claim();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The added pieces need some game time to arrive, which passes again only because the claim
    // restored the time scale.
    StepSeconds(0.5f);
    EXPECT_EQ(count(), 13);
    EXPECT_EQ(data().StartStackCount, 13.0f);
    EXPECT_EQ(data().StartStackCountLevel, 13);
    // One event for the opening, carrying false, and one for the closing, carrying true.
    ASSERT_EQ(status.count(), 2u);
    EXPECT_TRUE(std::get<0>(status.values[1])) << "the runner is still idle: the HUD shows its hints again";
    EXPECT_EQ(CustomEvents("rw_successful").size(), 1u);
    EXPECT_EQ(SkillCatalog::Records()[0]->SkillName(), "+10 More Level") << "the rewritten title stays";
}

TEST_F(SkillOffersTest, DoubleIncomeAtIncomeLevelZeroDoublesTheIncomeOnly) {
    BuildLevel(10);
    EXPECT_EQ(Title(), "Double Income");
    // Twice level 0 is still 0, so the text shows no gain although the income itself goes from 2
    // to 4.
    EXPECT_EQ(Description(), "Level 0 >> 0");
    Claim();
    EXPECT_EQ(data().Income, 4.0f);
    EXPECT_EQ(data().IncomeLevel, 0);
}

TEST_F(SkillOffersTest, DoubleStackWithTwelvePiecesAddsTwelve) {
    data().StartStackCount = 12;
    data().StartStackCountLevel = 12;
    BuildLevel(7);
    StepSeconds(0.2f);
    // Checks that the twelve saved pieces are on the runner before the claim, so that the 24 later
    // can only come from doubling.
    ASSERT_EQ(count(), 12);
    EXPECT_EQ(Description(), "Level 12 >> 24");
    Claim();
    StepSeconds(0.5f);
    EXPECT_EQ(count(), 24);
    EXPECT_EQ(data().StartStackCount, 24.0f);
    EXPECT_EQ(data().StartStackCountLevel, 24);
}

TEST_F(SkillOffersTest, AClaimWithoutTheRewardLeavesTheOfferOpenAndTheGamePaused) {
    struct Case {
        const char* what;
        LocalAds::Fill fill;
        bool skip;
        size_t notReady;
    };
    for (const Case& c :
         {Case{"skipped", LocalAds::Fill::Always, true, 0}, Case{"no ad", LocalAds::Fill::Never, false, 1}}) {
        ResetGameProcess();
        // Set after the reset, which puts the services back, and before BuildLevel, whose first
        // frames initialise the ad network.
        network().settings().fill = c.fill;
        network().settings().skipAds = c.skip;
        // Created after the reset because that also restores the event bus; each case so counts
        // from zero.
        EventRecorder<> notReady(EventManager::OnAdIsNotReady);
        BuildLevel(5);
        // Claim only insists that the button accepts the press, so it returns normally when no
        // reward follows.
        Claim();
        EXPECT_TRUE(PopupOpen()) << c.what;
        EXPECT_EQ(Time::TimeScale(), 0.0f) << c.what;
        EXPECT_EQ(data().StartStackCount, 0.0f) << c.what;
        EXPECT_EQ(notReady.count(), c.notReady) << c.what;
    }
}

TEST_F(SkillOffersTest, DecliningALevelStartOfferChangesNothingAndLogsIt) {
    BuildLevel(5);
    Decline();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(data().StartStackCount, 0.0f);
    auto declined = CustomEvents("popup_no_thanks");
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(declined[0]["eventname"], SkillCatalog::Records()[0]->SkillEventKeyName());
}

TEST_F(SkillOffersTest, TheContinueClaimedAddsTheBonusStackAndTheRunnerPausesWhileItArrives) {
    BuildLevel(2);
    HoldOnTheStrip();
    // A speed that differs from the start speed, so the checks below can tell a restored start
    // speed from a kept one.
    movement()->_speed = 3.0f; // slowed on the strip
    EventManager::OnContinueOffer.Invoke();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "Continue +200 Stack");
    Claim();
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::OnFinishWall);
    EXPECT_TRUE(skills()->ShouldGameFinish) << "no second continue in this level";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Our scene subscribes the runner before SkillManager: the runner gets its start speed, then is
    // stopped (the strip's acceleration picks it up again from 0) and 1.7 s later given that start
    // speed back. In the other order it would run on at once and fall back to 3 after 1.7 s.
    const float start = movement()->startSpeed();
    EXPECT_LT(movement()->_speed, 0.5f);
    // These 1.6 seconds end before the 1.7 second mark and the next 0.2 pass it, so the two checks
    // lie on either side of the moment the speed returns.
    StepSeconds(1.6f);
    EXPECT_LT(movement()->_speed, start * 0.5f);
    StepSeconds(0.2f);
    EXPECT_GE(movement()->_speed, start);
    EXPECT_EQ(count(), 200);
}

TEST_F(SkillOffersTest, TheContinueDeclinedWinsTheLevel) {
    BuildLevel(2);
    HoldOnTheStrip();
    EventRecorder<> wins(EventManager::OnGameWin);
    EventManager::OnContinueOffer.Invoke();
    Decline();
    EXPECT_EQ(wins.count(), 1u);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Finish);
    EXPECT_EQ(count(), 0);
    // Only the claimed continue sets this flag; after a decline it stays false even though the
    // level is over.
    EXPECT_FALSE(skills()->ShouldGameFinish);
}

TEST_F(SkillOffersTest, TheNewPenOfferShowsTheNextGiftSkinAndDecliningSkipsIt) {
    // The index picks the icon by position and also forms the preference key, here GiftSkin2Equip.
    data().GiftSkinIndex = 2;
    BuildLevel(2);
    EventManager::OnGiftCompleted.Invoke();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Title(), "New Pen!");
    EXPECT_EQ(popup()->_skillIcon->sprite(), SkillCatalog::GiftSkinIcons()[2]);
    Decline();
    EXPECT_FALSE(data().IsSkinEquipt);
    EXPECT_EQ(PlayerPrefs::GetInt("GiftSkin2Equip", 0), 0);
    EXPECT_EQ(data().GiftSkinIndex, 3) << "the next gift meter offers the following skin";

    // The level is not rebuilt, so the same pop-up must open again and now use index 3, to which
    // the decline moved on.
    EventManager::OnGiftCompleted.Invoke();
    ASSERT_TRUE(PopupOpen()) << "a second offer in the level opens visibly";
    EXPECT_EQ(popup()->_skillIcon->sprite(), SkillCatalog::GiftSkinIcons()[3]);
    Claim();
    EXPECT_TRUE(data().IsSkinEquipt);
    EXPECT_EQ(data().CurrentGiftSkinIndex, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("GiftSkin3Equip", 0), 1);
}

TEST_F(SkillOffersTest, TheDKeyMakesEveryLaterJumpTheLongOne) {
    BuildLevel(2);
    input.KeyPress(KeyCode::D);
    Step();
    EXPECT_EQ(SkillManager::ActiveSkill, SkillManager::ActiveSkills::OnEndGameJumpSkill);
}

TEST_F(SkillOffersTest, TheCatalogueHoldsOneRecordOfEveryTypeWithAnIconAndAKey) {
    std::set<int> types;
    for (const auto& r : Resources::LoadAll<SkillSettings>("Skills")) {
        types.insert(static_cast<int>(r->SkillType));
        EXPECT_NE(r->SkillImage(), nullptr);
        EXPECT_FALSE(r->SkillEventKeyName().empty());
    }
    // These are the enum's numeric values, so adding or renumbering a skill type means changing
    // this list.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // GiftSkinIndex selects an icon by position, so the number of icons has to match the number of
    // gift skins.
    EXPECT_EQ(Resources::LoadAll<Sprite>("GiftSkinUIs").size(),
              static_cast<size_t>(RunnerBuilder::GiftSkinCount));
}

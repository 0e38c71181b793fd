// The level-end screen on a small level: the wheel's fields by angle and the amounts on offer, claim
// against decline, the gift meter's fills and their labels, the gift pictures running out, and the
// restart panel after a loss.
#include "core/LevelManager.h"
#include "platform/Application.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/ui/ScreensWorld.h"

#include <fstream>

namespace {

class EndGameScreenTest : public ScreensWorld {
protected:
    // Opens the wheel at once and puts its cursor at `degrees`, with the amount read from there.
    static void OpenWheelAt(float degrees) {
        screen()->OpenWheelSpinner(0.0f);
        Engine::Step(1.0f / 60.0f);
        SetCursor(degrees);
        screen()->SpinWheel();
    }
    // The level's winnings and the finish multiplier, as the runner reports them at the win.
    void Finish(float winnings, float multiplier) {
        level()->InGameMoney = winnings;
        EventManager::OnGetFinishMoney.Invoke(multiplier);
    }
    static void SetCursor(float degrees) {
        screen()->_cursorParent->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
    static std::string Offer() { return screen()->_multiplyText->text(); }
    static std::string Percent() { return screen()->_giftPercentText->text(); }
    static Animator* animator() { return screen()->GetComponent<Animator>(); }
};

TEST_F(EndGameScreenTest, TheCursorAngleChoosesTheFieldWithItsBorders) {
    struct Case {
        float angle;
        float factor;
        int field;
    };
    const Case cases[] = {
        {0.0f, 5, 0},   {3.0f, 5, 0},  {7.9f, 5, 0},   {-7.9f, 5, 0},  {8.0f, 3, 1},   {12.0f, 3, 1},
        {16.9f, 3, 1},  {-8.0f, 3, 2}, {-12.0f, 3, 2}, {-16.9f, 3, 2}, {-17.0f, 2, 3}, {-20.0f, 2, 3},
        {-27.0f, 2, 3}, {17.0f, 2, 4}, {20.0f, 2, 4},  {27.0f, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const auto chosen = EndGameUIManager::FieldAt(c.angle);
        EXPECT_EQ(chosen.factor, c.factor);
        EXPECT_EQ(chosen.field, c.field);
    }
}

TEST_F(EndGameScreenTest, TheWheelMultipliesTheWinningsTimesTheFinishMultiplierAndMarksItsField) {
    BuildScreens(2);
    Finish(120.0f, 2.5f);
    EXPECT_EQ(Offer(), "300");
    EXPECT_FLOAT_EQ(screen()->cachedMoney(), 300.0f);

    struct Case {
        float angle;
        float amount;
        const char* label;
        int field;
    };
    const Case cases[] = {
        {3.0f, 1500.0f, "1.5K", 0}, {12.0f, 900.0f, "900", 1}, {-12.0f, 900.0f, "900", 2},
        {-20.0f, 600.0f, "600", 3}, {20.0f, 600.0f, "600", 4}, {340.0f, 600.0f, "600", 3}, // 340° reads −20°
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetCursor(c.angle);
        screen()->SpinWheel();
        EXPECT_FLOAT_EQ(screen()->multiply(), c.amount);
        EXPECT_EQ(Offer(), c.label);
        for (int f = 0; f < 5; ++f) {
            const Color colour = screen()->_wheelMultiplierTexts[static_cast<size_t>(f)]->color();
            if (f == c.field)
                EXPECT_NEAR(colour.g, 0.22f, 1e-6f) << "field " << f;
            else
                EXPECT_EQ(colour.g, 1.0f) << "field " << f;
        }
        EXPECT_FLOAT_EQ(screen()->cachedMoney(), 300.0f); // the plain winnings stay
    }
}

TEST_F(EndGameScreenTest, AWinOpensTheWheelAfterASecondThatSwingsAndOffersNoThanksTwoSecondsLater) {
    BuildScreens(2); // below the upgrade panel's start level
    EventManager::OnGameWin.Invoke();
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown(EndObject("WinPanel")));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(EndObject("WinPanel")));
    EXPECT_EQ(animator()->currentStateName(), "Gift");
    const float before = screen()->_cursorParent->localEulerAngles().z;
    StepSeconds(0.3f);
    EXPECT_NE(screen()->_cursorParent->localEulerAngles().z, before); // the cursor sweeps
    EXPECT_FALSE(Shown(EndObject("NoThanksButton")));
    StepSeconds(1.8f);
    EXPECT_TRUE(Shown(EndObject("NoThanksButton")));
    EXPECT_EQ(CustomEvents("popup_shown event").size(), 1u);
}

TEST_F(EndGameScreenTest, FromTheThirdLevelTheUpgradePanelComesFirst) {
    BuildScreens(3);
    EventRecorder<> upgrade(EventManager::OnOpenUpgradeUi);
    EventManager::OnGameWin.Invoke();
    StepSeconds(1.1f);
    EXPECT_EQ(upgrade.count(), 1u);
    StepSeconds(0.2f);
    GameObject* panel = canvas()->_endGameFinishUpgradeParent.Get();
    ASSERT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(EndObject("WinPanel")));
    // Declining the panel asks for the wheel half a second later.
    Button* noThanks = nullptr;
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == "NoThanksButton") noThanks = b;
    ASSERT_TRUE(noThanks && noThanks->Press());
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown(EndObject("WinPanel")));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(EndObject("WinPanel")));
}

TEST_F(EndGameScreenTest,
       AClaimPaysTheWheelsAmountAndLeavesAfterTwoSecondsADeclinePaysThePlainWinningsAtOnce) {
    BuildScreens(2);
    data().Money = 50.0f;
    Finish(120.0f, 2.5f);
    OpenWheelAt(3.0f);
    ASSERT_TRUE(screen()->_continueButton->Press());
    Step(4); // the rewarded ad plays to its end
    EXPECT_FLOAT_EQ(data().Money, 1550.0f);
    EXPECT_FALSE(screen()->_continueButton->interactable());
    EXPECT_EQ(LevelsCompleted(), 0u);
    StepSeconds(1.5f);
    EXPECT_EQ(screen()->_playerMoney->text(), "1550"); // rolled up to the new balance
    EXPECT_EQ(LevelsCompleted(), 0u);
    StepSeconds(0.6f);
    EXPECT_EQ(LevelsCompleted(), 1u);
    Engine::Reset();

    BuildScreens(2);
    data().Money = 50.0f;
    Finish(120.0f, 2.5f);
    OpenWheelAt(3.0f);
    StepSeconds(2.1f);
    const size_t completedBefore = LevelsCompleted();
    ASSERT_TRUE(screen()->_noThanksButton->Press());
    EXPECT_FLOAT_EQ(data().Money, 350.0f);
    EXPECT_EQ(LevelsCompleted(), completedBefore + 1);
    EXPECT_EQ(CustomEvents("popup_no_thanks").size(), 1u);
}

TEST_F(EndGameScreenTest, AClaimWithoutTheRewardPaysNothingAndKeepsTheCursorStopped) {
    BuildScreens(2);
    network().settings().fill = LocalAds::Fill::Never;
    Finish(120.0f, 2.5f);
    screen()->OpenWheelSpinner(0.0f);
    Step(2);
    ASSERT_TRUE(screen()->_continueButton->Press());
    const float stopped = screen()->_cursorParent->localEulerAngles().z;
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(data().Money, 0.0f);
    EXPECT_FLOAT_EQ(screen()->_cursorParent->localEulerAngles().z, stopped);
    EXPECT_EQ(LevelsCompleted(), 0u);
}

TEST_F(EndGameScreenTest, TheTenthWinFillsTheMeterInSinglePrecisionAndOpensTheNewPenOffer) {
    BuildScreens(2);
    EventRecorder<> completed(EventManager::OnGiftCompleted);
    for (int win = 1; win <= 10; ++win) {
        screen()->SetFillAmount();
        StepSeconds(1.1f);
        EXPECT_EQ(completed.count(), win == 10 ? 1u : 0u) << "win " << win;
    }
    // 0.1f added ten times in single precision lands just above 1.
    EXPECT_GT(data().GiftFillAmount, 1.0f);
    EXPECT_LT(data().GiftFillAmount, 1.0001f);
    EXPECT_EQ(screen()->_giftFillImage->fillAmount(), 1.0f);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_TRUE(PopupOpen()); // the skill canvas opened the new-pen offer
    Engine::Reset();

    // The next level's screen starts the meter over.
    BuildScreens(3);
    EXPECT_EQ(data().GiftFillAmount, 0.0f);
    EXPECT_EQ(Percent(), "%0");
}

TEST_F(EndGameScreenTest, TheLabelReadsPercentFirstAtCreationAndAfterwardsPercentLast) {
    data().GiftFillAmount = 0.3f;
    BuildScreens(2);
    EXPECT_EQ(Percent(), "%30");
    EXPECT_FLOAT_EQ(screen()->_giftFillImage->fillAmount(), 0.3f);
    screen()->SetFillAmount();
    StepSeconds(1.1f);
    EXPECT_EQ(Percent(), "40%");
    // Below full the free fill is offered with its pulsing preview.
    EXPECT_TRUE(screen()->_freeGiftFillButton->gameObject()->activeSelf());
    EXPECT_TRUE(Tweens::IsTweening(screen()->_rewardedGiftFill.Get()));
}

TEST_F(EndGameScreenTest, AFreeFillAtNinetyPercentCompletesTheMeter) {
    data().GiftFillAmount = 0.9f;
    BuildScreens(2);
    EventRecorder<> completed(EventManager::OnGiftCompleted);
    EndObject("WinPanel")->SetActive(true);
    screen()->_freeGiftFillButton->gameObject()->SetActive(true);
    ASSERT_TRUE(screen()->_freeGiftFillButton->Press());
    Step(4); // the rewarded ad plays to its end
    StepSeconds(1.1f);
    EXPECT_NEAR(data().GiftFillAmount, 1.1f, 1e-6f);
    EXPECT_EQ(screen()->_giftFillImage->fillAmount(), 1.0f);
    EXPECT_EQ(completed.count(), 1u);
    EXPECT_EQ(CustomEvents("rw_successful").at(0)["eventName"], EndGameUIManager::FreeFillLogId);
}

TEST_F(EndGameScreenTest, TheGiftPictureGoesOnceEveryGiftSkinWasGiven) {
    const int skins = static_cast<int>(Resources::LoadAll<Sprite>("Gifts").size()) / 2;
    ASSERT_GT(skins, 0);
    for (int index : {skins - 1, skins}) {
        SCOPED_TRACE(index);
        data().GiftSkinIndex = index;
        BuildScreens(2);
        Ref<Image> bg = screen()->_giftBG;
        screen()->OpenWheelSpinner(0.0f);
        Step();
        EXPECT_EQ(static_cast<bool>(bg), index < skins);
        // The meter goes on working either way: the opening wheel panel grows it once.
        StepSeconds(1.6f);
        EXPECT_EQ(Percent(), "10%");
        data().GiftFillAmount = 0.0f;
        Engine::Reset();
    }
}

// The board on the level-end screen climbs once per won level, is saved with the next level, and a lost
// level leaves the rank where it was.
TEST_F(EndGameScreenTest, EachWonLevelClimbsTheBoardAndALossKeepsTheRank) {
    data().CurrentPlayerRank = 1000;
    BuildScreens(2);
    EventManager::OnGameWin.Invoke();
    StepSeconds(1.1f); // the wheel and the board open
    EXPECT_EQ(data().CurrentPlayerRank, 875);
    Text* mine = nullptr;
    for (Text* t : EndObject("PlayerRow")->GetComponentsInChildren<Text>())
        mine = t;
    ASSERT_NE(mine, nullptr);
    // The row counts down from the old rank: a tenth of a second in, it is still near 1000.
    const int shown = std::stoi(mine->text().substr(1));
    EXPECT_GT(shown, 950);
    EXPECT_LE(shown, 1000);
    StepSeconds(1.6f);
    EXPECT_EQ(mine->text(), "#875 PLAYER");
    StepSeconds(0.5f); // no thanks shows two seconds after the wheel
    ASSERT_TRUE(screen()->_noThanksButton->Press());
    Engine::Step(1.0f / 60.0f);
    std::ifstream file(Application::persistentDataPath() / "Persist Brevlon");
    const nlohmann::json save = nlohmann::json::parse(file, nullptr, false);
    EXPECT_EQ(save.value("CurrentPlayerRank", 0), 875) << "the climb was not saved with the next level";

    BuildScreens(3);
    EventManager::OnGameLose.Invoke();
    StepSeconds(1.5f);
    EXPECT_EQ(data().CurrentPlayerRank, 875);
}

TEST_F(EndGameScreenTest, ALossShowsTheRestartPanelASecondLaterAndItsButtonRestarts) {
    BuildScreens(2);
    EventManager::OnGameLose.Invoke();
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown(EndObject("RestartPanel")));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(EndObject("RestartPanel")));
    ASSERT_TRUE(screen()->_restartButton->Press());
    EXPECT_EQ(Lines("analytics", "level_failed").size(), 1u);
}

} // namespace

// The two end-game purchase panels: offers priced in money or free by a rewarded ad, the switch to
// "FREE" when money runs short, prices growing by their factors and stored under their keys, and the
// money transactions they report.
#include "core/EconomyManager.h"
#include "core/EventManager.h"
#include "platform/ui/Sprite.h"
#include "skills/DamageHealthController.h"
#include "skills/EndGameSkillController.h"
#include "tests/skills/SkillWorld.h"

using Types = SkillSettings::SkillTypes;

namespace {
// The tests build a level with a chosen amount of money, open one of the panels through its event,
// and press the panel's buttons directly. When the money covers the price, a press pays at once;
// otherwise the offer reads FREE and the press starts a rewarded ad, whose grant comes only after
// a few frames. Buying in the upgrade panel leaves it open, while a purchase in the skill panel
// closes it. Money, stored prices and telemetry show what happened.
class SkillPanelsTest : public SkillWorld {
protected:
    // Level 2 (no level-start offer), with the economy.
    void BuildPanels(float money) {
        // The balance is set before the level exists, and the extra hook adds the EconomyManager
        // before the skill canvas is built, so the panels find both in place.
        data().Money = money;
        BuildLevel(2, [] { GameObject::New("EconomyManager")->AddComponent<EconomyManager>(); });
    }
    DamageHealthController* OpenUpgrades() {
        EventManager::OnOpenUpgradeUi.Invoke();
        StepSeconds(0.15f);
        // The search includes inactive objects, so a panel is returned even if it did not open;
        // tests that depend on that check IsOpen themselves.
        return canvas()->gameObject()->GetComponentInChildren<DamageHealthController>(true);
    }
    EndGameSkillController* OpenSkills() {
        EventManager::OnOpenSkillUi.Invoke();
        return canvas()->gameObject()->GetComponentInChildren<EndGameSkillController>(true);
    }
    static bool IsOpen(const Component* panel) { return panel->gameObject()->activeInHierarchy(); }
    static std::vector<nlohmann::json> Transactions() {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["event"] == "transaction") out.push_back(line["parameters"]);
        return out;
    }
    bool ShowsAdIcon(const Image* icon) const { return icon->sprite() == upgradesAdIcon; }
    // Must be taken from the panel's _adIcon before ShowsAdIcon is called; until then it is null
    // and matches only an image without a sprite.
    std::shared_ptr<const Sprite> upgradesAdIcon;
};
} // namespace

TEST_F(SkillPanelsTest, BuyingDamageWithTwoHundredAndFiftyLeavesFiftyAndSwitchesBothOffersToFree) {
    BuildPanels(250.0f);
    DamageHealthController* panel = OpenUpgrades();
    ASSERT_TRUE(IsOpen(panel));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    upgradesAdIcon = panel->_adIcon;
    EXPECT_EQ(panel->_powerCostText->text(), "200");
    EXPECT_EQ(panel->_obstacleHealthCostText->text(), "200");
    EXPECT_FALSE(ShowsAdIcon(panel->_powerMoneyIcon.Get()));
    EXPECT_FALSE(ShowsAdIcon(panel->_obstacleHealthMoneyIcon.Get()));

    ASSERT_TRUE(panel->_powerMoneyButton->Press());
    EXPECT_EQ(data().Money, 50.0f);
    EXPECT_EQ(data().EndGameDestroyPower, 1);
    // The damage price triples from 200 to 600. The 50 left covers neither that nor the untouched
    // health price of 200, so both offers turn to FREE.
    EXPECT_EQ(panel->powerMoneyCost(), 600.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Power_Start_Cost", 0.0f), 600.0f);
    EXPECT_EQ(panel->_powerCostText->text(), "FREE");
    EXPECT_EQ(panel->_obstacleHealthCostText->text(), "FREE");
    EXPECT_TRUE(ShowsAdIcon(panel->_powerMoneyIcon.Get()));
    EXPECT_TRUE(ShowsAdIcon(panel->_obstacleHealthMoneyIcon.Get()));
    EXPECT_TRUE(IsOpen(panel)) << "the panel stays for more purchases";
    auto t = Transactions();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["currency"], "money");
    EXPECT_EQ(t[0]["amount"], 200);
    // The reported balance is what remains after the payment: 250 - 200 = 50.
    EXPECT_EQ(t[0]["balance"], 50);
    EXPECT_EQ(t[0]["source"], "PlayerDamageUpgrade");
}

TEST_F(SkillPanelsTest, WithTooLittleMoneyBothOffersAreFreeAndARewardedClaimGrantsAndOpensTheWheel) {
    BuildPanels(150.0f);
    EventRecorder<float> wheel(EventManager::OnOpenSpinWheel);
    DamageHealthController* panel = OpenUpgrades();
    EXPECT_EQ(panel->_powerCostText->text(), "FREE");
    EXPECT_EQ(panel->_obstacleHealthCostText->text(), "FREE");
    ASSERT_TRUE(panel->_obstacleHealthButton->Press());
    // The ad ends two frames after it starts, so the grant is not there directly after the press.
    Step(3);
    EXPECT_EQ(data().EndGameObstacleHealthReduceAmount, 1);
    EXPECT_EQ(data().Money, 150.0f);
    // The default of -1 comes back only if no price was ever written under this key.
    EXPECT_EQ(PlayerPrefs::GetFloat("Health_Start_Cost", -1.0f), -1.0f)
        << "a rewarded claim leaves the price";
    // Unlike a purchase with money, the rewarded claim closes the panel and moves on to the wheel.
    EXPECT_FALSE(IsOpen(panel));
    ASSERT_EQ(wheel.count(), 1u);
    EXPECT_EQ(std::get<0>(wheel.values[0]), 0.5f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SkillPanelsTest, ThreeDamagePurchasesCostTwoHundredSixHundredAndEighteenHundred) {
    BuildPanels(10000.0f);
    DamageHealthController* panel = OpenUpgrades();
    // The first label is read before any purchase, so three purchases give four labels.
    std::vector<std::string> labels = {panel->_powerCostText->text()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(panel->_powerMoneyButton->Press());
        labels.push_back(panel->_powerCostText->text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"200", "600", "1.8K", "5.4K"}));
    std::vector<int64_t> amounts;
    for (auto& t : Transactions())
        amounts.push_back(t["amount"]);
    EXPECT_EQ(amounts, (std::vector<int64_t>{200, 600, 1800}));
    // 200 + 600 + 1800 = 2600. The 7400 left still covers the next price of 5400, which is why the
    // last label is a price and not FREE.
    EXPECT_EQ(data().Money, 10000.0f - 2600.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Power_Start_Cost", 0.0f), 5400.0f);
}

TEST_F(SkillPanelsTest, DecliningTheUpgradePanelStillOpensTheWheel) {
    BuildPanels(0.0f);
    EventRecorder<float> wheel(EventManager::OnOpenSpinWheel);
    DamageHealthController* panel = OpenUpgrades();
    panel->OnNoThanksUse();
    EXPECT_EQ(wheel.count(), 1u);
    EXPECT_FALSE(IsOpen(panel));
    // at(0) throws when no such event was logged, so a missing event fails the test as well.
    EXPECT_EQ(CustomEvents("popup_no_thanks").at(0)["eventname"], "rw_endGameUpgrades");
}

TEST_F(SkillPanelsTest, BuyingTheJumpForAHundredStoresTwoHundredForTheNextLevel) {
    BuildPanels(130.0f);
    EndGameSkillController* panel = OpenSkills();
    ASSERT_TRUE(IsOpen(panel));
    EXPECT_EQ(panel->_destroyerCostText->text(), "100");
    ASSERT_TRUE(panel->_destroyerButton->Press());
    EXPECT_EQ(SkillManager::ActiveSkill, SkillManager::ActiveSkills::OnEndGameJumpSkill);
    // The jump's price doubles, from 100 to 200, where the damage price triples.
    EXPECT_EQ(PlayerPrefs::GetFloat("Destroyer_Start_Cost", 0.0f), 200.0f);
    EXPECT_EQ(panel->_destroyerCostText->text(), "100") << "this panel keeps the price just paid";
    EXPECT_FALSE(IsOpen(panel));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    auto t = Transactions();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]["amount"], 100);
    EXPECT_EQ(t[0]["balance"], 30);
    EXPECT_EQ(t[0]["source"], "JumpSkill");

    // The next level scene reads the stored price.
    ResetGameProcess();
    // SetUp registered the catalogue only once, before the reset, so it is registered again for
    // the second level.
    SkillCatalog::Register();
    // The data directory outlives the reset, so the stored price can be read again. The 500
    // exceeds it, so the label shows 200 rather than FREE.
    BuildPanels(500.0f);
    EXPECT_EQ(OpenSkills()->_destroyerCostText->text(), "200");
}

TEST_F(SkillPanelsTest, TheKnifeTakenFreeByARewardedAdBecomesTheEndGameSkill) {
    BuildPanels(20.0f);
    EndGameSkillController* panel = OpenSkills();
    EXPECT_EQ(panel->_giantWidthCostText->text(), "FREE");
    ASSERT_TRUE(panel->_giantWidthButton->Press());
    // The skill is granted when the ad ends, so these frames must run before the checks; the 20
    // stays unspent.
    Step(3);
    EXPECT_EQ(SkillManager::ActiveSkill, SkillManager::ActiveSkills::OnEndGameKnifeSkill);
    EXPECT_EQ(data().Money, 20.0f);
    EXPECT_FALSE(IsOpen(panel));
}

TEST_F(SkillPanelsTest, DecliningTheSkillPanelLeavesNoSkill) {
    // The money would cover the jump's price of 100, so having no skill afterwards comes from
    // declining and not from a lack of money.
    BuildPanels(500.0f);
    EndGameSkillController* panel = OpenSkills();
    panel->OnNoThanksUse();
    EXPECT_EQ(SkillManager::ActiveSkill, SkillManager::ActiveSkills::NoSkill);
    EXPECT_FALSE(IsOpen(panel));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // This panel logs its refusal under its own event name, distinct from the upgrade panel's
    // rw_endGameUpgrades.
    EXPECT_EQ(CustomEvents("popup_no_thanks").at(0)["eventname"], "rw_highscoreBoosters");
}

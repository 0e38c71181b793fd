// The in-game HUD on a small level: what the money and upgrade buttons read in each mode, the first
// level without upgrades, the vibration switch against the remote switch, and the banner strip.
#include "platform/graphics/Material.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/ui/ScreensWorld.h"

namespace {

class InGameHudTest : public ScreensWorld {
protected:
    static std::string StackPrice() { return hud()->_stackCountUpgradeMoney->text(); }
    static std::string IncomePrice() { return hud()->_incomeUpgradeMoney->text(); }
    static bool StackShowsAd() { return hud()->_stackCountCoinAdImage->sprite() == hud()->_adSprite; }
    static bool IncomeShowsAd() { return hud()->_incomeCoinAdImage->sprite() == hud()->_adSprite; }
};

TEST_F(InGameHudTest, MoneyAgainstPriceChoosesPaidOrFreeAndAbbreviates) {
    struct Case {
        float money;
        float price;
        const char* moneyText;
        const char* priceText;
        bool ad;
    };
    const Case cases[] = {
        {10.0f, 10.0f, "10", "10", false},      // equal to the price: paid
        {950.0f, 1500.0f, "950", "FREE", true}, // short of it: free by an ad
        {1500.0f, 1500.0f, "1.5K", "1.5K", false},
        {9.99f, 10.0f, "10", "FREE", true},
    };
    BuildScreens(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        data().Money = c.money;
        economy()->StackCountUpgradeCost = c.price;
        economy()->IncomeUpgradeCost = c.price;
        hud()->SetIncrementalUI();
        EXPECT_EQ(hud()->_playerMoney->text(), c.moneyText);
        EXPECT_EQ(StackPrice(), c.priceText);
        EXPECT_EQ(IncomePrice(), c.priceText);
        EXPECT_EQ(StackShowsAd(), c.ad);
        EXPECT_EQ(IncomeShowsAd(), c.ad);
        EXPECT_EQ(hud()->_stackCountButton->onClick().listenerCount(), 1u);
    }
}

TEST_F(InGameHudTest, TheMaximumLevelGreysOnlyItsOwnButton) {
    data().StartStackCountLevel = 500; // the fresh record's maximum
    data().Money = 100.0f;
    BuildScreens(2);
    EXPECT_EQ(StackPrice(), "MAX LEVEL");
    EXPECT_FALSE(hud()->_stackCountButton->interactable());
    EXPECT_EQ(hud()->_stackCountButton->GetComponent<Image>()->material(), hud()->_greyMat);
    EXPECT_EQ(hud()->_stackCountUpgradeLevel->text(), "500");
    EXPECT_EQ(hud()->_stackCountNextUpgradeLevel->text(), "501");
    // The income button is judged by itself.
    EXPECT_EQ(IncomePrice(), "10");
    EXPECT_TRUE(hud()->_incomeButton->interactable());
    EXPECT_EQ(hud()->_incomeButton->GetComponent<Image>()->material(), nullptr);
    // A press on the greyed button buys nothing.
    EXPECT_FALSE(hud()->_stackCountButton->Press());
    EXPECT_FLOAT_EQ(data().Money, 100.0f);
}

TEST_F(InGameHudTest, BuyingWithExactlyThePriceTurnsBothButtonsFree) {
    data().Money = 10.0f;
    BuildScreens(2);
    ASSERT_EQ(StackPrice(), "10");
    ASSERT_TRUE(hud()->_stackCountButton->Press());
    EXPECT_FLOAT_EQ(data().Money, 0.0f);
    EXPECT_EQ(data().StartStackCountLevel, 1);
    EXPECT_EQ(hud()->_stackCountUpgradeLevel->text(), "1");
    EXPECT_EQ(StackPrice(), "FREE");
    EXPECT_EQ(IncomePrice(), "FREE");
    EXPECT_TRUE(StackShowsAd());
    EXPECT_TRUE(IncomeShowsAd());
    EXPECT_EQ(hud()->_playerMoney->text(), "0");

    // Free now means a rewarded ad: watched to the end, it grants the upgrade and leaves the money.
    ASSERT_TRUE(hud()->_incomeButton->Press());
    Step(4);
    EXPECT_EQ(data().IncomeLevel, 1);
    EXPECT_FLOAT_EQ(data().Money, 0.0f);
}

TEST_F(InGameHudTest, UpgradesShowFromTheSecondLevelUntilTheFirstTap) {
    BuildScreens(1);
    EXPECT_FALSE(Shown(hud()->_incrementalsObj.Get()));
    EXPECT_TRUE(Shown(hud()->_tapToStart.Get()));
    EXPECT_EQ(hud()->_levelText->text(), "LEVEL 1");
    Engine::Reset();

    BuildScreens(2);
    EXPECT_EQ(hud()->_levelText->text(), "LEVEL 2");
    EXPECT_TRUE(Shown(hud()->_incrementalsObj.Get()));
    // An offer opening hides them, its closing while idle shows them again, the run hides them for good.
    EventManager::OnPopUpStatusChange.Invoke(false);
    EXPECT_FALSE(Shown(hud()->_incrementalsObj.Get()));
    EventManager::OnPopUpStatusChange.Invoke(true);
    EXPECT_TRUE(Shown(hud()->_incrementalsObj.Get()));
    EventManager::OnGameStart.Invoke();
    EXPECT_FALSE(Shown(hud()->_incrementalsObj.Get()));
    EXPECT_FALSE(Shown(hud()->_tapToStart.Get()));
    EXPECT_TRUE(Shown(hud()->_playerMoney->gameObject()));
}

TEST_F(InGameHudTest, TheRemoteSwitchOverridesTheStoredVibrationPreference) {
    PlayerPrefs::SetInt(InGameUIManager::HapticModeKey, 1);
    SetRemote("Haptic_Enable", false);
    BuildScreens(2);
    Slider* slider = hud()->_vibrationSlider.Get();
    EXPECT_FALSE(Shown(slider->transform()->parent()->gameObject()));
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::ClearRecord();
    Haptics::Play(Haptics::Kind::MediumImpact);
    EXPECT_EQ(Haptics::playedCount(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt(InGameUIManager::HapticModeKey, -1), 1); // left as it was
}

TEST_F(InGameHudTest, WithNoStoredPreferenceVibrationIsOnAndTheToggleFlipsAndStoresIt) {
    BuildScreens(2);
    Slider* slider = hud()->_vibrationSlider.Get();
    EXPECT_TRUE(Shown(slider->gameObject()));
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(Haptics::enabled());

    // The switch is tapped like any button.
    Button* toggle = slider->GetComponent<Button>();
    ASSERT_TRUE(toggle->Press());
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_EQ(PlayerPrefs::GetInt(InGameUIManager::HapticModeKey, -1), 0);
    ASSERT_TRUE(toggle->Press());
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(PlayerPrefs::GetInt(InGameUIManager::HapticModeKey, -1), 1);
}

TEST_F(InGameHudTest, TheBannerStripShowsWhenTheBannerLoadsLateOrAtOnceWhenItLoadedBefore) {
    network().settings().initDelay = 0.5f;
    BuildScreens(2);
    GameObject* strip = hud()->_bannerArea->gameObject();
    EXPECT_FALSE(Shown(strip));
    StepSeconds(2.0f);
    ASSERT_TRUE(AdManager::Instance()->IsBannerLoaded);
    EXPECT_TRUE(Shown(strip));
    EXPECT_FLOAT_EQ(strip->GetComponent<RectTransform>()->sizeDelta().y, InGameUIManager::BannerHeight);

    // The next level's HUD finds the banner already there.
    GameObject* second = HudCanvasBuilder::Build();
    Step();
    GameObject* secondStrip = second->GetComponent<InGameUIManager>()->_bannerArea->gameObject();
    EXPECT_TRUE(Shown(secondStrip));
}

} // namespace

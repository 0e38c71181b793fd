// A scripted player in the real game, headless: booted into level 5 with 100 money, it takes the
// level-start offer by a rewarded ad (tapping the pop-up's claim button), buys a start-stack upgrade,
// waits in the idle level and restarts it, sitting through the interstitial that brings, then buys an
// income upgrade. The save file, the key-value store and the telemetry show all of it.
#include "content/Content.h"
#include "core/GameManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "skills/IncrementalManager.h"
#include "skills/PopupManager.h"
#include "skills/SkillSettings.h"
#include "tests/monetisation/AdWorld.h"

#include <fstream>
#include <sstream>

namespace {
class ScriptedPlayerTest : public AdWorld {
protected:
    nlohmann::json SavedRecord() const {
        std::ifstream in(Application::persistentDataPath() / "Persist Brevlon", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text);
    }
    static PopupManager* Popup() { return FindObjectOfType<PopupManager>(); }
    // Taps a widget where it is drawn.
    void TapOn(const Component* widget) {
        input.Tap(widget->GetComponent<RectTransform>()->worldRect().center());
        Step(2);
    }
    static Button* ButtonNamed(const GameObject* root, const std::string& name) {
        for (Button* b : root->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};
} // namespace

TEST_F(ScriptedPlayerTest, AnUpgradeAnOfferByRewardedAdAndAnInterstitialAllReachTheRecords) {
    {
        std::ofstream(Application::persistentDataPath() / "Persist Brevlon")
            << R"({"CurrentLevel":5,"LevelCounter":5,"Money":100})";
    }
    RegisterContent();
    SceneManager::LoadScene(0);
    Step(6);
    ASSERT_EQ(SceneManager::ActiveBuildIndex(), 6);

    // The level-start offer is open; the player taps its claim button and watches the ad.
    PopupManager* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    const std::string offerKey = popup->currentSkillSettings()->SkillEventKeyName();
    TapOn(ButtonNamed(popup->gameObject(), "ClaimButton"));
    Step(3);
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(data().StartStackCount, 10.0f);
    EXPECT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Idle)
        << "the claim tap starts nothing";

    // The start-stack upgrade, paid (the HUD's button calls this).
    IncrementalManager::Instance()->IncreaseStackCount(false);
    EXPECT_EQ(data().Money, 90.0f);

    // Idle past the display period, then a restart with its interstitial.
    StepUntilClock(31.0f);
    GameManager::Instance()->RestartLevel();
    Step(6);
    ASSERT_EQ(SceneManager::ActiveBuildIndex(), 6);
    EXPECT_EQ(data().TotalInterCount, 1.0f);
    // The ad closed after the reloaded level had saved; the count reaches the file with the next save,
    // here the next upgrade.
    EXPECT_EQ(SavedRecord()["TotalInterCount"], 0.0);
    IncrementalManager::Instance()->IncreaseIncome(false);

    const nlohmann::json saved = SavedRecord();
    EXPECT_EQ(saved["StartStackCount"], 11.0);
    EXPECT_EQ(saved["StartStackCountLevel"], 11);
    EXPECT_EQ(saved["Money"], 80.0);
    EXPECT_EQ(saved["TotalRewardedCount"], 1.0);
    EXPECT_EQ(saved["TotalInterCount"], 1.0);

    EXPECT_EQ(PlayerPrefs::GetFloat("AddStack_StartCost", 0.0f), 20.0f);

    auto rewarded = Lines("ads", "rewarded_result");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["parameters"]["result"], "Finished");
    EXPECT_EQ(Lines("ads", "interstitial_closed").size(), 1u);
    auto transactions = Lines("analytics", "transaction");
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0]["parameters"]["source"], "AddStack");
    EXPECT_EQ(transactions[0]["parameters"]["amount"], 10);
    EXPECT_EQ(Events("app-events"), std::vector<std::string>{"Watched 1 Rewarded Video"});
    bool granted = false;
    for (auto& line : Lines("analytics", "custom_event"))
        granted |= line["parameters"]["name"] == "rw_successful" &&
                   line["parameters"]["values"]["eventName"] == offerKey;
    EXPECT_TRUE(granted);
    EXPECT_EQ(Lines("analytics", "level_failed").size(), 1u);
}

// The start-stack and income upgrades: bought with money (price, stored price, transaction, save) or
// taken by a rewarded ad (price and money untouched).
#include "skills/IncrementalManager.h"

#include "core/EconomyManager.h"
#include "tests/skills/SkillWorld.h"

#include <fstream>
#include <sstream>

namespace {
// Builds a level holding both managers and reads results back from outside them: the save file on
// disk and the telemetry log, besides the record in memory.
class IncrementalManagerTest : public SkillWorld {
protected:
    // Money goes into the record before the level is built, so the managers start with it in
    // place. A stored price a test wants must likewise be set before this call.
    void BuildUpgrades(int level, float money) {
        data().Money = money;
        BuildLevel(level, [] {
            GameObject::New("EconomyManager")->AddComponent<EconomyManager>();
            GameObject::New("IncrementalManager")->AddComponent<IncrementalManager>();
        });
    }
    static IncrementalManager* upgrades() { return IncrementalManager::Instance(); }
    static EconomyManager* economy() { return EconomyManager::Instance(); }
    // Parses the save as it is on disk, without the three-byte UTF-8 mark if it starts with one. A
    // missing file leaves the text empty and parse throws, so a save that was never written fails
    // the test.
    nlohmann::json SavedRecord() const {
        std::ifstream in(Application::persistentDataPath() / "Persist Brevlon", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text);
    }
    // Keeps the order of the log and returns just the parameters of each transaction.
    static std::vector<nlohmann::json> Transactions() {
        std::vector<nlohmann::json> out;
        for (auto& line : Telemetry::ReadAll())
            if (line["event"] == "transaction") out.push_back(line["parameters"]);
        return out;
    }
};
} // namespace

TEST_F(IncrementalManagerTest, BuyingTheStartStackOnLevelTwoWithAHundred) {
    BuildUpgrades(2, 100.0f);
    ASSERT_EQ(economy()->StackCountUpgradeCost, 10.0f);
    upgrades()->IncreaseStackCount(false);
    StepSeconds(0.5f);
    // 100 minus the price of 10 asserted above; the next price, 20, is not what is charged.
    EXPECT_EQ(data().Money, 90.0f);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(data().StartStackCount, 1.0f);
    EXPECT_EQ(data().StartStackCountLevel, 1);
    EXPECT_EQ(economy()->StackCountUpgradeCost, 20.0f);
    // The fallback of 0 differs from the expected price, so a key that was never stored fails
    // here.
    EXPECT_EQ(PlayerPrefs::GetFloat("AddStack_StartCost", 0.0f), 20.0f);
    auto t = Transactions();
    ASSERT_EQ(t.size(), 1u);
    // The transaction carries the price paid and the balance after paying, not the new price.
    EXPECT_EQ(t[0]["amount"], 10);
    EXPECT_EQ(t[0]["balance"], 90);
    EXPECT_EQ(t[0]["source"], "AddStack");
    EXPECT_EQ(t[0]["level"], 2);
    const nlohmann::json saved = SavedRecord();
    EXPECT_EQ(saved["Money"], 90.0);
    EXPECT_EQ(saved["StartStackCount"], 1.0);
    EXPECT_EQ(saved["StartStackCountLevel"], 1);
}

TEST_F(IncrementalManagerTest, BuyingIncomeOnAFreshRecordRaisesItFromTwoToSeven) {
    BuildUpgrades(2, 100.0f);
    upgrades()->IncreaseIncome(false);
    // One purchase adds 5 to the starting 2. No frames are stepped before these checks, so the
    // value, payment, stored price and save must all be done when the call returns.
    EXPECT_EQ(data().Income, 7.0f);
    EXPECT_EQ(data().IncomeLevel, 1);
    EXPECT_EQ(data().Money, 90.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Add_Income_StartCost", 0.0f), 20.0f);
    // Uses at() because it throws on an empty list, where operator[] would be undefined.
    EXPECT_EQ(Transactions().at(0)["source"], "AddIncome");
    EXPECT_EQ(SavedRecord()["Income"], 7.0);
}

TEST_F(IncrementalManagerTest, ARewardedUpgradeChangesTheLevelAndValueButNotThePriceOrTheMoney) {
    struct Case {
        bool stack;
        float value;
        int level;
    };
    // Money is 3 against a price of 10, so neither upgrade could be bought; a change can come only
    // from the ad. Each case starts from a wiped data folder, so the first one's level and
    // telemetry cannot leak into the second.
    for (const Case c : {Case{true, 1.0f, 1}, Case{false, 7.0f, 1}}) {
        ResetGameProcess(); // and a fresh install: no save, no telemetry, no stored prices
        for (const auto& entry : std::filesystem::directory_iterator(Application::persistentDataPath()))
            std::filesystem::remove_all(entry.path());
        SkillCatalog::Register();
        BuildUpgrades(2, 3.0f);
        // Listens from before the request, so an announcement made too early, inside the call
        // itself, is counted too.
        EventRecorder<> announced(EventManager::OnIncrementalUpgrade);
        if (c.stack)
            upgrades()->IncreaseStackCount(true);
        else
            upgrades()->IncreaseIncome(true);
        EXPECT_EQ(announced.count(), 0u) << "nothing before the reward";
        // The reward arrives during these frames, not inside the call above.
        Step(3);
        StepSeconds(0.5f);
        EXPECT_EQ(c.stack ? data().StartStackCount : data().Income, c.value);
        EXPECT_EQ(c.stack ? data().StartStackCountLevel : data().IncomeLevel, c.level);
        EXPECT_EQ(announced.count(), 1u);
        EXPECT_EQ(data().Money, 3.0f);
        // Still 10, where a purchase on this level would have raised it to 20.
        EXPECT_EQ(c.stack ? economy()->StackCountUpgradeCost : economy()->IncomeUpgradeCost, 10.0f);
        EXPECT_TRUE(Transactions().empty());
        EXPECT_EQ(count(), c.stack ? 1 : 0) << "the stack piece joins at once";
        EXPECT_EQ(CustomEvents("rw_successful").at(0)["eventName"],
                  std::string(c.stack ? "rw_StackCountIncremental" : "rw_IncomeIncremental"));
    }
}

TEST_F(IncrementalManagerTest, ASkippedAdChangesNothing) {
    // Set before the ad is requested, so the request ends without a reward; income stays at its
    // starting 2.
    network().settings().skipAds = true;
    BuildUpgrades(2, 3.0f);
    upgrades()->IncreaseIncome(true);
    Step(3);
    EXPECT_EQ(data().Income, 2.0f);
    EXPECT_EQ(data().IncomeLevel, 0);
}

TEST_F(IncrementalManagerTest, OnLevelEightAStoredPriceOfEightyGrowsToOneHundredAndTwelve) {
    // Stored before the level is built, so the economy manager takes up 80 instead of the starting
    // 10.
    PlayerPrefs::SetFloat("AddStack_StartCost", 80.0f);
    BuildUpgrades(8, 500.0f);
    ASSERT_EQ(economy()->StackCountUpgradeCost, 80.0f);
    upgrades()->IncreaseStackCount(false);
    // 80 to 112 is a rise of 40 percent, while on level two 10 doubles to 20. The comparison
    // allows for float rounding.
    EXPECT_FLOAT_EQ(economy()->StackCountUpgradeCost, 112.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AddStack_StartCost", 0.0f), 112.0f);
    // 500 minus the old price of 80, not the new 112.
    EXPECT_EQ(data().Money, 420.0f);
}

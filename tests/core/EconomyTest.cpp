/*
 * Checks which price, growth factor and tuning value a level ends up with when stored player
 * values, remote values and built-in defaults compete. The inputs under test are set before a
 * level scene opens, and a test that changes them afterwards opens a scene again, because the two
 * singletons take their values while the scene is being created. Table tests reset the engine and
 * register the content again for each row, so a row does not inherit remote values from the row
 * before. Where warnings matter, the log capture starts before the scene opens.
 */
#include "content/Content.h"
#include "core/EconomyManager.h"
#include "core/RemoteController.h"
#include "platform/Debug.h"
#include "platform/services/RemoteConfig.h"
#include "player/PlayerMovementController.h"
#include "tests/core/CoreFixture.h"

#include <functional>
#include <string>

namespace {
// Shares the steps that put a platform, a network state and remote prices in place. Content
// registration comes after the base set-up, and a test that calls Reset() has to register the
// content again before it opens a level.
class EconomyTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        RegisterContent();
    }
    // Opens level 1's scene, which creates both singletons.
    void OpenLevel() {
        // Build index 2 is level 1: a level's index is its number plus one. The step lets the load
        // finish, so the singletons exist before a test dereferences them.
        SceneManager::LoadScene(2);
        Step(1);
    }
    // Uses the carrier connection as the online state; the price table below uses the local area
    // state, so between them both kinds of connection are shown to count as a network.
    void OnPhone(bool network) {
        Application::SetPlatform(Application::Platform::Android);
        Application::SetInternetReachability(network ? Application::NetworkReachability::ReachableViaCarrier
                                                     : Application::NetworkReachability::NotReachable);
    }
    // Dereferences without a null check, as does Remote(), so both may be called only after
    // OpenLevel().
    static EconomyManager& Economy() { return *EconomyManager::Instance(); }
    static RemoteController& Remote() { return *RemoteController::Instance(); }

    // The parameters follow the remote key names: "knife" belongs to KnifePenTip_Start_Cost and is
    // held in GiantWidthCost, "jump" belongs to Jump_Start_Cost and is held in DestoreyerCost.
    // Exact comparison works because the prices used here are small whole numbers, which a float
    // holds without rounding.
    static void ExpectPrices(float income, float stack, float knife, float jump, float power, float health) {
        EXPECT_EQ(Economy().IncomeUpgradeCost, income);
        EXPECT_EQ(Economy().StackCountUpgradeCost, stack);
        EXPECT_EQ(Economy().GiantWidthCost, knife);
        EXPECT_EQ(Economy().DestoreyerCost, jump);
        EXPECT_EQ(Economy().PowerCost, power);
        EXPECT_EQ(Economy().HealthCost, health);
    }
    // The six values differ from each other and from the defaults 10, 10, 100, 100, 200 and 200,
    // so a swapped key or an ignored value shows up in ExpectPrices.
    static void SetRemotePrices() {
        RemoteConfig& r = Services::RemoteConfiguration();
        r.SetValue("Add_Income_StartCost", 11.0);
        r.SetValue("AddStack_StartCost", 12.0);
        r.SetValue("KnifePenTip_Start_Cost", 130.0);
        r.SetValue("Jump_Start_Cost", 140.0);
        r.SetValue("Damage_Start_Cost", 250.0);
        r.SetValue("Health_Start_Cost", 260.0);
    }
};
} // namespace

TEST_F(EconomyTest, AFreshInstallWithoutNetworkHasTheDefaultPricesFactorsAndSpeed) {
    OnPhone(false);
    SetRemotePrices(); // unreachable: the remote prices do not apply
    OpenLevel();
    // Stops the test here if the scene made no manager; Economy() would otherwise dereference
    // null.
    ASSERT_NE(EconomyManager::Instance(), nullptr);
    ExpectPrices(10, 10, 100, 100, 200, 200);
    EXPECT_EQ(Economy().StackCount_MultiplierAmount, 2.0f);
    EXPECT_EQ(Economy().Income_MultiplierAmount, 2.0f);
    EXPECT_FLOAT_EQ(Remote().PlayerRemoteSpeed, 8.2f);
}

// For each price the order is stored value, then remote value, then default. The stack price shows
// it in each row: the stored 80 beats both the remote 12 and the default 10, while the other five
// prices switch between the remote and the default set.
TEST_F(EconomyTest, RemotePricesApplyOnlyOnAPhoneWithANetworkAndStoredPricesWinEverywhere) {
    struct Case {
        const char* name;
        Application::Platform platform;
        bool editor, network;
        bool remote; // whether the remote prices are used for absent keys
    };
    // A remote price needs a phone platform, a network and no editor flag together. The last three
    // rows each break just one of these conditions.
    const Case cases[] = {
        {"android online", Application::Platform::Android, false, true, true},
        {"iphone online", Application::Platform::IPhone, false, true, true},
        {"android offline", Application::Platform::Android, false, false, false},
        {"desktop", Application::Platform::Desktop, false, true, false},
        {"development build imitating a phone", Application::Platform::Android, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        RegisterContent();
        Application::SetPlatform(c.platform);
        Application::SetEditor(c.editor);
        Application::SetInternetReachability(c.network
                                                 ? Application::NetworkReachability::ReachableViaLocalArea
                                                 : Application::NetworkReachability::NotReachable);
        SetRemotePrices();
        PlayerPrefs::SetFloat("AddStack_StartCost", 80.0f); // raised by an earlier purchase
        OpenLevel();
        if (c.remote)
            ExpectPrices(11, 80, 130, 140, 250, 260);
        else
            ExpectPrices(10, 80, 100, 100, 200, 200);
        // Removes the stored stack price, so the next row starts with only what it stores itself.
        PlayerPrefs::DeleteAll();
    }
}

// The remote income price acts as a switch for the whole remote set. With 0 there, the remote 12,
// 130, 140 and 260 are dropped too and the defaults 10, 100, 100 and 200 return. The stored power
// price of 600 still wins, because stored values do not depend on that switch.
TEST_F(EconomyTest, AnIncomePriceOfZeroFallsBackToTheFixedDefaults) {
    OnPhone(true);
    SetRemotePrices();
    Services::RemoteConfiguration().SetValue("Add_Income_StartCost", 0.0);
    // The stored key for this price is Power_Start_Cost, while the remote key for the same price
    // is Damage_Start_Cost. Renaming one does not rename the other.
    PlayerPrefs::SetFloat("Power_Start_Cost", 600.0f);
    OpenLevel();
    ExpectPrices(10, 10, 100, 100, 600, 200);
}

// A factor list is text with entries separated by "-". Levels below 8 take the first entry and
// levels from 8 on take the second, so "3-5-9" gives 3 at level 7 and 5 at level 8, and the 9 is
// not used.
TEST_F(EconomyTest, GrowthFactorsSwitchFromTheFirstToTheSecondListEntryAtLevelEight) {
    struct Case {
        int level;
        const char* stackList; // nullptr: the remote configuration has no such value
        const char* incomeList;
        float stack, income;
        bool warns;
    };
    // Spaces, a plus sign and an exponent are accepted: " 4 - +6.5e0 " yields 4 and 6.5. A bad
    // entry is replaced by the default for the same position, 2 for the first and 1.4 for the
    // second. In the last row the decimal comma spoils only the stack list, so income still gets
    // its 1.5.
    const Case cases[] = {
        {7, nullptr, nullptr, 2.0f, 2.0f, false},
        {8, nullptr, nullptr, 1.4f, 1.4f, false},
        {30, nullptr, nullptr, 1.4f, 1.4f, false},
        {7, "3-5-9", " 4 - +6.5e0 ", 3.0f, 4.0f, false},
        {8, "3-5-9", " 4 - +6.5e0 ", 5.0f, 6.5f, false},
        // Faulty lists: the missing or broken entry comes from the default list.
        {8, "3", "abc-x", 1.4f, 1.4f, true},
        {7, "", "nan-2", 2.0f, 2.0f, true},
        {7, "1,5-2", "1.5-2", 2.0f, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + (c.stackList ? c.stackList : "-"));
        Reset();
        RegisterContent();
        // The save file outlives Reset(), so it is deleted before the record is used; otherwise a
        // level saved by an earlier row could come back.
        std::filesystem::remove(SaveFile());
        // The scene opened is level 1's in each row. The factor follows CurrentLevel in the
        // record, not the scene.
        PersistData::Instance().CurrentLevel = c.level;
        // A null list leaves the key absent, which is a normal state without a warning. An empty
        // string is a present but faulty list and does warn.
        if (c.stackList) Services::RemoteConfiguration().SetValue("StackCount_MultiplierAmount", c.stackList);
        if (c.incomeList) Services::RemoteConfiguration().SetValue("Income_MultiplierAmount", c.incomeList);
        // Starts before the level opens, because the lists are parsed while the scene is being
        // created.
        Debug::Capture log;
        OpenLevel();
        EXPECT_FLOAT_EQ(Economy().StackCount_MultiplierAmount, c.stack);
        EXPECT_FLOAT_EQ(Economy().Income_MultiplierAmount, c.income);
        EXPECT_EQ(log.Count(Debug::Level::Warning) > 0, c.warns);
    }
}

// Reads each field twice, once without a configuration file for its default and once with a file
// that sets each key. The file's values differ from the defaults and from each other, so a key
// that is ignored or wired to the wrong field fails.
TEST_F(EconomyTest, EveryRemoteValueIsReadFromItsKeyInTheConfigurationFile) {
    struct Case {
        const char* key;
        nlohmann::json value;
        // Returning double lets one table cover int, float and bool fields; HapticEnable is mapped
        // to 1 or 0.
        std::function<double(const RemoteController&)> field;
    };
    const Case cases[] = {
        {"Offer_IncrementStackCount", 11, [](auto& r) { return r.OfferIncrementStackCount; }},
        {"EndGame_JumpSkill_Distance", 12, [](auto& r) { return r.EndGameDestroyerSkillDistance; }},
        {"Player_Speed", 10.0, [](auto& r) { return r.PlayerRemoteSpeed; }},
        {"Rate_Us_Display_Level", 13, [](auto& r) { return r.RateUsDisplayLevel; }},
        {"Haptic_Enable", false, [](auto& r) { return r.HapticEnable ? 1.0 : 0.0; }},
        {"Continue_Offer_Level_Frequency", 14, [](auto& r) { return r.ContinueOfferLevelFrequency; }},
        {"EndGame_Skill_Level_Frequency", 15, [](auto& r) { return r.EndGameSkillLevelFrequency; }},
        {"EndGame_Skill_Start_Level", 16, [](auto& r) { return r.EndGameSkillStartLevel; }},
        {"Continue_Offer_Start_Level", 17, [](auto& r) { return r.ContinueOfferStartLevel; }},
        {"Gift_Fill_Amount", 18.5, [](auto& r) { return r.GiftFillAmount; }},
        {"x2_Money_Offer_StartLevel", 19, [](auto& r) { return r.x2MoneyOfferStartLevel; }},
        {"x2_StackCount_Offer_StartLevel", 20, [](auto& r) { return r.x2StackCountOfferStartLevel; }},
        {"+10_StackCount_Offer_StartLevel", 21, [](auto& r) { return r.tenStackCountOfferStartLevel; }},
        {"+10_StackCount_Offer_Frequency", 22, [](auto& r) { return r.tenStackCountOfferFrequency; }},
        {"x2_Money_Offer_Frequency", 23, [](auto& r) { return r.x2MoneyOfferFrequency; }},
        {"x2_StackCount_Offer_Frequency", 24, [](auto& r) { return r.x2StackCountOfferFrequency; }},
        {"KnifePenTip_Cost_Multiplier", 4.5, [](auto& r) { return r.GiantWidthCostMultiplier; }},
        {"Jump_Cost_Multiplier", 2.5, [](auto& r) { return r.DestroyerCostMultiplier; }},
        {"EndGame_ContinueStackCount", 250, [](auto& r) { return r.EndGameContinueStackCount; }},
        {"Damage_Cost_Multiplier", 3.25, [](auto& r) { return r.PowerCostMultiplier; }},
        {"Health_Cost_Multiplier", 3.75, [](auto& r) { return r.HealthCostMultiplier; }},
        {"EndGame_Upgrade_Start_Level", 25, [](auto& r) { return r.EndGameUpgradeStartLevel; }},
        {"EndGame_Upgrade_Level_Frequency", 26, [](auto& r) { return r.EndGameUpgradeLevelFrequency; }},
        {"Jump_Over_Line_Count", 27, [](auto& r) { return r.JumpOverLineCount; }},
        {"Jump_Over_IncrementAmount", 28, [](auto& r) { return r.JumpOverIncrementAmount; }},
    };
    // First every default, with no file at all.
    OpenLevel();
    // Matched to the cases by position, so a new case needs its default at the same index. The
    // third entry is written 8.2f because the float field widened to double equals 8.2f widened,
    // not the double 8.2.
    const double defaults[] = {10, 5, 8.2f, 3, 1, 5,   4, 3, 5, 10, 10, 5, 5,
                               4,  8, 2,    4, 2, 200, 3, 3, 3, 1,  3,  0};
    // Catches a missing or extra entry, but not two entries in the wrong order.
    static_assert(std::size(defaults) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].field(Remote()), defaults[i]) << cases[i].key;

    nlohmann::json file = nlohmann::json::object();
    for (const Case& c : cases)
        file[c.key] = c.value;
    // This file name in the test directory is picked up without being named to the configuration.
    // The file is written before Reset(), so it is there when the configuration is read afresh.
    WriteFile(dir() / "remote-config.json", file.dump());
    Reset();
    RegisterContent();
    Debug::Capture log;
    OpenLevel(); // the next level scene reads the new configuration
    // A boolean needs its own branch, because get<double>() throws on a JSON boolean.
    for (const Case& c : cases)
        EXPECT_EQ(c.field(Remote()),
                  c.value.is_boolean() ? double(c.value.get<bool>()) : c.value.get<double>())
            << c.key;
    EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);
    EXPECT_EQ(TelemetryLines("remote_config_loaded").size(), 1u);
}

// The stored key is JumpOverIncrementAmount and the remote key is Jump_Over_IncrementAmount. The
// first read shows that the remote 4 replaces the default 0, the second that the stored 6 replaces
// the remote 4.
TEST_F(EconomyTest, TheStoredJumpIncrementWinsOverItsRemoteDefault) {
    Services::RemoteConfiguration().SetValue("Jump_Over_IncrementAmount", 4);
    OpenLevel();
    EXPECT_EQ(Remote().JumpOverIncrementAmount, 4);
    PlayerPrefs::SetInt("JumpOverIncrementAmount", 6);
    // The controller picks up the stored value when a scene creates it, so the level is loaded
    // again before the second check.
    SceneManager::LoadScene(2);
    Step(1);
    EXPECT_EQ(Remote().JumpOverIncrementAmount, 6);
}

// One bad value does not spoil the rest of the file: the integer 10 is accepted for the float
// speed, while the text "five" leaves the display level at its default of 3 and logs a warning
// that names the key.
TEST_F(EconomyTest, AnExplicitConfigurationFileAndAWrongTypedValue) {
    const std::filesystem::path file = dir() / "tuning.json";
    WriteFile(file, R"({"Player_Speed": 10, "Rate_Us_Display_Level": "five"})");
    Services::RemoteConfiguration().SetSourceFile(file);
    Debug::Capture log;
    OpenLevel();
    EXPECT_EQ(Remote().PlayerRemoteSpeed, 10.0f);
    EXPECT_EQ(Remote().RateUsDisplayLevel, 3);
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "Rate_Us_Display_Level"));
}

// Values() can be called at any time: it returns the live controller while a level is open and the
// built-in defaults otherwise.
TEST_F(EconomyTest, CodeReadsTheLiveRemoteValuesOrTheDefaultsWhenNoLevelIsOpen) {
    EXPECT_EQ(RemoteController::Instance(), nullptr);
    EXPECT_FLOAT_EQ(RemoteController::Values().PlayerRemoteSpeed, 8.2f);
    EXPECT_EQ(RemoteController::Values().EndGameContinueStackCount, 200);

    Services::RemoteConfiguration().SetValue("Player_Speed", 10.0);
    Services::RemoteConfiguration().SetValue("EndGame_ContinueStackCount", 150);
    OpenLevel();
    // Comparing addresses proves that Values() hands out the controller itself and not a copy. The
    // cast is needed to compare with the address of its RemoteTuning part.
    EXPECT_EQ(&RemoteController::Values(), static_cast<const RemoteTuning*>(RemoteController::Instance()));
    EXPECT_EQ(RemoteController::Values().PlayerRemoteSpeed, 10.0f);
    EXPECT_EQ(RemoteController::Values().EndGameContinueStackCount, 150);

    Engine::Reset(); // the level is gone: the defaults again, whatever the configuration says
    EXPECT_FLOAT_EQ(RemoteController::Values().PlayerRemoteSpeed, 8.2f);
    EXPECT_EQ(RemoteController::Values().EndGameContinueStackCount, 200);
}

// A rejected speed is not clamped to the nearest limit: 31 gives 8.2, not the maximum. Both limits
// themselves are accepted. No phone or network is set up here, unlike for the remote start prices.
TEST_F(EconomyTest, ARemoteRunnerSpeedOutsideTheSaneRangeKeepsTheDefaultWithAWarning) {
    struct Case {
        double remote;
        float speed;
        bool warns;
    };
    const Case cases[] = {
        {10.0, 10.0f, false},
        {TuningRanges::PlayerSpeed.Min, TuningRanges::PlayerSpeed.Min, false},
        {TuningRanges::PlayerSpeed.Max, TuningRanges::PlayerSpeed.Max, false},
        {0.0, 8.2f, true},
        {-8.2, 8.2f, true},
        {0.5, 8.2f, true},
        {31.0, 8.2f, true},
        {1e30, 8.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Reset();
        RegisterContent();
        Services::RemoteConfiguration().SetValue("Player_Speed", c.remote);
        Debug::Capture log;
        OpenLevel();
        Step(1); // the runner takes its start speed in Start
        EXPECT_FLOAT_EQ(Remote().PlayerRemoteSpeed, c.speed);
        // Follows the value to where it is used: the runner must start with the accepted speed or
        // the default, not with the rejected remote number.
        const PlayerMovementController* runner = FindObjectOfType<PlayerMovementController>();
        ASSERT_NE(runner, nullptr);
        EXPECT_FLOAT_EQ(runner->startSpeed(), c.speed);
        EXPECT_EQ(log.Contains(Debug::Level::Warning, "Player_Speed"), c.warns);
    }
}

// Start prices may go down to 0 and cost multipliers down to 1, so -0.01 is rejected as a price
// and 0.5 as a multiplier, while 0 and 1 pass. The growth factors are checked after their list has
// been split, so "0-1.4" gives the default 2 and "1-1.4" gives 1.
TEST_F(EconomyTest, RemotePricesAndGrowthFactorsOutsideTheirSaneRangesKeepTheDefaultsWithAWarning) {
    struct Case {
        const char* key;
        nlohmann::json remote;
        // A function and not a value, because the table is built before a level is open, when
        // there is no singleton to read yet.
        std::function<float()> field;
        float expected;
        bool warns;
    };
    const Case cases[] = {
        {"Add_Income_StartCost", -5.0, [] { return Economy().IncomeUpgradeCost; }, 10.0f, true},
        {"AddStack_StartCost", -0.01, [] { return Economy().StackCountUpgradeCost; }, 10.0f, true},
        {"KnifePenTip_Start_Cost", -100.0, [] { return Economy().GiantWidthCost; }, 100.0f, true},
        {"Damage_Start_Cost", 1e30, [] { return Economy().PowerCost; }, 200.0f, true},
        {"Jump_Start_Cost", 150.0, [] { return Economy().DestoreyerCost; }, 150.0f, false},
        {"Health_Start_Cost", 0.0, [] { return Economy().HealthCost; }, 0.0f, false}, // free is allowed
        {"KnifePenTip_Cost_Multiplier", -4.0, [] { return Remote().GiantWidthCostMultiplier; }, 4.0f, true},
        {"Jump_Cost_Multiplier", 0.5, [] { return Remote().DestroyerCostMultiplier; }, 2.0f, true},
        {"Damage_Cost_Multiplier", 1.0, [] { return Remote().PowerCostMultiplier; }, 1.0f, false},
        {"Health_Cost_Multiplier", 1e9, [] { return Remote().HealthCostMultiplier; }, 3.0f, true},
        {"StackCount_MultiplierAmount", "-2-1.4", [] { return Economy().StackCount_MultiplierAmount; }, 2.0f,
         true},
        {"Income_MultiplierAmount", "0-1.4", [] { return Economy().Income_MultiplierAmount; }, 2.0f, true},
        {"Income_MultiplierAmount", "1-1.4", [] { return Economy().Income_MultiplierAmount; }, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.remote.dump());
        Reset();
        RegisterContent();
        // Start prices are taken from the remote configuration only on a phone with a network;
        // without this the price rows would show defaults for the wrong reason.
        OnPhone(true);
        Services::RemoteConfiguration().SetValue(c.key, c.remote);
        Debug::Capture log;
        OpenLevel();
        EXPECT_EQ(c.field(), c.expected);
        // The warning has to contain the key, so an unrelated warning does not satisfy the check.
        EXPECT_EQ(log.Contains(Debug::Level::Warning, c.key), c.warns);
    }
}

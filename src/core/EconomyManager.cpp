/*
 * Fills the six prices and two growth factors when the component wakes. One table drives both
 * paths: each price is looked up in PlayerPrefs, and the path decides whether a remote or a fixed
 * value stands in when nothing is stored. Both paths finish by choosing the growth factors for the
 * level that is current at that moment.
 */
#include "core/EconomyManager.h"

#include "core/DashList.h"
#include "core/PersistData.h"
#include "core/PhonePlatform.h"
#include "core/RemoteTuning.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

#include <string>
#include <vector>

namespace {
// The entry at index of a remote multiplier list; the default list's entry when the remote one lacks it
// or it is not a number in TuningRanges::PriceFactor.
float ListEntry(const std::string& key, const std::string& text, const char* defaultText, size_t index) {
    // The entries are views into text, which the caller keeps alive. With "2-1.4-1.2", index 1
    // reads 1.4.
    std::vector<std::string_view> entries = DashList::Split(text);
    if (index < entries.size())
        if (std::optional<float> v = DashList::ParseFloat(entries[index]);
            v && TuningRanges::PriceFactor.Contains(*v))
            return *v;
    // Dereferenced unchecked: this relies on the default list holding a valid number at each index
    // asked for, here 0 and 1. Keep that true when editing the list or the index.
    const float fallback = *DashList::ParseFloat(DashList::Split(defaultText)[index]);
    Debug::LogWarning("remote list \"" + key + "\" = \"" + text + "\" has no growth factor from " +
                      std::to_string(TuningRanges::PriceFactor.Min) + " to " +
                      std::to_string(TuningRanges::PriceFactor.Max) + " at entry " +
                      std::to_string(index + 1) + "; using the default " + std::to_string(fallback));
    return fallback;
}
} // namespace

void EconomyManager::Awake() {
    if (PhonePlatform::IsPhone())
        DoRemoteEconomy();
    else
        DoEditorEconomy();
}

namespace {
// Where each price comes from: the key-value store key a purchase writes, the remote float that
// supplies the first price on a phone, and the fixed default.
struct PriceSource {
    // A pointer to member, so one loop can fill all the price fields.
    float EconomyManager::*field;
    // Stored and remote keys differ for some prices, such as GiantWidthCost. Renaming a stored key
    // would cut players off from their saved price.
    const char* storedKey;
    const char* remoteKey;
    float fixedDefault;
};

constexpr PriceSource Prices[] = {
    {&EconomyManager::IncomeUpgradeCost, "Add_Income_StartCost", "Add_Income_StartCost",
     EconomyManager::DefaultUpgradeCost},
    {&EconomyManager::StackCountUpgradeCost, "AddStack_StartCost", "AddStack_StartCost",
     EconomyManager::DefaultUpgradeCost},
    {&EconomyManager::GiantWidthCost, "GiantWidth_Start_Cost", "KnifePenTip_Start_Cost",
     EconomyManager::DefaultSkillCost},
    {&EconomyManager::DestoreyerCost, "Destroyer_Start_Cost", "Jump_Start_Cost",
     EconomyManager::DefaultSkillCost},
    {&EconomyManager::PowerCost, "Power_Start_Cost", "Damage_Start_Cost",
     EconomyManager::DefaultEndGameSkillCost},
    {&EconomyManager::HealthCost, "Health_Start_Cost", "Health_Start_Cost",
     EconomyManager::DefaultEndGameSkillCost},
};
} // namespace

void EconomyManager::DoRemoteEconomy() {
    if (Application::internetReachability() == Application::NetworkReachability::NotReachable) {
        DoEditorEconomy();
        return;
    }
    AnalyticsService& remote = Services::Analytics();
    for (const PriceSource& price : Prices) {
        const float remotePrice =
            RemoteFloatInRange(remote, price.remoteKey, price.fixedDefault, TuningRanges::Price);
        // A stored price wins; the remote one, already checked against its range, is used only
        // when the key has no value.
        this->*price.field = PlayerPrefs::GetFloat(price.storedKey, remotePrice);
    }
    SetStackMultiplierAmount();
    // Runs the whole editor path again, so the other five prices also lose their remote values
    // unless stored.
    if (IncomeUpgradeCost == 0.0f) DoEditorEconomy();
}

void EconomyManager::DoEditorEconomy() {
    PersistData::Instance();
    for (const PriceSource& price : Prices)
        this->*price.field = PlayerPrefs::GetFloat(price.storedKey, price.fixedDefault);
    SetStackMultiplierAmount();
}

void EconomyManager::SetStackMultiplierAmount() {
    AnalyticsService& remote = Services::Analytics();
    const std::string stackList =
        remote.GetRemoteString("StackCount_MultiplierAmount", _defaultMultiplierList);
    const std::string incomeList = remote.GetRemoteString("Income_MultiplierAmount", _defaultMultiplierList);
    // Level 7 takes the first entry and level 8 the second: 2 and 1.4 in the default list.
    const size_t index = PersistData::Instance().CurrentLevel < _secondFactorLevel ? 0 : 1;
    StackCount_MultiplierAmount =
        ListEntry("StackCount_MultiplierAmount", stackList, _defaultMultiplierList, index);
    Income_MultiplierAmount = ListEntry("Income_MultiplierAmount", incomeList, _defaultMultiplierList, index);
}

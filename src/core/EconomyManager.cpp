#include "core/EconomyManager.h"

#include "core/DashList.h"
#include "core/PersistData.h"
#include "core/PhonePlatform.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

#include <string>
#include <vector>

namespace {
// The entry at index of a remote multiplier list; the default list's entry when the remote one lacks it
// or it is not a number.
float ListEntry(const std::string& key, const std::string& text, const char* defaultText, size_t index) {
    std::vector<std::string_view> entries = DashList::Split(text);
    if (index < entries.size())
        if (std::optional<float> v = DashList::ParseFloat(entries[index])) return *v;
    const float fallback = *DashList::ParseFloat(DashList::Split(defaultText)[index]);
    Debug::LogWarning("remote list \"" + key + "\" = \"" + text + "\" has no number at entry " +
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

void EconomyManager::DoRemoteEconomy() {
    if (Application::internetReachability() == Application::NetworkReachability::NotReachable) {
        DoEditorEconomy();
        return;
    }
    AnalyticsService& remote = Services::Analytics();
    IncomeUpgradeCost =
        PlayerPrefs::GetFloat("Add_Income_StartCost", remote.GetRemoteFloat("Add_Income_StartCost", 10.0f));
    StackCountUpgradeCost =
        PlayerPrefs::GetFloat("AddStack_StartCost", remote.GetRemoteFloat("AddStack_StartCost", 10.0f));
    GiantWidthCost = PlayerPrefs::GetFloat("GiantWidth_Start_Cost",
                                           remote.GetRemoteFloat("KnifePenTip_Start_Cost", 100.0f));
    DestoreyerCost =
        PlayerPrefs::GetFloat("Destroyer_Start_Cost", remote.GetRemoteFloat("Jump_Start_Cost", 100.0f));
    PowerCost = PlayerPrefs::GetFloat("Power_Start_Cost", remote.GetRemoteFloat("Damage_Start_Cost", 200.0f));
    HealthCost =
        PlayerPrefs::GetFloat("Health_Start_Cost", remote.GetRemoteFloat("Health_Start_Cost", 200.0f));
    SetStackMultiplierAmount();
    if (IncomeUpgradeCost == 0.0f) DoEditorEconomy();
}

void EconomyManager::DoEditorEconomy() {
    PersistData::Instance();
    IncomeUpgradeCost = PlayerPrefs::GetFloat("Add_Income_StartCost", 10.0f);
    StackCountUpgradeCost = PlayerPrefs::GetFloat("AddStack_StartCost", 10.0f);
    GiantWidthCost = PlayerPrefs::GetFloat("GiantWidth_Start_Cost", 100.0f);
    DestoreyerCost = PlayerPrefs::GetFloat("Destroyer_Start_Cost", 100.0f);
    PowerCost = PlayerPrefs::GetFloat("Power_Start_Cost", 200.0f);
    HealthCost = PlayerPrefs::GetFloat("Health_Start_Cost", 200.0f);
    SetStackMultiplierAmount();
}

void EconomyManager::SetStackMultiplierAmount() {
    AnalyticsService& remote = Services::Analytics();
    const std::string stackList =
        remote.GetRemoteString("StackCount_MultiplierAmount", _defaultMultiplierList);
    const std::string incomeList = remote.GetRemoteString("Income_MultiplierAmount", _defaultMultiplierList);
    const size_t index = PersistData::Instance().CurrentLevel < _secondFactorLevel ? 0 : 1;
    StackCount_MultiplierAmount =
        ListEntry("StackCount_MultiplierAmount", stackList, _defaultMultiplierList, index);
    Income_MultiplierAmount = ListEntry("Income_MultiplierAmount", incomeList, _defaultMultiplierList, index);
}

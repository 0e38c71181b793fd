/*
 * Fills a RemoteTuning by walking one table that pairs each remote key with a pointer to the
 * member it sets. The member's type picks the getter, and a float that has a range goes through
 * RemoteFloatInRange, which swaps a value outside it for the default. JumpOverIncrementAmount
 * takes one more step, in which a value stored in PlayerPrefs wins over the remote one.
 */
#include "core/RemoteTuning.h"

#include "platform/Debug.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/PlayerPrefs.h"

#include <locale>
#include <sstream>
#include <type_traits>
#include <variant>

namespace {
// One remote key and the field it fills; the field's default is the value a fresh RemoteTuning holds.
struct RemoteKey {
    const char* name;
    // Holds one of three member pointer types, and that type decides which getter ReadFrom calls.
    std::variant<int RemoteTuning::*, float RemoteTuning::*, bool RemoteTuning::*> field;
    const TuningRange* range = nullptr; // a float outside it keeps the default
};

// A new remote value needs both a member with its default in RemoteTuning and a row here; without
// the row ReadFrom does not ask for it.
constexpr RemoteKey Keys[] = {
    {"Offer_IncrementStackCount", &RemoteTuning::OfferIncrementStackCount},
    {"EndGame_JumpSkill_Distance", &RemoteTuning::EndGameDestroyerSkillDistance},
    {"Player_Speed", &RemoteTuning::PlayerRemoteSpeed, &TuningRanges::PlayerSpeed},
    {"Rate_Us_Display_Level", &RemoteTuning::RateUsDisplayLevel},
    {"Haptic_Enable", &RemoteTuning::HapticEnable},
    {"Continue_Offer_Level_Frequency", &RemoteTuning::ContinueOfferLevelFrequency},
    {"EndGame_Skill_Level_Frequency", &RemoteTuning::EndGameSkillLevelFrequency},
    {"EndGame_Skill_Start_Level", &RemoteTuning::EndGameSkillStartLevel},
    {"Continue_Offer_Start_Level", &RemoteTuning::ContinueOfferStartLevel},
    {"Gift_Fill_Amount", &RemoteTuning::GiftFillAmount},
    {"x2_Money_Offer_StartLevel", &RemoteTuning::x2MoneyOfferStartLevel},
    {"x2_StackCount_Offer_StartLevel", &RemoteTuning::x2StackCountOfferStartLevel},
    {"+10_StackCount_Offer_StartLevel", &RemoteTuning::tenStackCountOfferStartLevel},
    {"+10_StackCount_Offer_Frequency", &RemoteTuning::tenStackCountOfferFrequency},
    {"x2_Money_Offer_Frequency", &RemoteTuning::x2MoneyOfferFrequency},
    {"x2_StackCount_Offer_Frequency", &RemoteTuning::x2StackCountOfferFrequency},
    {"KnifePenTip_Cost_Multiplier", &RemoteTuning::GiantWidthCostMultiplier, &TuningRanges::PriceFactor},
    {"Jump_Cost_Multiplier", &RemoteTuning::DestroyerCostMultiplier, &TuningRanges::PriceFactor},
    {"EndGame_ContinueStackCount", &RemoteTuning::EndGameContinueStackCount},
    {"Damage_Cost_Multiplier", &RemoteTuning::PowerCostMultiplier, &TuningRanges::PriceFactor},
    {"Health_Cost_Multiplier", &RemoteTuning::HealthCostMultiplier, &TuningRanges::PriceFactor},
    {"EndGame_Upgrade_Start_Level", &RemoteTuning::EndGameUpgradeStartLevel},
    {"EndGame_Upgrade_Level_Frequency", &RemoteTuning::EndGameUpgradeLevelFrequency},
    {"Jump_Over_Line_Count", &RemoteTuning::JumpOverLineCount},
    {"Jump_Over_IncrementAmount", &RemoteTuning::JumpOverIncrementAmount},
};

// Formats a number for the log with up to six significant digits. The classic locale keeps the
// decimal point whatever the global locale is: 8.2f gives 8.2 and 1.0e15f gives 1e+15.
std::string Shortest(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
} // namespace

void RemoteTuning::ReadFrom(AnalyticsService& remote) {
    // A fresh object and not *this, so that a repeated read falls back to the built-in values and
    // not to what an earlier read left behind.
    const RemoteTuning defaults;
    for (const RemoteKey& key : Keys) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_reference_t<decltype(this->*field)>;
                const Value fallback = defaults.*field;
                if constexpr (std::is_same_v<Value, bool>)
                    this->*field = remote.GetRemoteBool(key.name, fallback);
                else if constexpr (std::is_same_v<Value, int>)
                    this->*field = remote.GetRemoteInt(key.name, fallback);
                else if (key.range)
                    this->*field = RemoteFloatInRange(remote, key.name, fallback, *key.range);
                else
                    this->*field = remote.GetRemoteFloat(key.name, fallback);
            },
            key.field);
    }
    // Has to follow the loop, because the remote value just read is passed as the fallback. With a
    // remote 2, an empty store gives 2 and a stored 5 gives 5.
    JumpOverIncrementAmount = PlayerPrefs::GetInt("JumpOverIncrementAmount", JumpOverIncrementAmount);
}

float RemoteFloatInRange(AnalyticsService& remote, const std::string& key, float defaultValue,
                         TuningRange range) {
    const float value = remote.GetRemoteFloat(key, defaultValue);
    // NaN fails both comparisons in Contains and is refused too. For Player_Speed, with its range
    // of 1 to 30, a remote 45 logs the warning and yields 8.2. The default itself is not checked.
    if (range.Contains(value)) return value;
    Debug::LogWarning("remote value \"" + key + "\" = " + Shortest(value) + " is outside [" +
                      Shortest(range.Min) + ", " + Shortest(range.Max) + "]; using the default " +
                      Shortest(defaultValue));
    return defaultValue;
}

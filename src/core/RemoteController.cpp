#include "core/RemoteController.h"

#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

void RemoteController::Awake() {
    AnalyticsService& remote = Services::Analytics();
    OfferIncrementStackCount = remote.GetRemoteInt("Offer_IncrementStackCount", 10);
    EndGameDestroyerSkillDistance = remote.GetRemoteInt("EndGame_JumpSkill_Distance", 5);
    PlayerRemoteSpeed = remote.GetRemoteFloat("Player_Speed", 8.2f);
    RateUsDisplayLevel = remote.GetRemoteInt("Rate_Us_Display_Level", 3);
    HapticEnable = remote.GetRemoteBool("Haptic_Enable", true);
    ContinueOfferLevelFrequency = remote.GetRemoteInt("Continue_Offer_Level_Frequency", 5);
    EndGameSkillLevelFrequency = remote.GetRemoteInt("EndGame_Skill_Level_Frequency", 4);
    EndGameSkillStartLevel = remote.GetRemoteInt("EndGame_Skill_Start_Level", 3);
    ContinueOfferStartLevel = remote.GetRemoteInt("Continue_Offer_Start_Level", 5);
    GiftFillAmount = remote.GetRemoteFloat("Gift_Fill_Amount", 10.0f);
    x2MoneyOfferStartLevel = remote.GetRemoteInt("x2_Money_Offer_StartLevel", 10);
    x2StackCountOfferStartLevel = remote.GetRemoteInt("x2_StackCount_Offer_StartLevel", 5);
    tenStackCountOfferStartLevel = remote.GetRemoteInt("+10_StackCount_Offer_StartLevel", 5);
    tenStackCountOfferFrequency = remote.GetRemoteInt("+10_StackCount_Offer_Frequency", 4);
    x2MoneyOfferFrequency = remote.GetRemoteInt("x2_Money_Offer_Frequency", 8);
    x2StackCountOfferFrequency = remote.GetRemoteInt("x2_StackCount_Offer_Frequency", 2);
    GiantWidthCostMultiplier = remote.GetRemoteFloat("KnifePenTip_Cost_Multiplier", 4.0f);
    DestroyerCostMultiplier = remote.GetRemoteFloat("Jump_Cost_Multiplier", 2.0f);
    EndGameContinueStackCount = remote.GetRemoteInt("EndGame_ContinueStackCount", 200);
    PowerCostMultiplier = remote.GetRemoteFloat("Damage_Cost_Multiplier", 3.0f);
    HealthCostMultiplier = remote.GetRemoteFloat("Health_Cost_Multiplier", 3.0f);
    EndGameUpgradeStartLevel = remote.GetRemoteInt("EndGame_Upgrade_Start_Level", 3);
    EndGameUpgradeLevelFrequency = remote.GetRemoteInt("EndGame_Upgrade_Level_Frequency", 1);
    JumpOverLineCount = remote.GetRemoteInt("Jump_Over_Line_Count", 3);
    JumpOverIncrementAmount =
        PlayerPrefs::GetInt("JumpOverIncrementAmount", remote.GetRemoteInt("Jump_Over_IncrementAmount", 0));
}

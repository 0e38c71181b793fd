#pragma once
// The level's remote tuning values, read once when the component is created (each level scene reads
// them again). Each field starts at its built-in default, which also applies when the remote
// configuration has no such value.
#include "core/MonoSingleton.h"

class RemoteController : public MonoSingleton<RemoteController> {
public:
    int OfferIncrementStackCount = 10;
    int EndGameDestroyerSkillDistance = 5;
    float PlayerRemoteSpeed = 8.2f;
    int RateUsDisplayLevel = 3;
    bool HapticEnable = true;
    int ContinueOfferLevelFrequency = 5;
    int EndGameSkillLevelFrequency = 4;
    int EndGameSkillStartLevel = 3;
    int ContinueOfferStartLevel = 5;
    float GiftFillAmount = 10.0f;
    int x2MoneyOfferStartLevel = 10;
    int x2StackCountOfferStartLevel = 5;
    int tenStackCountOfferStartLevel = 5;
    int tenStackCountOfferFrequency = 4;
    int x2MoneyOfferFrequency = 8;
    int x2StackCountOfferFrequency = 2;
    float GiantWidthCostMultiplier = 4.0f;
    float DestroyerCostMultiplier = 2.0f;
    int EndGameContinueStackCount = 200;
    float PowerCostMultiplier = 3.0f;
    float HealthCostMultiplier = 3.0f;
    int EndGameUpgradeStartLevel = 3;
    int EndGameUpgradeLevelFrequency = 1;
    int JumpOverLineCount = 3;
    // Kept in the key-value store (raised by the end-game jump); the remote value is only its default.
    int JumpOverIncrementAmount = 0;

protected:
    void Awake() override;
};

#pragma once
// The game's remote tuning values, each at its built-in default. RemoteController fills one from the
// remote configuration when a level scene starts; code reads the live values through
// RemoteController::Values(), which are these defaults while no controller exists.
#include <string>

class AnalyticsService;

struct RemoteTuning {
    int OfferIncrementStackCount = 10;
    int EndGameDestroyerSkillDistance = 5;
    float PlayerRemoteSpeed = 8.2f; // the runner's start speed, units per second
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

    // Reads every value from the remote configuration, each with the default above.
    void ReadFrom(AnalyticsService& remote);
};

// The values a remote number may take before it breaks a level; outside them (or not a number) the
// built-in default applies, with a warning.
struct TuningRange {
    float Min;
    float Max;
    bool Contains(float value) const { return value >= Min && value <= Max; }
};

class TuningRanges {
public:
    TuningRanges() = delete;
    // The runner's start speed: slower crawls through a level, faster outruns the triggers.
    static constexpr TuningRange PlayerSpeed{1.0f, 30.0f};
    // A remote start price: never negative, never beyond what a money label can show.
    static constexpr TuningRange Price{0.0f, 1.0e15f};
    // A price's growth per purchase: prices never fall, and a few purchases never put one out of reach.
    static constexpr TuningRange PriceFactor{1.0f, 100.0f};
};

// The remote float under key, or defaultValue (with a warning) when it falls outside range.
float RemoteFloatInRange(AnalyticsService& remote, const std::string& key, float defaultValue,
                         TuningRange range);

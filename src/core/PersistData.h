#pragma once
// The player's progress: level bookkeeping, money, upgrades, skill bonuses, gift progress, the high score
// and a few counters. One instance for the whole run (PersistData::Instance()); saved only at the
// game's save points, never per frame. Field order is the save file's member order.
#include "core/PersistManager.h"

#include <limits>

class PersistData : public PersistManager<PersistData> {
public:
    float HighScoreSignPositionZ = 0.0f;
    int EndGameObstacleHealthReduceAmount = 0;
    int EndGameDestroyPower = 0;
    // Levels completed + 1: the level number reported and shown. Never advanced past MaxCurrentLevel;
    // a record above it (an edited save) is faulty.
    int CurrentLevel = 1;
    // One more than the position in the level order of the running level.
    int LevelCounter = 1;
    // One-based position in the level order where play resumes after the last scene.
    int LevelLoopStartIndex = 10;
    // Build index of the level scene running at the last save by a level scene.
    int LastLevelIndex = 6;
    float Money = 0.0f;
    float GiftFillAmount = 0.0f;
    int CurrentPlayerRank = 1000;
    int GiftSkinIndex = 0;
    int CurrentGiftSkinIndex = 0;
    bool IsSkinEquipt = false;
    bool StoreReviewDone = false;
    float TotalInterCount = 0.0f;
    float TotalRewardedCount = 0.0f;
    float StartStackCount = 0.0f;
    int StartStackCountLevel = 0;
    float StartStackCountUpgradeCost = 10.0f;
    int MaxStartStackCountLevel = 500;
    float MaxStartStackCountCost = std::numeric_limits<float>::max();
    float Speed = 10.0f;
    int SpeedLevel = 1;
    float SpeedUpgradeCost = 10.0f;
    int MaxSpeedLevel = 500;
    int MaxSpeedCost = 1000;
    float Income = 2.0f;
    int IncomeLevel = 0;
    float IncomeUpgradeCost = 10.0f;
    int MaxIncomeLevel = 200;
    float MaxIncomeCost = std::numeric_limits<float>::max();
    float HighScore = 0.0f;
    float HighScoreSignLastZPosition = 0.0f;

    static constexpr int MaxCurrentLevel = 1'000'000'000;
    // The largest start stack a level gives the runner; the count stays a whole number in the int range.
    static constexpr float MaxStartStackCount = 1.0e9f;

    PersistData() = default;
    PersistData(const PersistData&) = default;

    void VisitFields(PersistFields& fields) override;
};

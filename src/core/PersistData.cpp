/*
 * Presents every data member of the progress record, with its name, to a field visitor, and
 * registers the record for process resets. That reset destroys the instance, so a reference
 * obtained earlier must not be used after it; the next Instance() call builds a new record and
 * reads the save file again.
 */
#include "core/PersistData.h"

#include "platform/ProcessReset.h"

// The calls follow the member order of the class, which is also the save file's order, so a new
// member needs its line at the matching place.
void PersistData::VisitFields(PersistFields& f) {
    f.Field("HighScoreSignPositionZ", HighScoreSignPositionZ);
    f.Field("EndGameObstacleHealthReduceAmount", EndGameObstacleHealthReduceAmount);
    f.Field("EndGameDestroyPower", EndGameDestroyPower);
    // ClearInGame names this field by the same text to keep it from being reset, so the two texts
    // must change together.
    f.Field("CurrentLevel", CurrentLevel);
    f.Field("LevelCounter", LevelCounter);
    f.Field("LevelLoopStartIndex", LevelLoopStartIndex);
    f.Field("LastLevelIndex", LastLevelIndex);
    f.Field("Money", Money);
    f.Field("GiftFillAmount", GiftFillAmount);
    f.Field("CurrentPlayerRank", CurrentPlayerRank);
    f.Field("GiftSkinIndex", GiftSkinIndex);
    f.Field("CurrentGiftSkinIndex", CurrentGiftSkinIndex);
    f.Field("IsSkinEquipt", IsSkinEquipt);
    f.Field("StoreReviewDone", StoreReviewDone);
    f.Field("TotalInterCount", TotalInterCount);
    f.Field("TotalRewardedCount", TotalRewardedCount);
    f.Field("StartStackCount", StartStackCount);
    f.Field("StartStackCountLevel", StartStackCountLevel);
    f.Field("StartStackCountUpgradeCost", StartStackCountUpgradeCost);
    f.Field("MaxStartStackCountLevel", MaxStartStackCountLevel);
    f.Field("MaxStartStackCountCost", MaxStartStackCountCost);
    f.Field("Speed", Speed);
    f.Field("SpeedLevel", SpeedLevel);
    f.Field("SpeedUpgradeCost", SpeedUpgradeCost);
    f.Field("MaxSpeedLevel", MaxSpeedLevel);
    // An int, whereas MaxStartStackCountCost and MaxIncomeCost are floats, so this limit holds
    // whole numbers only.
    f.Field("MaxSpeedCost", MaxSpeedCost);
    f.Field("Income", Income);
    f.Field("IncomeLevel", IncomeLevel);
    f.Field("IncomeUpgradeCost", IncomeUpgradeCost);
    f.Field("MaxIncomeLevel", MaxIncomeLevel);
    f.Field("MaxIncomeCost", MaxIncomeCost);
    f.Field("HighScore", HighScore);
    f.Field("HighScoreSignLastZPosition", HighScoreSignLastZPosition);
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::Storage, "PersistData", [] { PersistData::ResetInstance(); });
} // namespace

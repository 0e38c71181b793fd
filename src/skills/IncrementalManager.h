#pragma once
// The two permanent upgrades bought before a run: one more start-stack piece (and one piece at once),
// and 5 more money per pickup. Each is paid with money, at a price that grows by its factor with every
// paid purchase and is stored for later levels, or taken free by a rewarded ad, which leaves the price.
// Every upgrade is announced and saved the moment it is taken.
#include "core/MonoSingleton.h"

#include <string>

class IncrementalManager : public MonoSingleton<IncrementalManager> {
public:
    // isFree: by a rewarded ad (the HUD offers this when money does not suffice), else paid.
    void IncreaseStackCount(bool isFree);
    void IncreaseIncome(bool isFree);
    // Takes currentCost from the money (without testing that it suffices) and reports the transaction.
    void Purchase(float& currentCost, const std::string& purchaseName);
    // A pulse; currentLevel + 1; incremental + incrementAmount; OnIncrementalUpgrade; the record saved.
    void Upgrade(float& incremental, int& currentLevel, float incrementAmount);
};

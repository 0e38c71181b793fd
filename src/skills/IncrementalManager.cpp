/*
 * Raises two values of the player's record, each with its own level counter, for money or a
 * rewarded ad. A paid upgrade charges the current price, then grows and stores it; a free one
 * skips all of that and waits for the ad's callback. Both finish in Upgrade, which changes the
 * record through references, announces the change and saves. Prices live in EconomyManager, so
 * without it a paid request does nothing.
 */
#include "skills/IncrementalManager.h"

#include "core/EconomyManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/AdsService.h"
#include "platform/storage/PlayerPrefs.h"
#include "skills/OfferButton.h"

#include <algorithm>
#include <limits>

namespace {
constexpr float IncomeStep = 5.0f;

// The next price: grown by factor, never negative, never past the largest finite float.
float Grown(float cost, float factor) {
    // An overflow gives infinity, which the cap below turns into a finite price: 3e38 times 2
    // becomes about 3.4e38. A negative product becomes 0.
    const float next = cost * factor;
    if (!(next >= 0.0f)) return 0.0f; // NaN as well
    return std::min(next, std::numeric_limits<float>::max());
}

void SpawnOne() {
    if (LevelManager* level = LevelManager::Instance()) level->SpawnCollectable(1);
}

// A rewarded ad for an upgrade; granted runs only once the reward was earned, and only while the
// manager still lives.
void WatchForUpgrade(IncrementalManager* manager, const char* logId, void (*granted)(IncrementalManager&)) {
    AdDisplay* ads = AdDisplay::Current();
    if (!ads) return;
    Ref<IncrementalManager> self = manager;
    ads->DisplayRewardedAd(
        logId,
        [self, granted](bool earned) {
            if (earned && self) granted(*self.Get());
        },
        AdDisplay::RewardedTypes::Upgrade);
}
} // namespace

void IncrementalManager::IncreaseStackCount(bool isFree) {
    PersistData& data = PersistData::Instance();
    if (isFree) {
        // WatchForUpgrade takes a plain function pointer, so this lambda can capture nothing and
        // fetches the record again when the reward arrives.
        WatchForUpgrade(this, "rw_StackCountIncremental", [](IncrementalManager& m) {
            PersistData& d = PersistData::Instance();
            m.Upgrade(d.StartStackCount, d.StartStackCountLevel, 1.0f);
            SpawnOne();
        });
        return;
    }
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) return;
    // Paid before the price grows, because Purchase reads the cost through a reference and would
    // otherwise charge the next price.
    Purchase(economy->StackCountUpgradeCost, "AddStack");
    SpawnOne();
    economy->StackCountUpgradeCost =
        Grown(economy->StackCountUpgradeCost, economy->StackCount_MultiplierAmount);
    PlayerPrefs::SetFloat("AddStack_StartCost", economy->StackCountUpgradeCost);
    Upgrade(data.StartStackCount, data.StartStackCountLevel, 1.0f);
}

void IncrementalManager::IncreaseIncome(bool isFree) {
    PersistData& data = PersistData::Instance();
    if (isFree) {
        WatchForUpgrade(this, "rw_IncomeIncremental", [](IncrementalManager& m) {
            PersistData& d = PersistData::Instance();
            m.Upgrade(d.Income, d.IncomeLevel, IncomeStep);
        });
        return;
    }
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) return;
    Purchase(economy->IncomeUpgradeCost, "AddIncome");
    economy->IncomeUpgradeCost = Grown(economy->IncomeUpgradeCost, economy->Income_MultiplierAmount);
    PlayerPrefs::SetFloat("Add_Income_StartCost", economy->IncomeUpgradeCost);
    // Last, so that its save comes after the payment has changed the record.
    Upgrade(data.Income, data.IncomeLevel, IncomeStep);
}

void IncrementalManager::Purchase(float& currentCost, const std::string& purchaseName) {
    OfferButton::PayWithMoney(currentCost, purchaseName);
}

// Both references point into the record when called from this class: income 10 at level 2 becomes
// 15 at level 3. Listeners run before the save, so they already see the new values.
void IncrementalManager::Upgrade(float& incremental, int& currentLevel, float incrementAmount) {
    Haptics::Play(Haptics::Kind::MediumImpact);
    currentLevel += 1;
    incremental += incrementAmount;
    EventManager::OnIncrementalUpgrade.Invoke();
    PersistData::Instance().Save();
}

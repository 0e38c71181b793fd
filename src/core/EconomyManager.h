#pragma once
// The current prices of the purchasable upgrades and skills, and the factors by which the two upgrade
// prices grow per purchase. A price raised by a purchase lives in the key-value store under its key;
// the remote configuration (on phones, with a network) or the fixed defaults supply the first price.
#include "core/MonoSingleton.h"

class EconomyManager : public MonoSingleton<EconomyManager> {
public:
    float StackCount_MultiplierAmount = 2.0f;
    float Income_MultiplierAmount = 2.0f;
    // Fixed first prices: the two upgrades, the two run skills, the two end-game skills.
    static constexpr float DefaultUpgradeCost = 10.0f;
    static constexpr float DefaultSkillCost = 100.0f;
    static constexpr float DefaultEndGameSkillCost = 200.0f;

    float StackCountUpgradeCost = DefaultUpgradeCost;
    float IncomeUpgradeCost = DefaultUpgradeCost;
    float GiantWidthCost = DefaultSkillCost;
    float DestoreyerCost = DefaultSkillCost;
    float PowerCost = DefaultEndGameSkillCost;
    float HealthCost = DefaultEndGameSkillCost;

    // Stored prices, else remote ones; then the growth factors. A remote price outside
    // TuningRanges::Price (a negative one) keeps the fixed default, with a warning. Without a network, or
    // when the income price comes out as exactly 0, the editor economy applies.
    void DoRemoteEconomy();
    // Stored prices, else the fixed defaults; then the growth factors.
    void DoEditorEconomy();
    // Both growth factors from the remote lists: their first entries below level 8, the second ones
    // from level 8 on. An entry that is missing or not a number is taken from the default list, logged.
    void SetStackMultiplierAmount();

protected:
    // DoRemoteEconomy on phones, DoEditorEconomy elsewhere.
    void Awake() override;

private:
    static constexpr const char* _defaultMultiplierList = "2-1.4-1.2-1.15-1.1-1.05";
    static constexpr int _secondFactorLevel = 8;
};

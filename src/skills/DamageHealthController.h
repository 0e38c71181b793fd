#pragma once
// The end-game upgrade panel: more damage and weaker obstacles for every later end-game strip, each
// bought with money (its price then grows by its factor and is stored) or taken free by a rewarded ad
// when money runs short. The panel stays open for more purchases; a rewarded claim or no-thanks closes
// it and the multiplier wheel opens 0.5 s later.
#include "platform/Component.h"
#include "platform/Object.h"
#include "skills/SkillSettings.h"

#include <memory>

class Button;
class Image;
class SkillCanvasManager;
class Sprite;
class Text;

class DamageHealthController : public Behaviour {
public:
    // Scene-set widgets.
    Ref<Text> _powerCostText;
    Ref<Text> _obstacleHealthCostText;
    Ref<Image> _powerMoneyIcon;
    Ref<Image> _obstacleHealthMoneyIcon;
    std::shared_ptr<const Sprite> _adIcon;
    Ref<Button> _powerMoneyButton;
    Ref<Button> _obstacleHealthButton;

    void ClaimSkill(bool isRewarded, SkillSettings::SkillTypes skillType);
    void UsePowerSkill(bool isRewarded);
    void UseHealthSkill(bool isRewarded);
    // Switches every offer that money can no longer pay to "FREE".
    void CheckMoney();
    void CloseUpgrades();
    void OnNoThanksUse();

    float powerMoneyCost() const { return _powerMoneyCost; }
    float obstacleHealthCost() const { return _obstacleHealthCost; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Grant(SkillSettings::SkillTypes type, bool isRewarded);

    float _powerMoneyCost = 0.0f;
    float _obstacleHealthCost = 0.0f;
    Ref<SkillCanvasManager> _skillCanvasManager;
};

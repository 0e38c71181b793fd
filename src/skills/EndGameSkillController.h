#pragma once
// The end-game skill panel at the finish wall: the knife pen tip and the long jump for the coming
// end-game strip, bought with money (the next level's price is stored, grown by its factor) or taken
// free by a rewarded ad when money runs short. Taking either closes the panel and the run goes on.
#include "platform/Component.h"
#include "platform/Object.h"
#include "skills/SkillSettings.h"

#include <memory>

class Button;
class Image;
class SkillCanvasManager;
class Sprite;
class Text;

class EndGameSkillController : public Behaviour {
public:
    // Scene-set widgets.
    Ref<Text> _giantWidthCostText;
    Ref<Text> _destroyerCostText;
    Ref<Image> _giantWidthMoneyIcon;
    Ref<Image> _destroyerMoneyIcon;
    std::shared_ptr<const Sprite> _adIcon;
    Ref<Button> _giantWidthButton;
    Ref<Button> _destroyerButton;

    void ClaimSkill(bool isRewarded, SkillSettings::SkillTypes skillType);
    // The knife pen tip / the jump: granted, then made the end-game skill in force.
    void UseGiantSkill();
    void UseDestroyerSkill();
    void OnNoThanksUse();

    float giantWidthCost() const { return _giantWidthCost; }
    float destroyerCost() const { return _destoreyerCost; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float _giantWidthCost = 0.0f;
    float _destoreyerCost = 0.0f;
    Ref<SkillCanvasManager> _skillCanvasManager;
};

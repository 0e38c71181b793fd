#pragma once
// The offer pop-up: the skill's title, description and icon, a claim button that plays a rewarded ad
// and grants the skill when the reward is earned, and a no-thanks button that declines the offer.
#include "platform/Component.h"
#include "platform/Object.h"

#include <memory>

class Image;
class SkillSettings;
class Text;

class PopupManager : public Behaviour {
public:
    // Scene-set widgets.
    Ref<Text> _skillName;
    Ref<Text> _description;
    Ref<Image> _skillIcon;

    // Fills the pop-up from the record and remembers it.
    void TakeSkill(const std::shared_ptr<SkillSettings>& skillSettings);
    // The claim button: a rewarded ad for the record on display. Without the reward nothing happens
    // and the pop-up stays open, the game paused.
    void OnClaimUse();
    // The no-thanks button.
    void OnNoThanksUse();

    const std::shared_ptr<SkillSettings>& currentSkillSettings() const { return _currentSkillSettings; }

private:
    std::shared_ptr<SkillSettings> _currentSkillSettings;
};

#pragma once
// The skill canvas: owns the three groups of offers and decides which opens when. At level start it may
// open an offer pop-up for a permanent skill; at the finish wall the end-game skill panel; after a win
// the end-game upgrade panel; when the stack runs out on the end-game strip the continue offer; when
// the gift meter is full the new-pen offer. Every one is modal: opening pauses game time (time scale 0),
// closing resumes it (1).
#include "core/GameEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "skills/SkillSettings.h"

#include <memory>
#include <optional>
#include <vector>

class GameObject;

class SkillCanvasManager : public Behaviour {
public:
    // The catalogue: replaced, when the canvas first runs, by every record of the "Skills" folder.
    std::vector<std::shared_ptr<SkillSettings>> AllSkills;

    // Scene-set groups: the offer pop-up's, the end-game skill panel's and the end-game upgrade panel's.
    Ref<GameObject> _gameStartSkillParent;
    Ref<GameObject> _endGameEnterSkillParent;
    Ref<GameObject> _endGameFinishUpgradeParent;

    // The first record of a type in the catalogue, or nullptr (with an error in the log).
    std::shared_ptr<SkillSettings> FindSkill(SkillSettings::SkillTypes type) const;
    // The level-start offer due at level, in its order of precedence, or nothing.
    static std::optional<SkillSettings::SkillTypes> LevelStartOffer(int level);

    // Resumes game time and hides the pop-up's group and the end-game skill panel's (not the upgrade
    // panel's). The record is ignored.
    void CloseSkillUI(const SkillSettings& skillSettings);
    void CloseSkillUI();
    void OpenSkillUI();
    // Shows the upgrade panel's group and pauses, 0.1 s of game time later.
    void OpenUpgradeUI();
    // The continue record, titled "Continue +{0} Stack", in the pop-up.
    void ContinueOffer();
    // The new-pen record in the pop-up.
    void GiftSkinClaim();
    // Announces the pop-up (HUD hints hide), logs it as shown, fills and shows it, pauses game time.
    void OpenPopUp(const std::shared_ptr<SkillSettings>& skillSettings);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static const EventBinding<SkillCanvasManager> _busBindings[];
};

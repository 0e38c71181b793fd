#pragma once
// Applies a granted skill's core effect. Whoever grants a skill raises OnUseSkill with its record; other
// listeners of the same event add effects of their own.
#include "core/GameEvent.h"
#include "core/MonoSingleton.h"
#include "skills/SkillState.h"

class PlayerStackController;
class SkillSettings;

class SkillManager : public MonoSingleton<SkillManager> {
public:
    using ActiveSkills = SkillState::ActiveSkills;

    // The end-game skill in force (SkillState's); reset when a SkillManager is created.
    static inline ActiveSkills& ActiveSkill = SkillState::ActiveSkill;
    // True once the continue skill has been applied in this level (SkillState's).
    static inline bool& ShouldGameFinish = SkillState::ShouldGameFinish;

    void UseSkill(const SkillSettings& skillSettings);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The bus events this component hears while enabled.
    static const EventBinding<SkillManager> _busBindings[];
    // Adds n pieces now and makes them part of every later start stack.
    void AddPermanentStack(int n);

    Ref<PlayerStackController> _playerStackController;
};

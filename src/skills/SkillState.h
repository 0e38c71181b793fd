#pragma once
// The skill state the runner's components read, kept apart from SkillManager so that player/ needs no
// skill component: the end-game skill in force and whether this level's continue has been taken.
// SkillManager writes both (and puts them back when it is created for a level).
#include "platform/ProcessReset.h"

class SkillState {
public:
    enum class ActiveSkills { NoSkill = 0, OnEndGameKnifeSkill = 1, OnEndGameJumpSkill = 2 };

    // The end-game skill in force; survives scene loads.
    static inline ActiveSkills ActiveSkill = ActiveSkills::NoSkill;
    // True once the continue skill has been applied in this level: the next use-up ends the level.
    static inline bool ShouldGameFinish = false;

private:
    static void Reset() {
        ActiveSkill = ActiveSkills::NoSkill;
        ShouldGameFinish = false;
    }
    static inline const bool _resetHook =
        ProcessReset::Register(ProcessReset::Phase::State, "SkillState", &Reset);
};

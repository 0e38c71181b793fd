#pragma once
// A skill's definition record: what it is called, how it looks and what it does. One shared record per
// skill lives in the "Skills" resource folder; a name written at run time stays in the shared record.
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>

class Sprite;

class SkillSettings {
public:
    enum class SkillTypes : int32_t {
        PermanentlyIncrementStack = 0,
        Permanently2XStack = 1,
        PermanentlyDoubleIncome = 2,
        EndGameContinueBonusStack = 3,
        EndGameReduceObstacleHealth = 4,
        EndGameDamage = 5,
        EndGameKnifePenTip = 6,
        EndGameJump = 7,
        NewPen = 8,
    };

    SkillTypes SkillType = SkillTypes::PermanentlyIncrementStack;

    const std::shared_ptr<Sprite>& SkillImage() const { return _skillImage; }
    void SetSkillImage(std::shared_ptr<Sprite> image) { _skillImage = std::move(image); }
    const std::string& SkillName() const { return _skillName; }
    void SetSkillName(std::string name) { _skillName = std::move(name); }
    const std::string& SkillDescription() const { return _skillDescription; }
    void SetSkillDescription(std::string text) { _skillDescription = std::move(text); }
    const std::string& SkillPercentage() const { return _skillPercentage; }
    const std::string& SkillEventKeyName() const { return _skillEventKeyName; }
    const Color& SkillColor() const { return _skillColor; }

    // Authoring (content builds the records).
    void SetSkillPercentage(std::string text) { _skillPercentage = std::move(text); }
    void SetSkillEventKeyName(std::string key) { _skillEventKeyName = std::move(key); }
    void SetSkillColor(const Color& colour) { _skillColor = colour; }

private:
    std::shared_ptr<Sprite> _skillImage;
    std::string _skillName;
    std::string _skillDescription;
    std::string _skillPercentage;
    std::string _skillEventKeyName;
    Color _skillColor = Color::White();
};

/*
 * Turns a fixed table of skills into SkillSettings records and draws a gift box icon for each gift
 * skin. Both lists are made on first use and kept for the life of the process, so Records,
 * GiftSkinIcons and the resource folders filled by Register all lead to the same objects. The
 * vectors are const but the records they point to are not: a title changed through one route is
 * seen through the others.
 */
#include "content/SkillCatalog.h"

#include "content/GameAssets.h"
#include "content/RunnerBuilder.h"
#include "platform/graphics/Material.h"
#include "platform/resources/Resources.h"
#include "platform/ui/SpriteFactory.h"
#include "skills/SkillSettings.h"

#include <string>

namespace {
using Types = SkillSettings::SkillTypes;
using Glyph = SpriteFactory::Glyph;

constexpr int IconSize = 192;

// One row of the table below. The rows are constant; MakeRecords copies them into SkillSettings
// objects, and run-time changes touch only those.
struct Authored {
    Types type;
    const char* name;
    const char* description;
    const char* percentage;
    const char* eventKey;
    Glyph glyph;
    Color colour;
};

// Titles of the increment and continue records are rewritten when they open; descriptions of the three
// permanent ones are replaced by their level step.
const Authored Skills[] = {
    {Types::PermanentlyIncrementStack,
     "+10 More Level",
     "Start every level with more pieces",
     "+10",
     "rw_permanentIncrementStack",
     Glyph::Plus,
     {0.22f, 0.78f, 0.35f, 1.0f}},
    {Types::Permanently2XStack,
     "Double Stack",
     "Twice the start stack, for good",
     "x2",
     "rw_permanent2xStack",
     Glyph::Times2,
     {0.20f, 0.45f, 0.95f, 1.0f}},
    {Types::PermanentlyDoubleIncome,
     "Double Income",
     "Every coin is worth twice as much",
     "x2",
     "rw_permanentDoubleIncome",
     Glyph::Times2,
     {0.98f, 0.75f, 0.15f, 1.0f}},
    {Types::EndGameContinueBonusStack,
     "Continue +200 Stack",
     "Keep running with a fresh stack",
     "+200",
     "rw_endGameContinue",
     Glyph::Arrow,
     {0.15f, 0.80f, 0.90f, 1.0f}},
    {Types::EndGameReduceObstacleHealth,
     "Weaker Obstacles",
     "Every end-game obstacle takes one less",
     "-1",
     "rw_obstacleHealth",
     Glyph::Shield,
     {0.62f, 0.30f, 0.86f, 1.0f}},
    {Types::EndGameDamage,
     "More Damage",
     "Every end-game hit costs one piece less",
     "+1",
     "rw_playerDamage",
     Glyph::Sword,
     {0.93f, 0.20f, 0.22f, 1.0f}},
    {Types::EndGameKnifePenTip,
     "Knife Pen Tip",
     "Cut through the first obstacles",
     "5",
     "rw_knifePenTipSkill",
     Glyph::Knife,
     {0.80f, 0.82f, 0.86f, 1.0f}},
    {Types::EndGameJump,
     "Long Jump",
     "Jump over the first lines of the strip",
     "3",
     "rw_jumpSkill",
     Glyph::Arrow,
     {1.00f, 0.55f, 0.10f, 1.0f}},
    {Types::NewPen,
     "New Pen!",
     "A new pen tip is yours",
     "",
     "rw_newPen",
     Glyph::Plus,
     {0.96f, 0.45f, 0.75f, 1.0f}},
};

// Keeps the order of the table, so moving a row also moves its record in Records and in the
// registered folder.
std::vector<std::shared_ptr<SkillSettings>> MakeRecords() {
    std::vector<std::shared_ptr<SkillSettings>> out;
    for (const Authored& a : Skills) {
        auto record = std::make_shared<SkillSettings>();
        record->SkillType = a.type;
        record->SetSkillName(a.name);
        record->SetSkillDescription(a.description);
        record->SetSkillPercentage(a.percentage);
        record->SetSkillEventKeyName(a.eventKey);
        record->SetSkillColor(a.colour);
        // The new pen shows a gift box, so the glyph in its row is not drawn. For the other types
        // the glyph and colour together make the icon.
        record->SetSkillImage(a.type == Types::NewPen
                                  ? SpriteFactory::GiftBox(IconSize)
                                  : SpriteFactory::SkillIcon(a.glyph, IconSize, a.colour));
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::shared_ptr<Sprite>> MakeGiftIcons() {
    // Each gift skin's box wears its pen tip's colour, so the offer shows which tip comes next.
    std::vector<std::shared_ptr<Sprite>> out;
    const auto& tips = GameAssets::PenTipMaterials();
    for (int i = 0; i < RunnerBuilder::GiftSkinCount; ++i) {
        // The tips repeat when there are more skins than materials: with 5 tips, skin 6 takes tip
        // 1. The material list must not be empty, since the remainder is taken by its size. The
        // colour is drawn into the icon, so recolouring a material later leaves the icon as it
        // was.
        const Color tip = tips[static_cast<size_t>(i) % tips.size()]->color();
        out.push_back(SpriteFactory::GiftBox(IconSize, tip, {1.0f, 1.0f, 1.0f, 1.0f}));
    }
    return out;
}
} // namespace

namespace SkillCatalog {

// The function-local static delays the drawing of icons until the first call, and C++ guarantees
// that it runs once even if several threads arrive together.
const std::vector<std::shared_ptr<SkillSettings>>& Records() {
    static const auto records = MakeRecords();
    return records;
}

const std::vector<std::shared_ptr<Sprite>>& GiftSkinIcons() {
    static const auto icons = MakeGiftIcons();
    return icons;
}

// A repeated call builds new lists of names but registers the same records and icons, so pointers
// obtained earlier still refer to the current ones.
void Register() {
    std::vector<Resources::Named<SkillSettings>> skills;
    // Named by their analytics keys: titles change at run time, keys do not.
    for (const auto& r : Records())
        skills.emplace_back(r->SkillEventKeyName(), r);
    Resources::Register<SkillSettings>("Skills", std::move(skills));
    // The number in the name is the skin's index, starting with GiftSkin0, so it matches the
    // position in GiftSkinIcons.
    std::vector<Resources::Named<Sprite>> gifts;
    for (size_t i = 0; i < GiftSkinIcons().size(); ++i)
        gifts.emplace_back("GiftSkin" + std::to_string(i), GiftSkinIcons()[i]);
    Resources::Register<Sprite>("GiftSkinUIs", std::move(gifts));
}

} // namespace SkillCatalog

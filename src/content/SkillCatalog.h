#pragma once
// The nine skill records (one per skill type, icons drawn in code) as the "Skills" resource folder, and
// one icon per gift skin as the "GiftSkinUIs" folder.
#include <memory>
#include <vector>

class SkillSettings;
class Sprite;

namespace SkillCatalog {
// Registers both folders; safe to call more than once (the records are made once per process).
void Register();
const std::vector<std::shared_ptr<SkillSettings>>& Records();
const std::vector<std::shared_ptr<Sprite>>& GiftSkinIcons();
} // namespace SkillCatalog

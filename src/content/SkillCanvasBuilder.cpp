#include "content/SkillCanvasBuilder.h"

#include "content/UiKit.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "skills/PopupManager.h"
#include "skills/SkillCanvasManager.h"

using namespace UiKit;

namespace {
const Color Dim{0.0f, 0.0f, 0.0f, 0.6f};
const Color CardColour{0.98f, 0.97f, 0.94f, 1.0f};
const Color Ink{0.10f, 0.10f, 0.14f, 1.0f};
const Color ClaimColour{0.20f, 0.72f, 0.35f, 1.0f};

// A group covering the screen whose dim backdrop catches every tap, so that taps on an open offer never
// start the level.
GameObject* Group(const char* name, Transform* parent) {
    RectTransform* group = Stretch(name, parent);
    AddImage(group, SpriteFactory::WhiteSquare(), Dim, true);
    group->gameObject()->SetActive(false);
    return group->gameObject();
}

// The pop-up is its group's own object: opening shows the group, declining hides the pop-up's object,
// and both are the same, so a second offer in the level opens visibly.
GameObject* BuildPopup(Transform* parent) {
    GameObject* group = Group("GameStartSkillParent", parent);
    auto* popup = group->AddComponent<PopupManager>();
    Ref<PopupManager> self = popup;

    RectTransform* card = Place("Card", group->transform(), {0.5f, 0.5f}, {0.0f, 80.0f}, {860.0f, 1060.0f});
    AddImage(card, SpriteFactory::RoundedRect(128, 128, 32.0f), CardColour);
    Transform* c = card->transform();
    popup->_skillName =
        AddText(Place("SkillName", c, {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 130.0f}), "", 84, Ink, true);
    popup->_skillIcon = AddImage(Place("SkillIcon", c, {0.5f, 0.5f}, {0.0f, 110.0f}, {360.0f, 360.0f}),
                                 nullptr, Color::White());
    popup->_description =
        AddText(Place("Description", c, {0.5f, 0.5f}, {0.0f, -170.0f}, {780.0f, 140.0f}), "", 60, Ink);

    RectTransform* claim = Place("ClaimButton", c, {0.5f, 0.0f}, {0.0f, 150.0f}, {640.0f, 170.0f});
    AddButton(claim, SpriteFactory::RoundedRect(128, 64, 30.0f), ClaimColour, [self] {
        if (PopupManager* p = self.Get()) p->OnClaimUse();
    });
    AddImage(Place("AdIcon", claim->transform(), {0.0f, 0.5f}, {100.0f, 0.0f}, {120.0f, 120.0f}),
             SpriteFactory::AdIcon(128), Color::White());
    AddText(Place("ClaimLabel", claim->transform(), {0.5f, 0.5f}, {60.0f, 0.0f}, {420.0f, 150.0f}), "CLAIM",
            72, Color::White(), true);

    RectTransform* noThanks =
        Place("NoThanksButton", group->transform(), {0.5f, 0.5f}, {0.0f, -580.0f}, {500.0f, 120.0f});
    AddButton(noThanks, SpriteFactory::WhiteSquare(), {1.0f, 1.0f, 1.0f, 0.0f}, [self] {
        if (PopupManager* p = self.Get()) p->OnNoThanksUse();
    });
    AddText(Stretch("Label", noThanks->transform()), "No thanks", 56, {0.92f, 0.92f, 0.92f, 1.0f});
    return group;
}
} // namespace

namespace SkillCanvasBuilder {

GameObject* Build() {
    Canvas* canvas = MakeCanvas("SkillCanvas", SortingOrder);
    GameObject* root = canvas->gameObject();
    Transform* t = root->transform();
    // The groups exist before the manager wakes: its first run may open the pop-up.
    GameObject* popup = BuildPopup(t);
    GameObject* enterSkill = Group("EndGameEnterSkillParent", t);
    GameObject* finishUpgrade = Group("EndGameFinishUpgradeParent", t);
    auto* manager = root->AddComponent<SkillCanvasManager>();
    manager->_gameStartSkillParent = popup;
    manager->_endGameEnterSkillParent = enterSkill;
    manager->_endGameFinishUpgradeParent = finishUpgrade;
    return root;
}

} // namespace SkillCanvasBuilder

/*
 * Assembles the skill canvas in code: a start offer pop-up and two end-game panels, each in a
 * full-screen group that starts hidden. The Build functions create the widgets first and then
 * store pointers to them in the fields of the controller on the same group, so these assignments
 * are the only link made here between layout and behaviour. Both panels share BuildPanel,
 * BuildOffer and NoThanks, while the pop-up has its own layout. Build finally gives the three
 * groups to the manager on the canvas root.
 */
#include "content/SkillCanvasBuilder.h"

#include "content/SkillCatalog.h"
#include "content/UiKit.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "skills/DamageHealthController.h"
#include "skills/EndGameSkillController.h"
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
    // The backdrop lives on the group's own object, so hiding the group also stops it from
    // catching taps. Everything else is added as a child or component while the group is inactive.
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
    // The button listeners capture this Ref instead of the bare pointer and test it on each tap,
    // so a tap after the pop-up is gone does nothing.
    Ref<PopupManager> self = popup;

    RectTransform* card = Place("Card", group->transform(), {0.5f, 0.5f}, {0.0f, 80.0f}, {860.0f, 1060.0f});
    AddImage(card, SpriteFactory::RoundedRect(128, 128, 32.0f), CardColour);
    Transform* c = card->transform();
    // Name, icon and description start blank. The pop-up holds pointers to these three widgets so
    // that they can be filled for the skill on offer.
    popup->_skillName =
        AddText(Place("SkillName", c, {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 130.0f}), "", 84, Ink, true);
    popup->_skillIcon = AddImage(Place("SkillIcon", c, {0.5f, 0.5f}, {0.0f, 110.0f}, {360.0f, 360.0f}),
                                 nullptr, Color::White());
    popup->_description =
        AddText(Place("Description", c, {0.5f, 0.5f}, {0.0f, -170.0f}, {780.0f, 140.0f}), "", 60, Ink);

    // The icon and label are children of the button and measured from it. Of its 640 units the
    // icon covers 40 to 160 and the label 170 to 590, so widening either one makes them touch.
    RectTransform* claim = Place("ClaimButton", c, {0.5f, 0.0f}, {0.0f, 150.0f}, {640.0f, 170.0f});
    AddButton(claim, SpriteFactory::RoundedRect(128, 64, 30.0f), ClaimColour, [self] {
        if (PopupManager* p = self.Get()) p->OnClaimUse();
    });
    AddImage(Place("AdIcon", claim->transform(), {0.0f, 0.5f}, {100.0f, 0.0f}, {120.0f, 120.0f}),
             SpriteFactory::AdIcon(128), Color::White());
    AddText(Place("ClaimLabel", claim->transform(), {0.5f, 0.5f}, {60.0f, 0.0f}, {420.0f, 150.0f}), "CLAIM",
            72, Color::White(), true);

    // A child of the group, not of the card. The card's lower edge is at 80 - 530 = -450 and this
    // button's upper edge at -520, which leaves 70 units between them.
    RectTransform* noThanks =
        Place("NoThanksButton", group->transform(), {0.5f, 0.5f}, {0.0f, -580.0f}, {500.0f, 120.0f});
    // The image is fully transparent but still needed: it is the area that takes the taps, because
    // AddText turns them off for the label.
    AddButton(noThanks, SpriteFactory::WhiteSquare(), {1.0f, 1.0f, 1.0f, 0.0f}, [self] {
        if (PopupManager* p = self.Get()) p->OnNoThanksUse();
    });
    AddText(Stretch("Label", noThanks->transform()), "No thanks", 56, {0.92f, 0.92f, 0.92f, 1.0f});
    return group;
}
// Carries the three widgets of a tile that a panel controls later, from BuildOffer to the
// controller's fields. The icon and title are left out because they are set once.
struct OfferWidgets {
    Button* button;
    Image* moneyIcon;
    Text* cost;
};

// One offer of a panel: a tile with the skill's icon and name, and a price row (coin and cost) that the
// panel turns into the ad icon and "FREE" when money runs short.
OfferWidgets BuildOffer(Transform* parent, const char* name, float x, SkillSettings::SkillTypes type) {
    // Icon and title are taken from the catalogue at build time, so a later change to the record's
    // title does not reach the tile. If no record has the type, the tile is still built, with a
    // null sprite and an empty title.
    std::shared_ptr<const Sprite> icon;
    std::string title;
    for (const auto& r : SkillCatalog::Records())
        if (r->SkillType == type) {
            icon = r->SkillImage();
            title = r->SkillName();
        }
    // Callers pass x as -210 and 210. At 380 wide the tiles cover -400 to -20 and 20 to 400, which
    // fits the card's 940 units with a gap of 40.
    RectTransform* tile = Place(name, parent, {0.5f, 0.5f}, {x, 0.0f}, {380.0f, 560.0f});
    // With a null callback AddButton attaches no listener; the button goes back to the caller,
    // which hands it to the panel's controller.
    Button* button =
        AddButton(tile, SpriteFactory::RoundedRect(128, 128, 26.0f), {0.24f, 0.26f, 0.34f, 1.0f}, nullptr);
    Transform* t = tile->transform();
    AddImage(Place("Icon", t, {0.5f, 1.0f}, {0.0f, -150.0f}, {220.0f, 220.0f}), icon, Color::White());
    AddText(Place("Name", t, {0.5f, 0.5f}, {0.0f, -40.0f}, {360.0f, 90.0f}), title, 46, Color::White(), true);
    // Within the row's 320 units the coin covers 20 to 100 and the cost 100 to 300, so they meet
    // without overlapping.
    RectTransform* price = Place("Price", t, {0.5f, 0.0f}, {0.0f, 90.0f}, {320.0f, 110.0f});
    AddImage(price, SpriteFactory::RoundedRect(64, 64, 20.0f), {0.98f, 0.80f, 0.20f, 1.0f});
    Image* coin =
        AddImage(Place("MoneyIcon", price->transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f}),
                 SpriteFactory::Coin(128), Color::White());
    Text* cost = AddText(Place("Cost", price->transform(), {0.5f, 0.5f}, {40.0f, 0.0f}, {200.0f, 100.0f}), "",
                         60, Ink, true);
    return {button, coin, cost};
}

// A panel on its group's own object: a title, two offers and a no-thanks button.
GameObject* BuildPanel(const char* groupName, const char* title, Transform* parent, Transform** card) {
    // Makes the group, card and title only. The caller places its offers on the transform returned
    // through card, which must not be null, and adds the no-thanks button to the group.
    GameObject* group = Group(groupName, parent);
    RectTransform* c = Place("Card", group->transform(), {0.5f, 0.5f}, {0.0f, 60.0f}, {940.0f, 900.0f});
    AddImage(c, SpriteFactory::RoundedRect(128, 128, 32.0f), {0.14f, 0.15f, 0.20f, 1.0f});
    AddText(Place("Title", c->transform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {880.0f, 120.0f}), title, 76,
            Color::White(), true);
    *card = c->transform();
    return group;
}

// Returns the bare rect because each panel attaches its own listener through AddButton. The
// position leaves 70 units below the card, as in the pop-up.
RectTransform* NoThanks(Transform* group) {
    RectTransform* rt = Place("NoThanksButton", group, {0.5f, 0.5f}, {0.0f, -520.0f}, {500.0f, 120.0f});
    AddText(Stretch("Label", rt->transform()), "No thanks", 56, {0.92f, 0.92f, 0.92f, 1.0f});
    return rt;
}

GameObject* BuildSkillPanel(Transform* parent) {
    Transform* card = nullptr;
    GameObject* group = BuildPanel("EndGameEnterSkillParent", "BOOST YOUR RUN", parent, &card);
    auto* panel = group->AddComponent<EndGameSkillController>();
    OfferWidgets knife =
        BuildOffer(card, "KnifeButton", -210.0f, SkillSettings::SkillTypes::EndGameKnifePenTip);
    OfferWidgets jump = BuildOffer(card, "JumpButton", 210.0f, SkillSettings::SkillTypes::EndGameJump);
    // The field names differ from what they hold here: the _giantWidth fields get the knife offer
    // and the _destroyer fields the jump offer. Swapping them would put one skill's price and
    // button under the other's title.
    panel->_giantWidthButton = knife.button;
    panel->_giantWidthMoneyIcon = knife.moneyIcon;
    panel->_giantWidthCostText = knife.cost;
    panel->_destroyerButton = jump.button;
    panel->_destroyerMoneyIcon = jump.moneyIcon;
    panel->_destroyerCostText = jump.cost;
    panel->_adIcon = SpriteFactory::AdIcon(128);
    Ref<EndGameSkillController> self = panel;
    AddButton(NoThanks(group->transform()), SpriteFactory::WhiteSquare(), {1.0f, 1.0f, 1.0f, 0.0f}, [self] {
        if (self) self->OnNoThanksUse();
    });
    return group;
}

GameObject* BuildUpgradePanel(Transform* parent) {
    Transform* card = nullptr;
    GameObject* group = BuildPanel("EndGameFinishUpgradeParent", "UPGRADES", parent, &card);
    auto* panel = group->AddComponent<DamageHealthController>();
    OfferWidgets power = BuildOffer(card, "DamageButton", -210.0f, SkillSettings::SkillTypes::EndGameDamage);
    OfferWidgets health =
        BuildOffer(card, "ObstacleButton", 210.0f, SkillSettings::SkillTypes::EndGameReduceObstacleHealth);
    // The _power fields take the damage offer, and the _obstacleHealth fields the offer that
    // weakens obstacles.
    panel->_powerMoneyButton = power.button;
    panel->_powerMoneyIcon = power.moneyIcon;
    panel->_powerCostText = power.cost;
    panel->_obstacleHealthButton = health.button;
    panel->_obstacleHealthMoneyIcon = health.moneyIcon;
    panel->_obstacleHealthCostText = health.cost;
    panel->_adIcon = SpriteFactory::AdIcon(128);
    Ref<DamageHealthController> self = panel;
    AddButton(NoThanks(group->transform()), SpriteFactory::WhiteSquare(), {1.0f, 1.0f, 1.0f, 0.0f}, [self] {
        if (self) self->OnNoThanksUse();
    });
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
    GameObject* enterSkill = BuildSkillPanel(t);
    GameObject* finishUpgrade = BuildUpgradePanel(t);
    // The manager sits on the root, which stays active while the groups are hidden; on one of the
    // groups it would be switched off along with it.
    auto* manager = root->AddComponent<SkillCanvasManager>();
    manager->_gameStartSkillParent = popup;
    manager->_endGameEnterSkillParent = enterSkill;
    manager->_endGameFinishUpgradeParent = finishUpgrade;
    return root;
}

} // namespace SkillCanvasBuilder

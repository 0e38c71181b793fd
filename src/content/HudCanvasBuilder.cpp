/*
 * Builds the in-game HUD as a tree of UI objects in code and wires its changing parts into one
 * InGameUIManager on the canvas root. Small builders make the repeated pieces, an upgrade card and
 * a two-state switch, and return the widgets that Build then stores in the manager's fields. The
 * manager is added before the widgets, because the vibration switch captures it and the fields are
 * filled in as the pieces come up. BuildIncomePool stands apart: it makes an object of its own,
 * with TextMesh labels for a ParticlePool.
 */
#include "content/HudCanvasBuilder.h"

#include "content/ElementParts.h"
#include "content/SoundToggle.h"
#include "content/UiKit.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/TextMesh.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "ui/InGameUIManager.h"
#include "ui/MoneyCounterPop.h"
#include "ui/ParticlePool.h"
#include "ui/SafeArea.h"

#include <functional>

using namespace UiKit;

namespace {
const Color Pill{0.08f, 0.09f, 0.14f, 0.72f};
const Color CardColour{0.16f, 0.55f, 0.95f, 1.0f};
const Color IncomeColour{0.98f, 0.62f, 0.16f, 1.0f};
const Color PriceRow{0.06f, 0.08f, 0.14f, 0.55f};
const Color Shadow{0.0f, 0.0f, 0.0f, 0.35f};

// The hint pulses while it waits for the first tap.
class TapHintPulse : public Behaviour {
protected:
    void OnEnable() override {
        // The scale is reset first because a pulse killed halfway leaves the hint at some size
        // between 1 and 1.12, and the next one would swing from there.
        transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Minus one loops without end, and Yoyo runs every second pass backwards, so one full
        // swell and shrink takes 1.2 seconds.
        Tweens::Scale(transform(), 1.12f, 0.6f).SetLoops(-1, Tween::LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    // The tween does not end by itself, so it is killed here; otherwise it would go on while the
    // hint is hidden and a second one would join it at the next OnEnable.
    void OnDisable() override { Tweens::Kill(transform()); }
};

// What BuildUpgrade hands back for the manager's fields. It is filled by position, and three of
// the members are Text pointers, so reordering them here without changing that return would swap
// texts with no compile error.
struct UpgradeWidgets {
    Button* button;
    Text* price;
    Text* level;
    Text* nextLevel;
    Image* icon;
};

// A drop shadow under a card, for depth.
void ShadowUnder(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, float radius) {
    // The shadow is a sibling of the card and not its child, so it has to be placed before the
    // card to lie behind it.
    AddImage(Place("Shadow", parent, anchor, position + Vector2{0.0f, -12.0f}, size), Rounded(size, radius),
             Shadow);
}

// The cards stand at x -265 and 265 and are 370 wide, so their inner edges lie at -80 and 80 and
// their outer edges 450 to either side, inside the 1000 wide holder that Build gives them. Only
// the parts that change during play are returned.
UpgradeWidgets BuildUpgrade(Transform* parent, const char* name, const char* title, float x,
                            const Color& colour, std::shared_ptr<const Sprite> glyph) {
    const Vector2 size{370.0f, 400.0f};
    ShadowUnder(parent, {0.5f, 0.5f}, {x, 0.0f}, size, 80.0f);
    RectTransform* card = Place(name, parent, {0.5f, 0.5f}, {x, 0.0f}, size);
    Button* button = AddButton(card, Rounded(size, 80.0f), colour, nullptr);
    Transform* t = card->transform();
    AddText(Place("Title", t, {0.5f, 1.0f}, {0.0f, -58.0f}, {380.0f, 80.0f}), title, 50, Color::White(),
            true);
    AddImage(Place("Glyph", t, {0.5f, 0.5f}, {0.0f, 50.0f}, {110.0f, 110.0f}), std::move(glyph),
             Color::White());
    // "LVL 3  >  4", clear of the price row below it
    RectTransform* levels = Place("Levels", t, {0.5f, 0.5f}, {0.0f, -45.0f}, {380.0f, 70.0f});
    AddText(Place("Lvl", levels->transform(), {0.5f, 0.5f}, {-120.0f, 0.0f}, {120.0f, 60.0f}), "LVL", 36,
            {1.0f, 1.0f, 1.0f, 0.85f}, true);
    Text* level = AddText(Place("Level", levels->transform(), {0.5f, 0.5f}, {-20.0f, 0.0f}, {100.0f, 60.0f}),
                          "0", 46, Color::White(), true);
    AddText(Place("Arrow", levels->transform(), {0.5f, 0.5f}, {50.0f, 0.0f}, {50.0f, 60.0f}), ">", 40,
            {1.0f, 1.0f, 1.0f, 0.85f}, true);
    Text* next =
        AddText(Place("NextLevel", levels->transform(), {0.5f, 0.5f}, {120.0f, 0.0f}, {100.0f, 60.0f}), "1",
                46, {1.0f, 0.95f, 0.45f, 1.0f}, true);
    // The row is 100 high and centred 72 above the card's lower edge, so its top lies at 122. The
    // level texts are centred at 200 - 45 = 155 and are 60 high, so they end at 125, just above
    // it.
    RectTransform* row = Place("PriceRow", t, {0.5f, 0.0f}, {0.0f, 72.0f}, {310.0f, 100.0f});
    AddImage(row, Rounded({310.0f, 100.0f}, 100.0f), PriceRow);
    Image* icon =
        AddImage(Place("CoinAdImage", row->transform(), {0.0f, 0.5f}, {56.0f, 0.0f}, {76.0f, 76.0f}),
                 SpriteFactory::Coin(128), Color::White());
    Text* price = AddText(Place("Price", row->transform(), {0.5f, 0.5f}, {36.0f, 0.0f}, {250.0f, 90.0f}), "",
                          50, Color::White(), true);
    return {button, price, level, next, icon};
}

// A two-state switch in a round badge with its label below: a rounded track with a knob, value 1 on, 0
// off; a tap anywhere on the track calls onTap.
Slider* BuildToggle(Transform* parent, const char* name, const char* label, float x,
                    std::function<void()> onTap) {
    RectTransform* holder = Place(name, parent, {0.0f, 1.0f}, {x, -290.0f}, {150.0f, 150.0f});
    AddImage(holder, SpriteFactory::Circle(128), Pill);
    // The label stands on the course itself: a shadow keeps it readable over bright kerbs and snow.
    AddText(Place("LabelShadow", holder->transform(), {0.5f, 0.0f}, {3.0f, -37.0f}, {220.0f, 50.0f}), label,
            30, {0.0f, 0.0f, 0.0f, 0.7f}, true);
    AddText(Place("Label", holder->transform(), {0.5f, 0.0f}, {0.0f, -34.0f}, {220.0f, 50.0f}), label, 30,
            Color::White(), true);
    RectTransform* track = Place("Toggle", holder->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 60.0f});
    Image* trackImage =
        AddImage(track, SpriteFactory::RoundedRect(128, 64, 32.0f), {0.35f, 0.37f, 0.42f, 1.0f}, true);
    RectTransform* fill = Stretch("Fill", track->transform());
    Image* fillImage =
        AddImage(fill, SpriteFactory::RoundedRect(128, 64, 32.0f), {0.30f, 0.85f, 0.45f, 1.0f});
    // A Filled image is drawn only in part, so the on colour can cover the track without its
    // rounded ends being squeezed.
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    RectTransform* knobArea = Stretch("KnobArea", track->transform());
    // The knob's centre travels along this area, which is 110 - 56 = 54 units wide. It therefore
    // runs from 28 to 82 on the track, and the 52 wide knob keeps 2 units clear of both ends.
    knobArea->SetSizeDelta({-56.0f, 0.0f});
    RectTransform* knob = Place("Knob", knobArea->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {52.0f, 52.0f});
    AddImage(knob, SpriteFactory::Circle(64), Color::White());
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetTargetGraphic(trackImage);
    slider->SetWholeNumbers(true);
    slider->SetFillRect(fill);
    slider->SetHandleRect(knob);
    // A tap flips the switch, whatever point of the track it hits.
    auto* tap = track->gameObject()->AddComponent<Button>();
    tap->SetTransition(Selectable::Transition::None);
    tap->onClick().AddListener(std::move(onTap));
    // The slider only shows the state. If it took input too, a tap or drag would move its value
    // beside the change the tap's listener makes.
    slider->SetInteractable(false);
    // A slider that takes no input would otherwise be drawn with its disabled look.
    slider->SetTransition(Selectable::Transition::None);
    return slider;
}

Slider* BuildVibrationToggle(Transform* parent, InGameUIManager* hud) {
    // The listener keeps a Ref and tests it, not the bare pointer, because the button might still
    // be tapped after the manager is gone.
    Ref<InGameUIManager> self = hud;
    return BuildToggle(parent, "Vibration", "VIBRATION", 110.0f, [self] {
        if (self) self->SetVibration();
    });
}

// The sound switch, beside the vibration switch; it keeps the setting itself (SoundToggle).
void BuildSoundToggle(Transform* parent) {
    Slider* slider = BuildToggle(parent, "Sound", "SOUND", 290.0f, {});
    // The slider sits on the track, so its parent is the round badge. The SoundToggle goes there,
    // while the Button is on the track beside the slider, which is where GetComponent finds it
    // below.
    auto* toggle = slider->transform()->parent()->gameObject()->AddComponent<SoundToggle>();
    toggle->slider = slider;
    if (auto* tap = slider->GetComponent<Button>()) {
        Ref<SoundToggle> self = toggle;
        tap->onClick().AddListener([self] {
            if (self) self->Flip();
        });
    }
}
} // namespace

namespace HudCanvasBuilder {

GameObject* Build() {
    Canvas* canvas = MakeCanvas("InGameCanvas", SortingOrder);
    GameObject* root = canvas->gameObject();
    auto* hud = root->AddComponent<InGameUIManager>();
    // Everything but the banner's strip keeps clear of a tall phone's notch and home bar.
    Transform* t = SafeRoot("Safe", root->transform(), SafeAreaRoot::Mode::Stretch)->transform();

    // Top bar: level pill in the middle, money pill on the right.
    // Left of the middle so that on a narrow canvas (a tall phone) it stays clear of the money pill's coin.
    RectTransform* level = Place("LevelPill", t, {0.5f, 1.0f}, {-90.0f, -110.0f}, {330.0f, 110.0f});
    AddImage(level, Rounded({330.0f, 110.0f}, 110.0f), Pill);
    hud->_levelText = AddText(Stretch("LevelText", level->transform()), "LEVEL 1", 62, Color::White(), true);

    // The pill reaches from 330 to 30 units off the right edge, and its coin, 110 wide and centred
    // 8 inside the pill's left end, sticks out to 377. The level pill ends 75 right of the middle,
    // so the two stay apart while half the width is more than 452, which means a width above 904.
    RectTransform* money = Place("MoneyPill", t, {1.0f, 1.0f}, {-180.0f, -110.0f}, {300.0f, 100.0f});
    AddImage(money, Rounded({300.0f, 100.0f}, 100.0f), Pill);
    RectTransform* coin =
        Place("MoneyIcon", money->transform(), {0.0f, 0.5f}, {8.0f, 0.0f}, {110.0f, 110.0f});
    AddImage(coin, SpriteFactory::Coin(128), Color::White());
    coin->gameObject()->AddComponent<MoneyCounterPop>();
    Text* moneyText =
        AddText(Place("MoneyText", money->transform(), {0.5f, 0.5f}, {30.0f, 0.0f}, {220.0f, 90.0f}), "0", 60,
                Color::White(), true);
    hud->_playerMoney = moneyText;

    // Privacy button on the top left, the vibration and sound switches side by side below it.
    RectTransform* privacy = Place("PrivacyButton", t, {0.0f, 1.0f}, {110.0f, -110.0f}, {130.0f, 130.0f});
    hud->_privacyButton = AddButton(privacy, SpriteFactory::Circle(128), Pill, nullptr);
    AddImage(Place("Icon", privacy->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}),
             SpriteFactory::SkillIcon(SpriteFactory::Glyph::Shield, 128), Color::White());
    hud->_vibrationSlider = BuildVibrationToggle(t, hud);
    BuildSoundToggle(t);

    // Waiting: the hint in the middle and the two upgrades above the lower edge.
    RectTransform* hint = Place("TapToStart", t, {0.5f, 0.5f}, {0.0f, -180.0f}, {760.0f, 150.0f});
    AddText(Place("Shadow", hint->transform(), {0.5f, 0.5f}, {5.0f, -6.0f}, {760.0f, 150.0f}), "TAP TO START",
            96, Shadow, true);
    AddText(Stretch("Label", hint->transform()), "TAP TO START", 96, Color::White(), true);
    // The pulse sits on the parent of both texts, so that the shadow and the label swell together.
    hint->gameObject()->AddComponent<TapHintPulse>();
    hud->_tapToStart = hint->gameObject();

    RectTransform* upgrades = Place("Incrementals", t, {0.5f, 0.0f}, {0.0f, 420.0f}, {1000.0f, 420.0f});
    UpgradeWidgets stack =
        BuildUpgrade(upgrades->transform(), "StackCountButton", "START STACK", -265.0f, CardColour,
                     SpriteFactory::SkillIcon(SpriteFactory::Glyph::Plus, 128));
    UpgradeWidgets income = BuildUpgrade(upgrades->transform(), "IncomeButton", "INCOME", 265.0f,
                                         IncomeColour, SpriteFactory::Coin(128));
    hud->_incrementalsObj = upgrades->gameObject();
    // Both cards return the same set of widgets, so crossing stack and income here would compile
    // and put one upgrade's price on the other's card.
    hud->_stackCountButton = stack.button;
    hud->_stackCountUpgradeMoney = stack.price;
    hud->_stackCountUpgradeLevel = stack.level;
    hud->_stackCountNextUpgradeLevel = stack.nextLevel;
    hud->_stackCountCoinAdImage = stack.icon;
    hud->_incomeButton = income.button;
    hud->_incomeUpgradeMoney = income.price;
    hud->_incomeUpgradeLevel = income.level;
    hud->_incomeNextUpgradeLevel = income.nextLevel;
    hud->_incomeCoinAdImage = income.icon;
    hud->_coinSprite = SpriteFactory::Coin(128);
    hud->_adSprite = SpriteFactory::AdIcon(128);
    hud->_greyMat = Material::Create("UpgradeGrey", Material::Shader::Unlit, {0.45f, 0.45f, 0.48f, 1.0f});

    // The banner's strip: along the bottom edge, its height set when a banner shows.
    RectTransform* banner = RectTransform::Create("BannerArea", root->transform());
    // The anchors span the parent's full width along its lower edge; with the pivot at the bottom,
    // a height set later grows upwards from that edge.
    banner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    banner->SetPivot({0.5f, 0.0f});
    banner->SetSizeDelta({0.0f, 0.0f});
    banner->SetAnchoredPosition({0.0f, 0.0f});
    hud->_bannerArea = AddImage(banner, SpriteFactory::WhiteSquare(), {0.05f, 0.05f, 0.07f, 1.0f}, true);
    banner->gameObject()->SetActive(false);
    return root;
}

} // namespace HudCanvasBuilder

namespace HudCanvasBuilder {

GameObject* BuildIncomePool() {
    constexpr int LabelCount = 8;
    GameObject* go = GameObject::New("IncomePool");
    auto* pool = go->AddComponent<ParticlePool>();
    // The labels are named Income0 to Income7 and go to the pool in that order, as children of its
    // object.
    for (int i = 0; i < LabelCount; ++i) {
        TextMesh* label = ElementParts::Label(("Income" + std::to_string(i)).c_str(), go->transform(),
                                              {0.0f, -100.0f, 0.0f}, 0.45f, {1.0f, 0.86f, 0.22f, 1.0f});
        pool->_incomeParticles.emplace_back(label->gameObject());
    }
    return go;
}

} // namespace HudCanvasBuilder

/*
 * Builds the level-end canvas, with a win panel and a restart panel that both start hidden, and
 * scripts how they are revealed. Build adds the Animator and the EndGameUIManager to the root
 * first, then the panel builders fill the manager's fields, and only after that are the animator's
 * states added, since their actions capture what the builders made. The OpenGift and OpenRestartUI
 * triggers then show a panel, pop its content in and, for a win, start the leaderboard and the
 * gift meter. Register works apart from the canvas: it draws the gift pictures and files them
 * under folder names in Resources.
 */
#include "content/LevelEndCanvasBuilder.h"

#include "content/GameAssets.h"
#include "content/RunnerBuilder.h"
#include "content/UiKit.h"
#include "core/Brevlon.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "ui/EndGameUIManager.h"
#include "ui/LeaderBoardController.h"

#include <cmath>
#include <string>

using namespace UiKit;

namespace {
const Color Dim{0.02f, 0.03f, 0.08f, 0.72f};
const Color CardColour{0.13f, 0.14f, 0.26f, 0.97f};
const Color FieldColour{0.20f, 0.22f, 0.40f, 1.0f};
const Color Gold{1.0f, 0.80f, 0.20f, 1.0f};
const Color ClaimColour{0.22f, 0.76f, 0.36f, 1.0f};
const Color Pill{0.08f, 0.09f, 0.14f, 0.85f};
const Color Soft{1.0f, 1.0f, 1.0f, 0.85f};
// Distance from the needle's pivot to the middle of each field. The band, the fields and the
// needle's length are all worked out from it, so they move together.
constexpr float WheelRadius = 760.0f;
// Lies outside the outermost fields at 22 and -22 degrees, so the resting needle leans left past
// the first x2.
constexpr float CursorRest = 27.0f;
const Vector2 Top{0.5f, 1.0f};

// The wheel's fields left to right, with the cursor angle at their middle: positive angles lean left.
struct FieldPlace {
    // The index in Wheel::fields, and so in the manager's _wheelMultiplierTexts. It does not run
    // from left to right: the middle field is 0 and the leftmost is 4.
    int field;
    float angle;
    const char* label;
};
// Each number from 0 to 4 has to appear once, because BuildWheel sizes its vector to five and
// writes by this index; a missing one would leave an empty Ref, a larger one would write past the
// end.
constexpr FieldPlace Fields[] = {
    {4, 22.0f, "x2"}, {1, 12.5f, "x3"}, {0, 0.0f, "x5"}, {2, -12.5f, "x3"}, {3, -22.0f, "x2"},
};

// A panel that pops in: from a small scale to full size with a little overshoot.
void PopIn(Transform* t, float delay = 0.0f) {
    // The small size is set at once and not by the tween, so that the panel is not seen at full
    // size before the tween starts.
    t->SetLocalScale({0.6f, 0.6f, 0.6f});
    Tweens::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack).SetDelay(delay);
}

// A rounded card with a soft shadow, centred `fromTop` canvas units below the top of its parent.
RectTransform* Card(const char* name, Transform* parent, float fromTop, Vector2 size, const Color& colour) {
    // The shadow is added before the card so that the card covers it; only a strip 14 units high
    // shows below.
    AddImage(Place("Shadow", parent, Top, {0.0f, -fromTop - 14.0f}, size), Rounded(size, 64.0f),
             {0.0f, 0.0f, 0.0f, 0.4f});
    RectTransform* card = Place(name, parent, Top, {0.0f, -fromTop}, size);
    AddImage(card, Rounded(size, 64.0f), colour);
    return card;
}

// The two parts of the wheel that the manager needs: the transform to turn, and the field texts,
// indexed by FieldPlace::field.
struct Wheel {
    Transform* cursor;
    std::vector<Ref<Text>> fields;
};

// The wheel: five fields on an arc around a pivot below the card; the needle swings from the pivot and
// the card clips it, so only its upper end shows, pointing at a field.
Wheel BuildWheel(Transform* parent, float fromTop) {
    const Vector2 size{920.0f, 360.0f};
    RectTransform* wheel = Card("Wheel", parent, fromTop, size, CardColour);
    // The face clips the band and the needle; it stops above the card's rounded lower corners so the
    // band ends in a straight edge inside the card instead of square corners poking out of it.
    constexpr float FaceInset = 40.0f;
    RectTransform* face = Stretch("Face", wheel->transform());
    face->SetOffsetMin({0.0f, FaceInset});
    face->gameObject()->AddComponent<RectMask>();
    const float fieldHeight = 250.0f;
    // The middle field is to stand 250 above the card's lower edge, which is 210 above the face's.
    // The pivot lies a full radius below that, at 250 - 760 - 40 = -550, far under the card.
    const float pivotY = fieldHeight - WheelRadius - FaceInset; // from the face's bottom edge
    Transform* w = face->transform();
    // The arc band the fields sit on.
    const float outer = 2.0f * (WheelRadius + 95.0f);
    // The two discs are 1710 and 1330 across. The second, in the card's colour, covers the middle
    // of the first and leaves a ring 190 wide, in which the 120 high fields sit with room to
    // spare.
    const float inner = 2.0f * (WheelRadius - 95.0f);
    AddImage(Place("Band", w, {0.5f, 0.0f}, {0.0f, pivotY}, {outer, outer}), SpriteFactory::Circle(512),
             {0.30f, 0.20f, 0.52f, 1.0f});
    AddImage(Place("BandInner", w, {0.5f, 0.0f}, {0.0f, pivotY}, {inner, inner}), SpriteFactory::Circle(512),
             CardColour);
    RectTransform* pivot = Place("CursorParent", w, {0.5f, 0.0f}, {0.0f, pivotY}, {10.0f, 10.0f});
    Wheel out{pivot->transform(), std::vector<Ref<Text>>(5)};
    for (const FieldPlace& f : Fields) {
        const float rad = f.angle * Mathf::Deg2Rad;
        // An angle of 0 points straight up from the pivot, and the sine is negated so that
        // positive angles go left. For 22 degrees this gives about x = -0.375 * 760 = -285 and y =
        // 0.927 * 760 - 550 = 155; the middle field stands at 0 and 210.
        const Vector2 at{-std::sin(rad) * WheelRadius, std::cos(rad) * WheelRadius + pivotY};
        const Vector2 tileSize{f.field == 0 ? 150.0f : 108.0f, 120.0f};
        RectTransform* tile =
            Place(("Field" + std::to_string(f.field)).c_str(), w, {0.5f, 0.0f}, at, tileSize);
        AddImage(tile, Rounded(tileSize, 36.0f),
                 f.field == 0 ? Color{0.55f, 0.25f, 0.75f, 1.0f} : FieldColour);
        out.fields[static_cast<size_t>(f.field)] = AddText(Stretch("Label", tile->transform()), f.label,
                                                           f.field == 0 ? 72 : 60, Color::White(), true);
    }
    RectTransform* needle = RectTransform::Create("Needle", pivot->transform());
    needle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The needle turns with its parent, so its lower end has to sit on the pivot. From there it is
    // 760 - 85 = 675 long and ends 10 units inside the band, whose inner edge is 665 away.
    needle->SetPivot({0.5f, 0.0f});
    needle->SetSizeDelta({24.0f, WheelRadius - 85.0f});
    needle->SetAnchoredPosition({0.0f, 0.0f});
    AddImage(needle, SpriteFactory::WhiteSquare(), Gold);
    RectTransform* tip = Place("Tip", needle->transform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    AddImage(tip, SpriteFactory::Circle(64), Gold);
    // Positive z turns the needle to the left, the same sense as the field angles, so a cursor
    // angle can be compared with the angles in Fields directly.
    pivot->transform()->SetLocalEulerAngles({0.0f, 0.0f, CursorRest});
    return out;
}

// The gift meter: the skin's picture filling from the bottom over its grey background, the percentage,
// the pulsing preview of a free fill, and the button that takes it.
void BuildGiftMeter(Transform* parent, float fromTop, EndGameUIManager* screen) {
    RectTransform* card = Card("GiftCard", parent, fromTop, {920.0f, 260.0f}, CardColour);
    Transform* c = card->transform();
    const Vector2 box{200.0f, 200.0f};
    const Vector2 boxAt{150.0f, 0.0f};
    // Three pictures share one box and are stacked in the order they are added: grey background,
    // half-clear preview, real meter. The meter covers the preview up to its own level, so of the
    // preview only the part above the real fill stands out.
    RectTransform* bg = Place("GiftBG", c, {0.0f, 0.5f}, boxAt, box);
    screen->_giftBG =
        AddImage(bg, SpriteFactory::GiftBox(128, {0.3f, 0.3f, 0.35f, 1.0f}, {0.45f, 0.45f, 0.5f, 1.0f}),
                 Color::White());
    RectTransform* preview = Place("RewardedGiftFill", c, {0.0f, 0.5f}, boxAt, box);
    Image* previewImage = AddImage(preview, SpriteFactory::GiftBox(128, Color::White(), Color::White()),
                                   {1.0f, 1.0f, 1.0f, 0.45f});
    previewImage->SetType(Image::Type::Filled);
    previewImage->SetFillMethod(Image::FillMethod::Vertical);
    previewImage->SetFillAmount(0.0f);
    screen->_rewardedGiftFill = previewImage;
    RectTransform* meter = Place("GiftFill", c, {0.0f, 0.5f}, boxAt, box);
    Image* meterImage = AddImage(meter, SpriteFactory::GiftBox(128), Color::White());
    meterImage->SetType(Image::Type::Filled);
    meterImage->SetFillMethod(Image::FillMethod::Vertical);
    meterImage->SetFillAmount(0.0f);
    screen->_giftFillImage = meterImage;
    AddText(Place("Title", c, {0.0f, 0.5f}, {420.0f, 55.0f}, {300.0f, 70.0f}), "NEW PEN", 50, Gold, true);
    screen->_giftPercentText =
        AddText(Place("GiftPercent", c, {0.0f, 0.5f}, {420.0f, -30.0f}, {300.0f, 110.0f}), "%0", 92,
                Color::White(), true);
    const Vector2 freeSize{270.0f, 150.0f};
    RectTransform* free = Place("FreeGiftFillButton", c, {1.0f, 0.5f}, {-170.0f, 0.0f}, freeSize);
    screen->_freeGiftFillButton = AddButton(free, Rounded(freeSize, 60.0f), ClaimColour, nullptr);
    AddImage(Place("AdIcon", free->transform(), {0.0f, 0.5f}, {62.0f, 0.0f}, {80.0f, 80.0f}),
             SpriteFactory::AdIcon(128), Color::White());
    AddText(Place("Label", free->transform(), {0.5f, 0.5f}, {36.0f, 0.0f}, {180.0f, 130.0f}), "+20%", 58,
            Color::White(), true);
    // Hidden until the animator's FreeGiftFillButton state turns it on.
    free->gameObject()->SetActive(false);
}

// Three rival rows and the player's row; the rank counts up when the board scrolls in.
LeaderBoardController* BuildLeaderBoard(Transform* parent, float fromTop) {
    RectTransform* card = Card("LeaderBoard", parent, fromTop, {920.0f, 330.0f}, CardColour);
    Transform* c = card->transform();
    auto* board = card->gameObject()->AddComponent<LeaderBoardController>();
    RectTransform* rows = Place("Content", c, Top, {0.0f, -110.0f}, {820.0f, 190.0f});
    for (int i = 0; i < 3; ++i) {
        // The row middles lie at -28, -90 and -152; with rows 58 high that leaves gaps of 4, and
        // the last row ends at 181 of the holder's 190.
        RectTransform* row = Place(("Row" + std::to_string(i)).c_str(), rows->transform(), Top,
                                   {0.0f, -28.0f - 62.0f * static_cast<float>(i)}, {820.0f, 58.0f});
        Text* t = AddText(row, "", 44, Soft);
        t->SetAlignment(Text::Alignment::MiddleLeft);
    }
    // The controller is given the holder and no single row, so the rows can be reached only as
    // this object's children, in the order they were added.
    board->_contentHolder = rows->transform();
    const Vector2 mineSize{860.0f, 90.0f};
    RectTransform* mine = Place("PlayerRow", c, {0.5f, 0.0f}, {0.0f, 62.0f}, mineSize);
    AddImage(mine, Rounded(mineSize, 44.0f), {1.0f, 0.80f, 0.20f, 0.95f});
    Text* me = AddText(Place("Label", mine->transform(), {0.5f, 0.5f}, {20.0f, 0.0f}, {800.0f, 80.0f}), "",
                       52, {0.12f, 0.10f, 0.05f, 1.0f}, true);
    me->SetAlignment(Text::Alignment::MiddleLeft);
    board->_playerText = me;
    auto* animator = card->gameObject()->AddComponent<Animator>();
    Ref<LeaderBoardController> self = board;
    animator->AddState("Idle");
    animator->AddParameter("isFirstPlace", Animator::ParameterType::Bool);
    animator->AddState("ScrollLeaderBoard", [self] {
        if (self) self->TweenPlayerOrder();
    });
    // Until a win moves it, the player's row stands at the rank held so far.
    board->LastPlayerOrder = PersistData::Instance().CurrentPlayerRank;
    return board;
}

GameObject* BuildWinPanel(Transform* root, EndGameUIManager* screen, LeaderBoardController** board) {
    RectTransform* panel = Stretch("WinPanel", root);
    AddImage(panel, SpriteFactory::WhiteSquare(), Dim, true);
    Transform* p = panel->transform();

    // The money counter, in the HUD's place, where the coins land.
    const Vector2 pillSize{300.0f, 100.0f};
    Transform* safe = SafeRoot("Safe", p, SafeAreaRoot::Mode::Stretch)->transform();
    // Same anchor, offset and sizes as the MoneyPill of the HUD canvas, so the counter seems to
    // stay put when the panel opens over it; change both together.
    RectTransform* money = Place("MoneyPill", safe, {1.0f, 1.0f}, {-180.0f, -110.0f}, pillSize);
    AddImage(money, Rounded(pillSize, 100.0f), Pill);
    RectTransform* coin =
        Place("MoneyIcon", money->transform(), {0.0f, 0.5f}, {8.0f, 0.0f}, {110.0f, 110.0f});
    AddImage(coin, SpriteFactory::Coin(128), Color::White());
    screen->_collectableTargetTransform = coin->transform();
    screen->_playerMoney =
        AddText(Place("MoneyText", money->transform(), {0.5f, 0.5f}, {30.0f, 0.0f}, {220.0f, 90.0f}), "0", 60,
                Color::White(), true);

    // The panel is laid out for the 1080 x 1920 design and fitted into the safe area as a whole.
    RectTransform* body = Stretch("Body", SafeRoot("Fit", p, SafeAreaRoot::Mode::Fit)->transform());
    Transform* b = body->transform();
    AddText(Place("TitleShadow", b, Top, {6.0f, -266.0f}, {1040.0f, 150.0f}), "LEVEL COMPLETE!", 100,
            {0.0f, 0.0f, 0.0f, 0.45f}, true);
    AddText(Place("Title", b, Top, {0.0f, -260.0f}, {1040.0f, 150.0f}), "LEVEL COMPLETE!", 100, Gold, true);
    // The distances from the top leave no overlap down the 1920 design: gift card 360 to 620,
    // wheel 650 to 1010, claim 1025 to 1195, no-thanks 1235 to 1345, leaderboard 1385 to 1715.
    BuildGiftMeter(b, 490.0f, screen);
    Wheel wheel = BuildWheel(b, 830.0f);
    screen->_cursorParent = wheel.cursor;
    screen->_wheelMultiplierTexts = wheel.fields;

    // Claim: the amount under the cursor, for an ad.
    const Vector2 claimSize{660.0f, 170.0f};
    RectTransform* claim = Place("ContinueButton", b, Top, {0.0f, -1110.0f}, claimSize);
    screen->_continueButton = AddButton(claim, Rounded(claimSize, 170.0f), ClaimColour, nullptr);
    AddImage(Place("AdIcon", claim->transform(), {0.0f, 0.5f}, {95.0f, 0.0f}, {110.0f, 110.0f}),
             SpriteFactory::AdIcon(128), Color::White());
    AddText(Place("Claim", claim->transform(), {0.5f, 0.5f}, {-70.0f, 0.0f}, {230.0f, 130.0f}), "CLAIM", 62,
            Color::White(), true);
    AddImage(Place("Coin", claim->transform(), {0.5f, 0.5f}, {90.0f, 0.0f}, {80.0f, 80.0f}),
             SpriteFactory::Coin(128), Color::White());
    screen->_multiplyText =
        AddText(Place("Amount", claim->transform(), {1.0f, 0.5f}, {-120.0f, 0.0f}, {190.0f, 130.0f}), "0", 68,
                Color::White(), true);

    const Vector2 noSize{480.0f, 110.0f};
    RectTransform* noThanks = Place("NoThanksButton", b, Top, {0.0f, -1290.0f}, noSize);
    screen->_noThanksButton =
        AddButton(noThanks, Rounded(noSize, 110.0f), {1.0f, 1.0f, 1.0f, 0.14f}, nullptr);
    AddText(Stretch("Label", noThanks->transform()), "No thanks", 56, Soft, true);
    noThanks->gameObject()->SetActive(false);

    *board = BuildLeaderBoard(b, 1550.0f);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

GameObject* BuildRestartPanel(Transform* root, EndGameUIManager* screen) {
    RectTransform* panel = Stretch("RestartPanel", root);
    AddImage(panel, SpriteFactory::WhiteSquare(), Dim, true);
    Transform* fit = SafeRoot("Fit", panel->transform(), SafeAreaRoot::Mode::Fit)->transform();
    // The Restart state looks this card up as Fit/Card, so its name and its place right under Fit
    // have to stay. Centred at 900 and 700 high, it reaches from 550 to 1250 in the design.
    RectTransform* card = Card("Card", fit, 900.0f, {880.0f, 700.0f}, CardColour);
    Transform* c = card->transform();
    AddText(Place("Title", c, Top, {0.0f, -140.0f}, {840.0f, 140.0f}), "LEVEL FAILED", 100,
            {1.0f, 0.36f, 0.36f, 1.0f}, true);
    AddText(Place("Hint", c, {0.5f, 0.5f}, {0.0f, 30.0f}, {800.0f, 90.0f}), "Grow your stack and try again!",
            50, Soft);
    const Vector2 restartSize{600.0f, 170.0f};
    RectTransform* restart = Place("RestartButton", c, {0.5f, 0.0f}, {0.0f, 170.0f}, restartSize);
    screen->_restartButton = AddButton(restart, Rounded(restartSize, 170.0f), Gold, nullptr);
    AddText(Stretch("Label", restart->transform()), "TRY AGAIN", 72, {0.15f, 0.10f, 0.02f, 1.0f}, true);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}
} // namespace

namespace LevelEndCanvasBuilder {

void Register() {
    const auto& tips = GameAssets::PenTipMaterials();
    std::vector<Resources::Named<Sprite>> gifts;
    std::vector<Resources::Named<Sprite>> whites;
    // The backgrounds get a loop of their own so that they all come before the fills. With 4
    // skins, skin 1 would have its background at index 1 and its fill at 4 + 1 = 5.
    for (int i = 0; i < RunnerBuilder::GiftSkinCount; ++i)
        gifts.emplace_back(
            "GiftBG" + std::to_string(i),
            SpriteFactory::GiftBox(128, {0.30f, 0.30f, 0.36f, 1.0f}, {0.46f, 0.46f, 0.52f, 1.0f}));
    for (int i = 0; i < RunnerBuilder::GiftSkinCount; ++i) {
        // Skins beyond the number of tip materials start over: with 3 materials, skin 4 takes
        // number 4 % 3 = 1. Without materials a fixed red is used, and the modulo by zero is not
        // reached.
        const Color tip = tips.empty() ? Color{0.9f, 0.2f, 0.25f, 1.0f}
                                       : tips[static_cast<size_t>(i) % tips.size()]->color();
        gifts.emplace_back("GiftFill" + std::to_string(i), SpriteFactory::GiftBox(128, tip, Gold));
        whites.emplace_back("White" + std::to_string(i),
                            SpriteFactory::GiftBox(128, Color::White(), Color::White()));
    }
    Resources::Register<Sprite>("Gifts", std::move(gifts));
    Resources::Register<Sprite>("Whites", std::move(whites));
}

GameObject* Build() {
    Canvas* canvas = MakeCanvas("EndGameCanvas", SortingOrder);
    GameObject* root = canvas->gameObject();
    Transform* t = root->transform();
    // Components before the panels' widgets are wired: the screen's fields are set below, and it wakes
    // with the scene after the builder returns.
    auto* animator = root->AddComponent<Animator>();
    auto* screen = root->AddComponent<EndGameUIManager>();
    LeaderBoardController* board = nullptr;
    GameObject* win = BuildWinPanel(t, screen, &board);
    GameObject* lose = BuildRestartPanel(t, screen);

    // Added after the panels so that the coin is drawn over them.
    RectTransform* coin = Place("FlyingCoin", t, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    AddImage(coin, SpriteFactory::Coin(128), Color::White());
    coin->gameObject()->SetActive(false);
    screen->_collectableSprite = coin->transform();

    Ref<GameObject> winRef = win;
    Ref<GameObject> loseRef = lose;
    Ref<EndGameUIManager> self = screen;
    Ref<LeaderBoardController> boardRef = board;
    // Taken only after BuildWinPanel has set the field; earlier it would be empty, and the state
    // that shows the button would do nothing.
    Ref<Button> freeFill = screen->_freeGiftFillButton;
    animator->AddState("Hidden");
    animator->AddState("Gift", [winRef, self, boardRef] {
        GameObject* panel = winRef.Get();
        if (!panel) return;
        panel->SetActive(true);
        Transform* body = panel->transform()->Find("Fit/Body");
        if (body) PopIn(body);
        // The board climbs with the win, then counts the player's row from the old rank to the new.
        if (LeaderBoardController* b = boardRef.Get()) {
            b->ClimbOnWin();
            b->PlayLeaderAnim();
        }
        // The meter grows once per win, when the panel has popped in.
        if (EndGameUIManager* s = self.Get())
            s->StartRoutine(Brevlon::WaitAndAction(0.4f, [self] {
                // The wait of 0.4 seconds outlasts PopIn's 0.35. The Ref is tested again because
                // the manager may have gone in the meantime.
                if (self) self->SetFillAmount();
            }));
    });
    animator->AddState("Restart", [loseRef] {
        if (GameObject* panel = loseRef.Get()) {
            panel->SetActive(true);
            if (Transform* card = panel->transform()->Find("Fit/Card")) PopIn(card);
        }
    });
    // Neither of the transitions below leads here, so this state has to be entered by its name.
    animator->AddState("FreeGiftFillButton", [freeFill] {
        if (Button* b = freeFill.Get()) {
            b->gameObject()->SetActive(true);
            PopIn(b->transform());
            // The delay of 0.4 lets PopIn's 0.35 second tween finish first; both work on the same
            // scale and would fight if they ran together.
            Tweens::Scale(b->transform(), 1.08f, 0.5f).SetDelay(0.4f).SetLoops(-1, Tween::LoopType::Yoyo);
        }
    });
    // Starting from AnyState, the trigger works whatever state the animator is in, Hidden
    // included.
    animator->AddTransition(Animator::AnyState, "Gift", {Animator::Condition::Trigger("OpenGift")});
    animator->AddTransition(Animator::AnyState, "Restart", {Animator::Condition::Trigger("OpenRestartUI")});
    return root;
}

} // namespace LevelEndCanvasBuilder

/*
 * Runs the end-of-level screens: the money wheel, the gift meter and the restart panel. A win
 * leads, a second later, to either the upgrade offer or the wheel. GetMultiplier stores the
 * level's earnings in _cachedMoney, and while the player state is Finish, Update multiplies them
 * by the field under the cursor into _multiply. The claim button pays _multiply after a rewarded
 * ad and the no-thanks button pays _cachedMoney, so GetMultiplier has to run before either. The
 * gift meter's fill lives in PersistData and carries over from level to level.
 */
#include "ui/EndGameUIManager.h"

#include "core/Brevlon.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "monetisation/AdManager.h"
#include "monetisation/EventLogManager.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "skills/LevelFrequency.h"

#include <cmath>
#include <cstdio>
#include <string>

using AbbrevationUtility = Brevlon::AbbrevationUtility;

namespace {
constexpr const char* GiftsFolder = "Gifts";
constexpr const char* WhitesFolder = "Whites";
constexpr float CursorSwing = -27.0f;
constexpr float CursorSwingSeconds = 0.56f;
constexpr float NoThanksDelay = 2.0f;
constexpr float ClaimDelay = 2.0f;
constexpr int CoinsPerBurst = 25;
const Color Highlight{1.0f, 0.22f, 0.25f, 1.0f};

// Rounds to the nearest whole number, without separators or suffix: 99.6 gives "100". The largest
// float has 39 digits, so the buffer is big enough.
std::string Whole(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    return buffer;
}
} // namespace

// The value sent with OnGetFinishMoney arrives as the multiplier, and the one sent with
// OnOpenSpinWheel as the delay in seconds.
constinit const EventBinding<EndGameUIManager> EndGameUIManager::_busBindings[] = {
    BindEvent<EventManager::OnGameWin, &EndGameUIManager::GameWin>(),
    BindEvent<EventManager::OnGetFinishMoney, &EndGameUIManager::GetMultiplier>(),
    BindEvent<EventManager::OnGameLose, &EndGameUIManager::OpenRestartUI>(),
    BindEvent<EventManager::OnOpenSpinWheel, &EndGameUIManager::OpenWheelSpinner>(),
};

// Maps the cursor's signed angle in degrees to a factor and the index of its label. A border angle
// belongs to the outer field: 8 and -8 give factor 3 (fields 1 and 2), 17 and -17 give factor 2
// (fields 4 and 3). The tests together cover the whole range, so the last return takes whatever is
// left, 17 and above.
EndGameUIManager::WheelField EndGameUIManager::FieldAt(float a) {
    if (a > -8.0f && a < 8.0f) return {5.0f, 0};
    if (a >= 8.0f && a < 17.0f) return {3.0f, 1};
    if (a > -17.0f && a <= -8.0f) return {3.0f, 2};
    if (a <= -17.0f) return {2.0f, 3};
    return {2.0f, 4};
}

void EndGameUIManager::Awake() {
    _animator = GetComponent<Animator>();
    _gift = Animator::StringToHash("OpenGift");
    _restartUI = Animator::StringToHash("OpenRestartUI");
    _giftIcons = Resources::LoadAll<Sprite>(GiftsFolder);

    PersistData& data = PersistData::Instance();
    // A completed meter starts over (saved with the next save).
    if (data.GiftFillAmount >= 1.0f) data.GiftFillAmount = 0.0f;
    // Image and label are both set after the reset above, so a meter completed earlier shows as
    // empty.
    if (Image* meter = _giftFillImage.Get()) meter->SetFillAmount(data.GiftFillAmount);
    WritePercent(data.GiftFillAmount, true);
}

void EndGameUIManager::OnEnable() {
    SubscribeAll(this, _busBindings);
    // The listeners hold a Ref instead of this, so a click that arrives after the component is
    // gone does nothing.
    Ref<EndGameUIManager> self = this;
    if (Button* b = _noThanksButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->NoThanksButton();
        });
    if (Button* b = _continueButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->CollectMoneyNextLevel();
        });
    if (Button* b = _freeGiftFillButton.Get()) {
        // The listener's id is kept so that OnDisable can remove just this one.
        _freeFillListener = b->onClick().AddListener([self] {
            if (self) self->FreeGiftFillButtonClick();
        });
        _hasFreeFillListener = true;
    }
    if (Button* b = _restartButton.Get())
        b->onClick().AddListener([] {
            if (GameManager* game = GameManager::Instance()) game->RestartLevel();
        });
}

void EndGameUIManager::OnDisable() {
    UnsubscribeAll(this, _busBindings);
    // These three buttons lose their listeners wholesale, including ones added elsewhere; the
    // free-fill button below loses only the listener registered here. Without the removal,
    // enabling the component again would run each handler twice per click.
    for (Button* b : {_noThanksButton.Get(), _continueButton.Get(), _restartButton.Get()})
        if (b) b->onClick().RemoveAllListeners();
    if (Button* b = _freeGiftFillButton.Get(); b && _hasFreeFillListener)
        b->onClick().RemoveListener(static_cast<UIEvent<>::ListenerId>(_freeFillListener));
    _hasFreeFillListener = false;
}

void EndGameUIManager::Update() {
    if (PlayerController::PlayerState == PlayerController::PlayerStates::Finish) SpinWheel();
}

// A fill of 0.4 reads "%40" with the sign first, as Awake writes it, and "40%" while the meter is
// moving.
void EndGameUIManager::WritePercent(float fill, bool signFirst) {
    Text* label = _giftPercentText.Get();
    if (!label) return;
    const std::string number = Whole(fill * 100.0f);
    label->SetText(signFirst ? "%" + number : number + "%");
}

void EndGameUIManager::GetMultiplier(float multiply) {
    const LevelManager* level = LevelManager::Instance();
    const float amount = (level ? level->InGameMoney : 0.0f) * multiply;
    // Both start at the plain amount, so _multiply is valid before the wheel is first read. With
    // 120 collected and a multiplier of 1.5 both become 180. Without a level the amount is 0.
    _multiply = _cachedMoney = amount;
    if (Text* t = _multiplyText.Get()) t->SetText(Whole(amount));
}

void EndGameUIManager::GameWin() {
    // The level is read now and not after the wait, so the check uses the level that was won even
    // if CurrentLevel changes in between.
    const int level = PersistData::Instance().CurrentLevel;
    const int startLevel = RemoteController::Values().EndGameUpgradeStartLevel;
    Ref<EndGameUIManager> self = this;
    StartRoutine(Brevlon::WaitAndAction(1.0f, [self, level, startLevel] {
        if (!self) return;
        if (LevelFrequency::IsDue(level, startLevel, RemoteController::Values().EndGameUpgradeLevelFrequency))
            EventManager::OnOpenUpgradeUi.Invoke();
        else
            self->OpenWheelSpinner(0.0f);
    }));
}

// Logs the wheel as shown and prepares the gift art at once; only the animation, the cursor and
// the no-thanks button wait for the delay.
void EndGameUIManager::OpenWheelSpinner(float delay) {
    const int k = PersistData::Instance().GiftSkinIndex;
    EventLogManager::LogPopUpEvent(WheelLogId, true);
    if (Text* t = _playerMoney.Get()) t->SetText(Whole(PersistData::Instance().Money));
    // The first half of the icons are backgrounds and the second half the matching meter images.
    // With 10 icons n is 5, and skin 2 uses icons 2 and 7.
    const int n = static_cast<int>(_giftIcons.size()) / 2;
    if (k >= 0 && k < n) {
        if (Image* bg = _giftBG.Get()) bg->SetSprite(_giftIcons[static_cast<size_t>(k)]);
        if (Image* meter = _giftFillImage.Get()) meter->SetSprite(_giftIcons[static_cast<size_t>(k + n)]);
    } else if (Image* bg = _giftBG.Get()) {
        Destroy(bg->gameObject());
    }

    Ref<EndGameUIManager> self = this;
    StartRoutine(Brevlon::WaitAndAction(delay, [self] {
        if (!self) return;
        if (Animator* animator = self->_animator.Get()) animator->SetTrigger(self->_gift);
        // The cursor swings back and forth without end (-1 loops) until one of the two money
        // buttons kills the tween.
        if (Transform* cursor = self->_cursorParent.Get())
            Tweens::RotateLocal(cursor, Vector3{0.0f, 0.0f, CursorSwing}, CursorSwingSeconds)
                .SetEase(Ease::Linear)
                .SetLoops(-1, Tween::LoopType::Yoyo);
        // Nested in the first wait, so the no-thanks button appears two seconds after the wheel
        // opens, whatever the delay was. It starts at a tenth of its size and grows to full size
        // in one second.
        self->StartRoutine(Brevlon::WaitAndAction(NoThanksDelay, [self] {
            if (!self) return;
            Button* noThanks = self->_noThanksButton.Get();
            if (!noThanks) return;
            noThanks->gameObject()->SetActive(true);
            noThanks->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
            Tweens::Scale(noThanks->transform(), 1.0f, 1.0f);
        }));
    }));
}

void EndGameUIManager::SpinWheel() {
    Transform* cursor = _cursorParent.Get();
    if (!cursor) return;
    float a = cursor->localEulerAngles().z;
    // Turns an angle from the 0 to 360 range into a signed one, as FieldAt expects: 350 becomes
    // -10, which lands on factor 3, field 2.
    if (a > 180.0f) a -= 360.0f;
    const WheelField chosen = FieldAt(a);
    // Computed from _cachedMoney each time, so factors do not pile up from frame to frame. A base
    // of 180 on factor 3 gives 540.
    _multiply = _cachedMoney * chosen.factor;
    for (size_t i = 0; i < _wheelMultiplierTexts.size(); ++i)
        if (Text* t = _wheelMultiplierTexts[i].Get())
            t->SetColor(static_cast<int>(i) == chosen.field ? Highlight : Color::White());
    if (Text* t = _multiplyText.Get()) t->SetText(AbbrevationUtility::AbbreviateNumber(_multiply));
}

// Moves the meter to the stored GiftFillAmount, so callers update that value first. The label
// follows the image's current fill, and done runs once the tween ends.
void EndGameUIManager::AnimateMeter(float duration, std::function<void()> done) {
    Image* meter = _giftFillImage.Get();
    // Without a meter there is nothing to wait for, so done runs before this call returns.
    if (!meter) {
        if (done) done();
        return;
    }
    Ref<EndGameUIManager> self = this;
    Ref<Image> meterRef = meter;
    Tweens::FillAmount(meter, PersistData::Instance().GiftFillAmount, duration)
        .OnUpdate([self, meterRef] {
            if (self && meterRef) self->WritePercent(meterRef->fillAmount(), false);
        })
        .OnComplete([done = std::move(done)] {
            if (done) done();
        });
}

void EndGameUIManager::SetFillAmount() {
    PersistData& data = PersistData::Instance();
    // The remote value is a percentage: 20 adds 0.2 to the fill.
    data.GiftFillAmount += RemoteController::Values().GiftFillAmount / 100.0f;
    // Saved before the animation starts, so the progress is stored even if the level is left while
    // the meter is still moving.
    data.Save();
    Ref<EndGameUIManager> self = this;
    AnimateMeter(1.0f, [self] {
        if (!self) return;
        Image* meter = self->_giftFillImage.Get();
        // Without a meter image the fill counts as 0, which leads to the free-fill offer.
        const float fill = meter ? meter->fillAmount() : 0.0f;
        if (fill < 0.99f) {
            if (Image* preview = self->_rewardedGiftFill.Get()) {
                auto whites = Resources::LoadAll<Sprite>(WhitesFolder);
                const int k = PersistData::Instance().GiftSkinIndex;
                if (k >= 0 && k < static_cast<int>(whites.size()))
                    preview->SetSprite(whites[static_cast<size_t>(k)]);
                preview->SetFillAmount(fill);
                // The preview swings between the current fill and the fill the ad would add, using
                // the same FreeFillShare that ClaimFreeGiftFill applies.
                Tweens::FillAmount(preview, fill + FreeFillShare, 1.1f)
                    .SetEase(Ease::Linear)
                    .SetLoops(50, Tween::LoopType::Yoyo);
            }
            if (Animator* animator = self->_animator.Get()) animator->Play("FreeGiftFillButton");
        }
        // A full meter goes on to the new-pen offer: SkillCanvasManager answers this event with
        // its pop-up.
        if (fill == 1.0f) EventManager::OnGiftCompleted.Invoke();
    });
}

void EndGameUIManager::FreeGiftFillButtonClick() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<EndGameUIManager> self = this;
    ads->DisplayRewardedAd(
        FreeFillLogId,
        [self](bool earned) {
            if (earned && self) self->ClaimFreeGiftFill();
        },
        EventLogManager::RewardedTypes::Offer);
}

void EndGameUIManager::ClaimFreeGiftFill() {
    // The stored fill has to grow before AnimateMeter, which takes its target from there.
    PersistData::Instance().GiftFillAmount += FreeFillShare;
    Ref<EndGameUIManager> self = this;
    if (Button* b = _freeGiftFillButton.Get()) b->gameObject()->SetActive(false);
    if (Image* preview = _rewardedGiftFill.Get()) {
        // The preview's looping tween is stopped before its object is hidden.
        Tweens::Kill(preview);
        preview->gameObject()->SetActive(false);
    }
    AnimateMeter(1.0f, [self] {
        if (!self) return;
        Image* meter = self->_giftFillImage.Get();
        if (meter && meter->fillAmount() == 1.0f) EventManager::OnGiftCompleted.Invoke();
    });
}

void EndGameUIManager::CollectMoneyNextLevel() {
    // Stopping the cursor before the ad fixes the result: Update goes on reading the wheel, but
    // from a still cursor, so _multiply keeps the chosen field.
    if (Transform* cursor = _cursorParent.Get()) Tweens::Kill(cursor);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<EndGameUIManager> self = this;
    ads->DisplayRewardedAd(
        WheelLogId,
        [self](bool earned) {
            if (earned && self) self->ClaimMoney();
        },
        EventLogManager::RewardedTypes::Offer);
}

void EndGameUIManager::ClaimMoney() {
    Button* claim = _continueButton.Get();
    if (claim) MoneySendUi(claim->transform()->position());
    // The payout is followed by a two-second wait, and a second press in that time would pay
    // again.
    if (claim) claim->SetInteractable(false);
    PersistData& data = PersistData::Instance();
    // The old balance is captured before the payout because the counter rolls up from it.
    const float before = data.Money;
    data.Money += _multiply;
    if (Text* t = _playerMoney.Get()) {
        // The counter rolls up while the coins fly; it ends on the exact new balance.
        Ref<Text> label = t;
        const float after = data.Money;
        Tweens::To(
            t, [before] { return before; },
            [label](float v) {
                if (label) label->SetText(Whole(v));
            },
            after, 1.4f)
            .OnComplete([label, after] {
                if (label) label->SetText(Whole(after));
            });
    }
    // The wait outlasts the 1.4 seconds that both the counter and the coins need, so they finish
    // before the level changes.
    StartRoutine(Brevlon::WaitAndAction(ClaimDelay, [] {
        if (GameManager* game = GameManager::Instance()) game->NextLevel();
    }));
}

void EndGameUIManager::NoThanksButton() {
    EventLogManager::LogPopUpEvent(WheelLogId, false);
    if (Transform* cursor = _cursorParent.Get()) Tweens::Kill(cursor);
    // Declining pays the base amount without the wheel's factor: 180 stays 180 even if the cursor
    // rests on factor 3.
    PersistData::Instance().Money += _cachedMoney;
    if (AdManager* ads = AdManager::Instance()) ads->DisplayInterstitialAd([](bool) {});
    if (GameManager* game = GameManager::Instance()) game->NextLevel();
}

// Sends a burst of coin copies from spawnPos to the money counter in two moves of 0.7 seconds
// each: up with a random sideways drift, then to the target. Each coin destroys itself on arrival.
void EndGameUIManager::MoneySendUi(const Vector3& spawnPos) {
    Transform* coinTemplate = _collectableSprite.Get();
    if (!coinTemplate) return;
    Ref<Transform> target = _collectableTargetTransform;
    for (int i = 0; i < CoinsPerBurst; ++i) {
        GameObject* coin =
            Instantiate(coinTemplate->gameObject(), spawnPos, QuaternionIdentity(), transform());
        // Makes the copy visible even when the template itself is kept inactive.
        coin->SetActive(true);
        const float rise = static_cast<float>(Random::Range(220, 270));
        const float drift = static_cast<float>(Random::Range(-100, 100));
        Transform* t = coin->transform();
        Tweens::Scale(t, 0.6f, 0.5f);
        Ref<GameObject> coinRef = coin;
        Tweens::Move(t, spawnPos + Vector3{drift, 100.0f + rise, 0.0f}, 0.7f).OnComplete([coinRef, target] {
            GameObject* c = coinRef.Get();
            if (!c) return;
            // If the target is gone, the coin stays where it is for the second move and is then
            // destroyed as usual.
            const Vector3 end = target ? target->position() : c->transform()->position();
            Tweens::Move(c->transform(), end, 0.7f).OnComplete([coinRef] {
                if (GameObject* done = coinRef.Get()) Destroy(done);
            });
        });
    }
}

// Gives the loss one second on screen before the restart panel's animation is triggered.
void EndGameUIManager::OpenRestartUI() {
    Ref<EndGameUIManager> self = this;
    StartRoutine(Brevlon::WaitAndAction(1.0f, [self] {
        if (!self) return;
        if (Animator* animator = self->_animator.Get()) animator->SetTrigger(self->_restartUI);
    }));
}

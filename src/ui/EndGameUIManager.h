#pragma once
// The screen that closes a level. After a win it fixes the winnings (the level's money times the finish
// multiplier), opens the multiplier wheel (after the end-game upgrade panel when that is due), pays the
// amount under the wheel's cursor for a rewarded ad or the plain winnings on no-thanks, grows the gift
// meter that leads to a new pen tip, and loads the next level. After a loss it shows the restart panel.
// The canvas's animator reveals the panels when the code fires "OpenGift" and "OpenRestartUI".
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <vector>

class Animator;
class Button;
class Image;
class Sprite;
class Text;
class Transform;

class EndGameUIManager : public Behaviour {
public:
    EndGameUIManager() = default;
    EndGameUIManager(const EndGameUIManager& other) = default;

    // The share of the meter a free fill adds.
    static constexpr float FreeFillShare = 0.2f;
    static constexpr const char* WheelLogId = "rw_WheelMultiplier";
    static constexpr const char* FreeFillLogId = "rw_Free20%Gift";

    // The factor under the cursor at angle a (degrees, −180..180) and the wheel field it highlights.
    struct WheelField {
        float factor;
        int field;
    };
    static WheelField FieldAt(float angleDegrees);

    void GetMultiplier(float multiply);
    void GameWin();
    void OpenWheelSpinner(float delay);
    // Reads the cursor and sets the amount on offer; runs every frame while the runner is at the finish.
    void SpinWheel();
    // Grows the gift meter by one level's share (once per win, from the wheel panel's opening).
    void SetFillAmount();
    void CollectMoneyNextLevel();
    void ClaimMoney();
    void NoThanksButton();
    void FreeGiftFillButtonClick();
    void ClaimFreeGiftFill();
    // The coin burst from spawnPos (screen position) to the money counter.
    void MoneySendUi(const Vector3& spawnPos);
    void OpenRestartUI();

    float multiply() const { return _multiply; }
    float cachedMoney() const { return _cachedMoney; }

    Ref<Button> _continueButton;
    Ref<Button> _restartButton;
    Ref<Text> _multiplyText;
    Ref<Transform> _collectableSprite;
    Ref<Transform> _collectableTargetTransform;
    Ref<Text> _playerMoney;
    Ref<Transform> _cursorParent;
    std::vector<Ref<Text>> _wheelMultiplierTexts;
    Ref<Button> _noThanksButton;
    Ref<Image> _giftBG;
    Ref<Image> _rewardedGiftFill;
    Ref<Button> _freeGiftFillButton;
    Ref<Text> _giftPercentText;
    Ref<Image> _giftFillImage;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Animates the meter to the record's fill; each step writes "40%"; then done().
    void AnimateMeter(float duration, std::function<void()> done);
    void WritePercent(float fill, bool signFirst);

    static const EventBinding<EndGameUIManager> _busBindings[];

    float _multiply = 1.0f;
    float _cachedMoney = 0.0f;
    Ref<Animator> _animator;
    int _gift = 0;
    int _restartUI = 0;
    std::vector<std::shared_ptr<Sprite>> _giftIcons;
    size_t _freeFillListener = 0;
    bool _hasFreeFillListener = false;
};

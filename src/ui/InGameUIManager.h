#pragma once
// The level's screen overlay from its load until the level-end screen takes over: the level number, the
// money counter, the tap-to-start hint with the two upgrade buttons (start stack and income; paid with
// money, "FREE" by a rewarded ad, or "MAX LEVEL" greyed), the vibration toggle, the privacy button and
// the strip kept free for the banner ad. It owns no game state: it reads the record and the prices and
// refreshes itself on the bus.
#include "core/EventManager.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/services/AdsService.h"

#include <memory>

class Button;
class GameObject;
class Image;
class Material;
class Slider;
class Sprite;
class Text;

class InGameUIManager : public Behaviour, public AdsListener {
public:
    InGameUIManager() = default;
    InGameUIManager(const InGameUIManager& other) = default;

    // Height of the banner strip in canvas units.
    static constexpr float BannerHeight = 150.0f;
    // The stored vibration preference (1 on, 0 off; on when absent).
    static constexpr const char* HapticModeKey = "HapticMode";

    void GameStarted();
    // true shows the hint and the upgrade buttons again, false hides them (an offer opened).
    void ChangeUIStatusOnPopup(bool status);
    // Money, prices, levels and each button's mode.
    void SetIncrementalUI();
    void UpdateMoneyText() { SetIncrementalUI(); }
    // Each upgrade button's mode: maximum (greyed, not interactable), paid or free.
    void CheckIncrementalSprites();
    void OpenPrivacy();
    // Flips the vibration setting, switches haptics to match and stores it.
    void SetVibration();
    void OnBannerLoaded();
    void DisableInGameUI();

    Ref<GameObject> _tapToStart;
    Ref<Text> _playerMoney;
    std::shared_ptr<Material> _greyMat;
    Ref<Button> _privacyButton;
    Ref<Image> _bannerArea;
    Ref<Slider> _vibrationSlider;
    Ref<GameObject> _incrementalsObj;
    Ref<Button> _stackCountButton;
    Ref<Button> _incomeButton;
    Ref<Text> _stackCountUpgradeMoney;
    Ref<Text> _incomeUpgradeMoney;
    Ref<Text> _stackCountUpgradeLevel;
    Ref<Text> _incomeUpgradeLevel;
    Ref<Text> _stackCountNextUpgradeLevel;
    Ref<Text> _incomeNextUpgradeLevel;
    Ref<Text> _levelText;
    std::shared_ptr<const Sprite> _coinSprite;
    std::shared_ptr<const Sprite> _adSprite;
    Ref<Image> _stackCountCoinAdImage;
    Ref<Image> _incomeCoinAdImage;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnAdLoaded() override { OnBannerLoaded(); }
    void CheckButton(Button* button, Text* price, Image* icon, int level, int maxLevel, float cost,
                     void (InGameUIManager::*upgrade)(bool isFree));
    void UpgradeStackCount(bool isFree);
    void UpgradeIncome(bool isFree);

    static const EventBinding<InGameUIManager> _busBindings[];
};

/*
 * Keeps the overlay in step with the player's record. OnEnable hooks up the bus, the buttons and
 * the ad listener, and OnDisable takes them off again; Start fills in what depends on the level
 * and the vibration setting. The bus events for money and upgrades both run SetIncrementalUI,
 * which writes the labels and then lets CheckButton settle each upgrade button's mode. A click on
 * an upgrade is only forwarded to IncrementalManager; the labels change when a bus event calls for
 * a refresh.
 */
#include "ui/InGameUIManager.h"

#include "core/Brevlon.h"
#include "core/EconomyManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "monetisation/AdManager.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "skills/IncrementalManager.h"

#include <string>

using AbbrevationUtility = Brevlon::AbbrevationUtility;

// OnEnable and OnDisable pass this same table, so a handler added here is both subscribed and
// unsubscribed.
constinit const EventBinding<InGameUIManager> InGameUIManager::_busBindings[] = {
    BindEvent<EventManager::OnGameStart, &InGameUIManager::GameStarted>(),
    BindEvent<EventManager::OnIncrementalUpgrade, &InGameUIManager::SetIncrementalUI>(),
    BindEvent<EventManager::OnIncomeChange, &InGameUIManager::UpdateMoneyText>(),
    BindEvent<EventManager::OnPopUpStatusChange, &InGameUIManager::ChangeUIStatusOnPopup>(),
};

void InGameUIManager::OnEnable() {
    SubscribeAll(this, _busBindings);
    // The button callbacks hold a Ref and test it, so a click that arrives after this component is
    // gone does nothing.
    Ref<InGameUIManager> self = this;
    if (Button* b = _privacyButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->OpenPrivacy();
        });
    if (Button* b = _stackCountButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->UpgradeStackCount(false);
        });
    if (Button* b = _incomeButton.Get())
        b->onClick().AddListener([self] {
            if (self) self->UpgradeIncome(false);
        });
    Services::Ads().AddListener(this);
}

void InGameUIManager::OnDisable() {
    UnsubscribeAll(this, _busBindings);
    for (Button* b : {_privacyButton.Get(), _stackCountButton.Get(), _incomeButton.Get()})
        if (b) b->onClick().RemoveAllListeners();
    Services::Ads().RemoveListener(this);
}

void InGameUIManager::Start() {
    const PersistData& data = PersistData::Instance();
    if (Text* t = _levelText.Get()) t->SetText("LEVEL " + std::to_string(data.CurrentLevel));

    Slider* slider = _vibrationSlider.Get();
    if (RemoteController::Values().HapticEnable) {
        const bool on = PlayerPrefs::GetInt(HapticModeKey, 1) != 0;
        if (slider) slider->SetValueWithoutNotify(on ? 1.0f : 0.0f);
        Haptics::SetEnabled(on);
    } else {
        // With haptics switched off remotely the toggle's parent is hidden too. The stored
        // preference is left alone, so the player's choice applies again once the switch is back
        // on.
        if (slider) {
            if (Transform* parent = slider->transform()->parent()) parent->gameObject()->SetActive(false);
            slider->SetValueWithoutNotify(0.0f);
        }
        Haptics::SetEnabled(false);
    }

    SetIncrementalUI();
    if (data.CurrentLevel == 1)
        if (GameObject* holder = _incrementalsObj.Get()) holder->SetActive(false);
    // The banner may have loaded before OnEnable registered the listener, so the flag is checked
    // once as well.
    if (AdManager* ads = AdManager::Instance(); ads && ads->IsBannerLoaded) OnBannerLoaded();
}

void InGameUIManager::GameStarted() {
    if (GameObject* hint = _tapToStart.Get()) hint->SetActive(false);
    if (GameObject* holder = _incrementalsObj.Get()) holder->SetActive(false);
}

void InGameUIManager::ChangeUIStatusOnPopup(bool status) {
    if (GameObject* hint = _tapToStart.Get()) hint->SetActive(status);
    if (GameObject* holder = _incrementalsObj.Get()) holder->SetActive(status);
}

void InGameUIManager::SetIncrementalUI() {
    const PersistData& data = PersistData::Instance();
    const EconomyManager* economy = EconomyManager::Instance();
    const float stackCost = economy ? economy->StackCountUpgradeCost : 0.0f;
    const float incomeCost = economy ? economy->IncomeUpgradeCost : 0.0f;
    auto write = [](const Ref<Text>& label, const std::string& text) {
        if (Text* t = label.Get()) t->SetText(text);
    };
    write(_playerMoney, AbbrevationUtility::AbbreviateNumber(data.Money));
    write(_stackCountUpgradeMoney, AbbrevationUtility::AbbreviateNumber(stackCost));
    write(_incomeUpgradeMoney, AbbrevationUtility::AbbreviateNumber(incomeCost));
    write(_incomeUpgradeLevel, std::to_string(data.IncomeLevel));
    write(_stackCountUpgradeLevel, std::to_string(data.StartStackCountLevel));
    write(_incomeNextUpgradeLevel, std::to_string(data.IncomeLevel + 1));
    write(_stackCountNextUpgradeLevel, std::to_string(data.StartStackCountLevel + 1));
    // Must come after the labels are written: CheckButton replaces the price with MAX LEVEL or
    // FREE, and the plain number would otherwise overwrite it.
    CheckIncrementalSprites();
}

void InGameUIManager::CheckIncrementalSprites() {
    const PersistData& data = PersistData::Instance();
    const EconomyManager* economy = EconomyManager::Instance();
    CheckButton(_stackCountButton.Get(), _stackCountUpgradeMoney.Get(), _stackCountCoinAdImage.Get(),
                data.StartStackCountLevel, data.MaxStartStackCountLevel,
                economy ? economy->StackCountUpgradeCost : 0.0f, &InGameUIManager::UpgradeStackCount);
    CheckButton(_incomeButton.Get(), _incomeUpgradeMoney.Get(), _incomeCoinAdImage.Get(), data.IncomeLevel,
                data.MaxIncomeLevel, economy ? economy->IncomeUpgradeCost : 0.0f,
                &InGameUIManager::UpgradeIncome);
}

// Both upgrade buttons share this logic; upgrade is the member function a click calls. With a cost
// of 40, 50 money gives the coin icon and upgrade(false), while 30 money gives FREE, the ad icon
// and upgrade(true). Money equal to the cost still counts as paid. The level limit is tested
// first, so a button at its maximum shows no price however much money there is.
void InGameUIManager::CheckButton(Button* button, Text* price, Image* icon, int level, int maxLevel,
                                  float cost, void (InGameUIManager::*upgrade)(bool isFree)) {
    if (!button) return;
    Ref<InGameUIManager> self = this;
    if (level >= maxLevel) {
        if (price) price->SetText("MAX LEVEL");
        button->SetInteractable(false);
        if (auto* image = button->GetComponent<Image>()) image->SetMaterial(_greyMat);
        return;
    }
    const bool paid = PersistData::Instance().Money >= cost;
    if (paid) {
        button->SetInteractable(true);
        if (icon) icon->SetSprite(_coinSprite);
    } else {
        if (price) price->SetText("FREE");
        if (icon) icon->SetSprite(_adSprite);
    }
    // Each refresh must drop the old listener before adding the new one, or a click would run the
    // upgrade once per past refresh. This also replaces the listener from OnEnable. The mode is
    // captured by value, so it holds until the next refresh.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([self, upgrade, paid] {
        if (self) (self.Get()->*upgrade)(!paid);
    });
}

void InGameUIManager::UpgradeStackCount(bool isFree) {
    if (IncrementalManager* m = IncrementalManager::Instance()) m->IncreaseStackCount(isFree);
}

void InGameUIManager::UpgradeIncome(bool isFree) {
    if (IncrementalManager* m = IncrementalManager::Instance()) m->IncreaseIncome(isFree);
}

void InGameUIManager::OpenPrivacy() {
    Services::Analytics().OpenPrivacyView();
}

void InGameUIManager::SetVibration() {
    Slider* slider = _vibrationSlider.Get();
    // Exactly 1 turns to 0; any other value turns to 1, and so does a missing slider, which can
    // therefore only switch vibration on.
    const float next = slider && slider->value() == 1.0f ? 0.0f : 1.0f;
    if (slider) slider->SetValueWithoutNotify(next);
    const bool on = next == 1.0f;
    Haptics::SetEnabled(on);
    PlayerPrefs::SetInt(HapticModeKey, on ? 1 : 0);
}

void InGameUIManager::OnBannerLoaded() {
    Image* strip = _bannerArea.Get();
    if (!strip) return;
    // The horizontal delta of 0 leaves the width to the anchors. Start and OnAdLoaded may both get
    // here; repeating these settings changes nothing.
    if (auto* rt = strip->GetComponent<RectTransform>()) rt->SetSizeDelta({0.0f, BannerHeight});
    strip->gameObject()->SetActive(true);
}

void InGameUIManager::DisableInGameUI() {
    gameObject()->SetActive(false);
}

#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIPage.h"

#include <any>

namespace engine {
class RectTransform;
class TmpText;
} // namespace engine
class MyButton;
namespace UIFramework {
class RedDotItem;
}

namespace Tarnwood {

class BaseEventArgs;

/// The sample page of the shared screens' showcase (template "Prefabs/UI/Showcase/UISharedScreensPage"): coin and
/// gem counters, and buttons that open, with fixed data, reward windows of three and seven rewards, the chest
/// window, the new-weapon popup and the tutorial spotlight, beside a red-dot badge and an advert button.
class UISharedScreensPage : public UIPage
{
public:
    /// Three rewards: coins, gems, weapon pieces.
    static constexpr const char* kThreeRewards = "{type=1:value=1:amount=1500}&{type=1:value=2:amount=30}&"
                                                 "{type=3:value=201:amount=10}";
    /// Seven rewards of every kind, a new weapon among them.
    static constexpr const char* kSevenRewards =
        "{type=1:value=1:amount=12500}&{type=1:value=2:amount=80}&{type=2:value=1:amount=3}&"
        "{type=2:value=2:amount=2}&{type=3:value=402:amount=25}&{type=1:value=8:amount=120}&"
        "{type=4:value=202:amount=1}";
    /// A gold chest's rewards.
    static constexpr const char* kChestRewards = "{type=1:value=1:amount=4800}&{type=1:value=5:amount=260}&"
                                                 "{type=3:value=201:amount=20}&{type=2:value=1:amount=2}";
    /// The weapon the popup button shows.
    static constexpr int kPopupWeapon = 402;
    /// Gems an advert brings.
    static constexpr int kAdvertGems = 50;

    /// The counters.
    engine::Ref<engine::TmpText> _moneyText;
    engine::Ref<engine::TmpText> _goldText;
    engine::Ref<engine::RectTransform> _moneyIcon;
    engine::Ref<engine::RectTransform> _goldIcon;
    /// The buttons.
    engine::Ref<MyButton> _threeBtn;
    engine::Ref<MyButton> _sevenBtn;
    engine::Ref<MyButton> _chestBtn;
    engine::Ref<MyButton> _popupBtn;
    engine::Ref<MyButton> _guideBtn;
    engine::Ref<MyButton> _advertBtn;
    /// The badge on the new-weapon button.
    engine::Ref<UIFramework::RedDotItem> _keyDot;

    /// Binds the buttons and listens to the coin and gem events.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;
    /// Shows the counters and checks the badge.
    void InitPage(const std::any& args) override;

    /// The buttons' actions (public for the showcase's tests).
    void OpenThreeRewards();
    void OpenSevenRewards();
    void OpenChest();
    void OpenWeaponPopup();
    void ShowSpotlight();
    void OnGuideButton();
    void WatchAdvert();

    ENGINE_FIELDS_DERIVED(UISharedScreensPage, UIPage, _moneyText, _goldText, _moneyIcon, _goldIcon, _threeBtn,
                          _sevenBtn, _chestBtn, _popupBtn, _guideBtn, _advertBtn, _keyDot)

private:
    void ShowCounters(const BaseEventArgs& args);
    void RefreshCounters();

    bool _guideShown = false;
};

} // namespace Tarnwood

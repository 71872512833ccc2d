#pragma once

#include "core/events/EventArgs.h"
#include "core/types/GameTypes.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <memory>

namespace engine {
class Prefab;
class Toggle;
class Transform;
} // namespace engine
namespace UIFramework {
class RedDotItem;
}

namespace Tarnwood {

class UIShopGiftSubWindow;
class UIShopMoneySubWindow;
class UIShopPropSubWindow;
class UIShopSubWindow;

/// The shop's tabs.
enum class ShowWindowToggleType : int32_t
{
    Gift = 1,
    Money = 2,
    Prop = 3,
};
ENGINE_ENUM_NAMES(ShowWindowToggleType, Gift, Money, Prop)

/// The shop (template "Prefabs/UI/UIShopWindow/UIShopWindow"), the panel of the main page's Store tab: three tabs,
/// Gift (chests and the free daily items), Money (gem and coin packs) and Prop (grenades and medkits), each made from
/// its template the first time it is selected and refilled every time it is selected. The main page opens it with
/// Init(std::any()), which selects the Gift tab, and sends the player to a section with JumpNode: the shop selects
/// the section's tab and, at the end of the frame, scrolls the tab there and pulses the section.
///
/// The tab sound plays on every tab change but the first after an opening; every tap on a tab clicks.
class UIShopWindow : public UIWindow
{
public:
    /// Parent of the tabs' sub-windows.
    engine::Ref<engine::Transform> _allPanelGo;
    /// The tab toggles (one on at a time; all off in the template).
    engine::Ref<engine::Toggle> _giftToggle;
    engine::Ref<engine::Toggle> _moneyToggle;
    engine::Ref<engine::Toggle> _propToggle;
    /// The shop's badge.
    engine::Ref<UIFramework::RedDotItem> _shopDotItem;
    /// The tabs' templates.
    std::shared_ptr<engine::Prefab> _giftGo;
    std::shared_ptr<engine::Prefab> _moneyGo;
    std::shared_ptr<engine::Prefab> _propGo;

    /// Binds the toggles and their click sound, and subscribes to the badge's events.
    void Awake() override;
    /// Ends the subscriptions.
    void OnDestroy() override;
    /// Selects the Gift tab silently (a Gift tab already on stays as it is); the argument is ignored.
    void InitWindow(const std::any& arg) override;

    /// Selects the tab of `type` and, at the end of the frame, scrolls it to the section: Gold and Money the Money
    /// tab, Grenade and Treat the Prop tab, Chest the Gift tab; any other type selects the Gift tab and scrolls
    /// nowhere.
    void JumpNode(GoodsType type);
    /// A tab toggle changed: on plays the tab sound (but the first time after an opening), makes the tab when it
    /// does not exist, shows and refills it; off hides it. Either way the pending jump runs at the end of the frame.
    void OnToggleChanged(bool isOn, ShowWindowToggleType type);

    /// The tabs made so far (null until first selected).
    UIShopGiftSubWindow* GiftSubWindow() const { return _giftSubWindow.Get(); }
    UIShopMoneySubWindow* MoneySubWindow() const { return _moneySubWindow.Get(); }
    UIShopPropSubWindow* PropSubWindow() const { return _propSubWindow.Get(); }
    /// A jump waits for the end of the frame.
    bool NeedJump() const { return _needJump; }

    ENGINE_FIELDS_DERIVED(UIShopWindow, UIWindow, _allPanelGo, _giftToggle, _moneyToggle, _propToggle, _shopDotItem,
                          _giftGo, _moneyGo, _propGo)

private:
    engine::Coroutine JumpNodeLater();
    void StartJumpNodeLater();
    void OnBadgeEvent(const BaseEventArgs& args);
    UIShopSubWindow* SubWindow(ShowWindowToggleType type, bool create);
    template <class T> T* Create(const std::shared_ptr<engine::Prefab>& prefab, engine::Ref<T>& slot);

    engine::Ref<UIShopGiftSubWindow> _giftSubWindow;
    engine::Ref<UIShopMoneySubWindow> _moneySubWindow;
    engine::Ref<UIShopPropSubWindow> _propSubWindow;
    bool _needJump = false;
    GoodsType _jumpType = GoodsType::Gold;
    bool _isFirst = false;
};

} // namespace Tarnwood

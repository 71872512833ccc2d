#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class Image;
class RectTransform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// The currency-shortage popup (template "Prefabs/UI/UIGetGoldPop/UIGetGoldPop"): names the currency a purchase
/// lacks (money, gold or gear), says how much is missing and offers the way to the shop section that sells it.
///
/// The caller opens it above itself and fills it in the same frame, with the full price (not the shortfall):
///
///     auto* pop = UIController::Instance()->OpenWindow<UIGetGoldPop>(UIPrefabPath::UI_GetGoldPop.str(),
///                                                                     std::any(), false, false, false);
///     if (pop != nullptr) pop->InitData(CoinType::gold, price, closeMyWindow, true);
///
/// The jump button raises Event_MainPage_JumpShopGoods (money: Money, gear: Gear, any other: Gold), closes the popup
/// and then runs the caller's callback; the close button, Escape and Return only close it.
class UIGetGoldPop : public UIWindow
{
public:
    /// The dialog, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The full-screen backdrop, tinted by who opened the popup.
    engine::Ref<engine::Image> _bg;
    /// The currency's picture.
    engine::Ref<engine::Image> _icon;
    /// The title ("Not Enough Gems").
    engine::Ref<MyTMP> _titleText;
    /// The jump button's label ("Get Gems").
    engine::Ref<MyTMP> _chargeText;
    /// What is missing ("You need 50 more gems.").
    engine::Ref<MyTMP> _goldDescText;
    /// Goes to the shop.
    engine::Ref<MyButton> _jumpBtn;
    /// Closes the popup.
    engine::Ref<MyButton> _closeBtn;
    /// The backdrop over another window.
    engine::Color secondaryPopColor = engine::Color(0.0f, 0.0f, 0.0f, 0.5f);
    /// The backdrop over a screen.
    engine::Color primaryPopColor = engine::Color(0.0f, 0.0f, 0.0f, 0.9411765f);

    /// Adds the dialog's scale-in and binds the buttons.
    void Awake() override;
    /// Clears the closing flag and plays the tip sound; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Drops the caller's callback.
    void OnDestroy() override;

    /// Fills the popup for a purchase of `num` of `type` (money, gold or gear; any other type keeps the texts):
    /// the texts with the shortfall (never below 0), the currency's icon, the backdrop (`isSecondaryPop`: opened
    /// from another window), and the callback run after a jump (may be empty).
    void InitData(CoinType type, const Foundation::Long2& num, engine::Action<> goToCallback, bool isSecondaryPop);

    /// Raises the shop jump for the currency, closes the popup, then runs the callback.
    void OnJumpBtnClick();
    /// Closes the popup without the callback.
    void OnCloseBtnClick();

    /// The shop section that sells `type`: Money for money, Gear for gear, Gold for any other.
    static GoodsType JumpTarget(CoinType type);

    /// The currency the popup is filled for.
    CoinType Type() const { return _type; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIGetGoldPop, UIWindow, _bgImgRect, _bg, _icon, _titleText, _chargeText, _goldDescText,
                          _jumpBtn, _closeBtn, secondaryPopColor, primaryPopColor)

private:
    CoinType _type = CoinType::gold;
    engine::Action<> _goToCallback;
    bool _isCloseWin = false;
};

} // namespace Tarnwood

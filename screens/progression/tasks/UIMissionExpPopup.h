#pragma once

#include "core/events/EventArgs.h"
#include "core/numbers/Long2.h"
#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/MilitaryConfig.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <any>
#include <memory>

namespace Tarnwood {

/// Buys a fixed amount of military points for gems (template "Prefabs/UI/UIMissionExpPopup/UIMissionExpPopup"): the
/// points on offer, the price, the player's rank with the bar towards the next, the way to the task window, and the
/// purchase. The points are credited when the gems are taken; the flight into the bar only shows them. Short of gems
/// it opens the currency-shortage popup and takes nothing.
class UIMissionExpPopup : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<MyButton> _gotoBtn;
    engine::Ref<MyTMP> _expText;
    engine::Ref<MyButton> _buyBtn;
    engine::Ref<MyTMP> _costText;
    engine::Ref<engine::Image> _battlePointImg;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<MyTMP> _progressText;
    engine::Ref<MyTMP> _curLvText;
    engine::Ref<engine::Image> _militaryImg;

    /// Adds the scale-in, binds the buttons and subscribes the military points' event.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// The offer, the price and the rank; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// The rank, its bar and progress towards the next (the last threshold twice at the top rank).
    void InitInfo();
    void OnCloseBtnClick();
    /// Closes, then opens the task window.
    void OnGotoBtnClick();
    /// Buys the points when the gems suffice, else opens the shortage popup.
    void OnBuyBtnClick();

    /// The price in gems.
    const Foundation::Long2& Cost() const { return _cost; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIMissionExpPopup, UIWindow, _bgImgRect, _closeBtn, _gotoBtn, _expText, _buyBtn, _costText,
                          _battlePointImg, _progressSlider, _progressText, _curLvText, _militaryImg)

private:
    void OnMilitaryPoint(const BaseEventArgs& args);

    Foundation::Long2 _cost;
    std::shared_ptr<const MilitaryConfig> _config;
    bool _isCloseWin = false;
};

} // namespace Tarnwood

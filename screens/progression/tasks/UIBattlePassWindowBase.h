#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <any>

namespace Tarnwood {

/// What the battle-pass window and the stand-alone level window share: the money and gem balances (their taps jump
/// to the shop), settings and back, the header with the pass level, its bar and progress, the season countdown and
/// the military-points button, and the level list. Flying coins land on the window's balances while it is open.
class UIBattlePassWindowBase : public UIWindow
{
public:
    engine::Ref<engine::Image> _moneyImg;
    engine::Ref<engine::Image> _goldImg;
    engine::Ref<MyTMP> _moneyText;
    engine::Ref<MyTMP> _goldText;
    engine::Ref<MyButton> _goldBg;
    engine::Ref<MyButton> _moneyBg;
    engine::Ref<MyButton> _addMoneyBtn;
    engine::Ref<MyButton> _addGoldBtn;
    engine::Ref<MyButton> _settingBtn;
    engine::Ref<MyButton> _backBtn;
    engine::Ref<engine::Image> _battlePointImg;
    engine::Ref<DownTimeText> _timeText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<MyTMP> _progressText;
    engine::Ref<MyTMP> _curLvText;
    engine::Ref<MyButton> _buyExpBtn;
    engine::Ref<ScrollRectEx> _battleScrollEx;

    /// Binds the buttons, keeps the level list's cell count and subscribes the balances' and points' events.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// The back key.
    void Update() override;

    /// Redraws the money balance.
    void UpdateMoney(const BaseEventArgs& args);
    /// Redraws the gem balance.
    void UpdateGold(const BaseEventArgs& args);
    /// Redraws both balances.
    void SetTop();
    /// The header: the level (the one worked towards, or the level reached), the bar and the progress.
    void InitInfo();
    /// The season countdown from the first login (never below 0).
    void InitDownTime();
    /// Rebuilds the level list.
    void InitBattleScroll();
    /// Claims every level reached and not yet claimed, on both tracks, and shows them merged in the reward window.
    void OnOnceGainBtnClick();
    /// Closes the window.
    void OnBackBtnClick();

    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }
    /// The level list's cell count as the template gives it.
    int ViewCount() const { return _viewCount; }

    ENGINE_FIELDS_DERIVED(UIBattlePassWindowBase, UIWindow, _moneyImg, _goldImg, _moneyText, _goldText, _goldBg,
                          _moneyBg, _addMoneyBtn, _addGoldBtn, _settingBtn, _backBtn, _battlePointImg, _timeText,
                          _progressSlider, _progressText, _curLvText, _buyExpBtn, _battleScrollEx)

protected:
    /// Clears the closing flag, draws the balances and points the flying coins at this window.
    void OpenCommon();
    /// Whether the header shows the level reached (else the level worked towards).
    virtual bool ShowsLevelReached() const { return false; }
    /// The battle points changed.
    virtual void OnBattlePoint(const BaseEventArgs& args);

    bool _isCloseWin = false;

private:
    void Subscribe(bool on);
    void OnClosing();
    void OnMoneyTap();
    void OnGoldTap();
    void OnBuyExpBtnClick();
    void OnSettingBtnClick();

    int _viewCount = 0;
};

} // namespace Tarnwood

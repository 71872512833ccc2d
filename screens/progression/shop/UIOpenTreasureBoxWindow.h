#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/TreasureBoxConfig.h"
#include "game/player/PlayerRows.h"
#include "game/rules/RewardConfigData.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
} // namespace engine
class DownTimeText;
class MyButton;
class MyTMP;

namespace Tarnwood {

/// The window of one held reward box (template "Prefabs/UI/UIOpenTreasureBoxWindow/UIOpenTreasureBoxWindow"),
/// opened by a box slot of the main page with the held box as its argument
/// (std::any(std::shared_ptr<PlayerTreasureBoxData>) of PlayerMgr::TreasureBoxDatas):
///
/// - a box whose timer has not started shows its opening time and the start button, which starts the timer;
/// - a running box shows the time left and two ways to finish early: a rewarded advert that takes the constant
///   `treasureBoxWatchAdsReduceTime` seconds off (opening the box when that ends the wait), and gold, one per
///   `goldTime` seconds left (nothing once the time is up).
///
/// Opening draws the box's rewards first; only a draw that gives something takes the gold and the box and shows the
/// chest reward window, whose claim grants the rewards. A short gold balance opens the currency-shortage popup (its
/// shop jump closes this window) and spends nothing. The window carries the box tutorial's steps 402 (the start
/// button) and 404 (the gold button).
class UIOpenTreasureBoxWindow : public UIWindow
{
public:
    /// Seconds of real time before a tutorial step shows.
    static constexpr float kGuideDelay = 0.1f;

    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<MyTMP> _descText;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<engine::Image> _icon;
    std::shared_ptr<engine::Sprite> _goldBoxSp;
    std::shared_ptr<engine::Sprite> _silverBoxSp;
    std::shared_ptr<engine::Sprite> _normalBoxSp;
    /// Before the timer starts: the start button and the whole opening time.
    engine::Ref<engine::GameObject> _startGo;
    engine::Ref<MyButton> _startBtn;
    engine::Ref<MyTMP> _allTimeText;
    /// While the timer runs: the advert and gold buttons, the time left and the gold price.
    engine::Ref<engine::GameObject> _reduceTimeGo;
    engine::Ref<MyButton> _adsBtn;
    engine::Ref<MyButton> _goldGainBtn;
    engine::Ref<DownTimeText> _lastTimeText;
    engine::Ref<MyTMP> _costGoldText;

    /// Adds the dialog's scale-in and binds the buttons.
    void Awake() override;
    /// Shows the box of the argument (nothing without one) and the tutorial step it carries.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;
    /// Ends the tutorial timer.
    void OnDestroy() override;

    /// "{0}MIN" with the whole minutes of the opening time.
    void InitStartData();
    /// The time left (counting down, redrawn at zero) and the gold price.
    void InitReduceData();
    /// Starts the box's timer and closes the window.
    void OnStartBtnClick();
    /// Takes time off by a rewarded advert.
    void OnAdsBtnClick();
    /// Opens the box for gold.
    void OnGoldGainBtnClick();
    /// Closes the window.
    void OnCloseBtnClick();

    /// The gold that opens the box now: 0 once its time is up, else one per `goldTime` seconds left (rounded up);
    /// none for a running box whose row has no positive `goldTime`.
    std::optional<Foundation::Long2> GoldPrice() const;
    /// Seconds since the box's timer started.
    double Elapsed() const;

    /// The box shown.
    const std::shared_ptr<PlayerTreasureBoxData>& Data() const { return _data; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIOpenTreasureBoxWindow, UIWindow, _bgImgRect, _nameText, _descText, _closeBtn, _icon,
                          _goldBoxSp, _silverBoxSp, _normalBoxSp, _startGo, _startBtn, _allTimeText, _reduceTimeGo,
                          _adsBtn, _goldGainBtn, _lastTimeText, _costGoldText)

private:
    void InitGuide();
    void ShowStep(MyButton* button, GuideType step);
    void EndStep(MyButton* button, GuideType step);
    void OnClosing();
    bool Holds() const;
    void OpenBox(const std::vector<RewardConfigData>& rewards);
    std::vector<RewardConfigData> Roll() const;
    void CloseSelf();

    std::shared_ptr<PlayerTreasureBoxData> _data;
    std::shared_ptr<const TreasureBoxConfig> _config;
    bool _isCloseWin = false;
    ArcadeFramework::TimerEventHandle _guideTimer;
    GuideType _stepShown = GuideType::None;
};

} // namespace Tarnwood

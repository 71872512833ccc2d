#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/Toggle.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/tasks/UIRankWindowRankItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"

#include <any>

namespace Tarnwood {

/// The ranking window (template "Prefabs/UI/UIRankWindow/UIRankWindow"), opened on the main page with no argument:
/// the leaderboard with the player's pinned row, and the leaderboard rewards with their badge.
class UIRankWindow : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<engine::Toggle> _rankToggle;
    engine::Ref<engine::Toggle> _rewardToggle;
    engine::Ref<ScrollRectEx> _rankScroll;
    engine::Ref<UIRankWindowRankItem> _selfItem;
    engine::Ref<ScrollRectEx> _rewardScroll;
    engine::Ref<UIFramework::RedDotItem> _rankDotItem;

    /// Adds the scale-in, binds the close button and the tabs, keeps the lists' cell counts and subscribes the
    /// rewards' claims.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// Opens on the leaderboard; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// Rebuilds the leaderboard and the pinned row.
    void UpdateRankList(const BaseEventArgs& args);
    /// Rebuilds the reward list.
    void UpdateRewardList(const BaseEventArgs& args);
    void OnRankToggleClick(bool isOn);
    void OnRewardToggleClick(bool isOn);
    void OnCloseBtnClick();

    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIRankWindow, UIWindow, _bgImgRect, _closeBtn, _rankToggle, _rewardToggle, _rankScroll,
                          _selfItem, _rewardScroll, _rankDotItem)

private:
    void OnClosing();
    void ShowRankTab(bool rankTab);

    int _viewCount = 0;
    int _rewardViewCount = 0;
    bool _isFirst = false;
    bool _isCloseWin = false;
};

} // namespace Tarnwood

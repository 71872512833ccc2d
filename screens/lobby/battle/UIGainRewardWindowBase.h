#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class Transform;
} // namespace engine
class MyButton;

namespace Tarnwood {

class UIGainRewardWindowItem;

/// What the two reward windows share (UIGainRewardWindow and UIGainBoxRewardWindow): a grid of reward cells filled
/// from reward strings or lists, and the claim that grants every cell and closes the window.
///
/// Opening and filling, in the same frame (the window opens above the current window without hiding it):
///
///     auto* window = UIController::Instance()->OpenWindow<UIGainRewardWindow>(
///         UIPrefabPath::UI_GainRewardWindow.str(), std::any(), false, false, false);
///     if (window != nullptr) window->InitRewardContent(row.rewardNum);   // or InitRewardContents / InitRewards
///
/// The window grants the rewards itself when the player claims (the claim button, or Escape or Return while it is
/// the current window): currencies and props are credited in that frame and fly to their counters afterwards, a
/// weapon opens the new-weapon popup. A window that leaves the screen without a claim (closed with its page's
/// windows, destroyed with its page, refilled, or open when the game quits) grants its rewards once, quietly, as a
/// plain claim: the openers have usually recorded the claim already. One flag guards both paths, so nothing is
/// granted twice.
class UIGainRewardWindowBase : public UIWindow
{
public:
    /// Cells a window shows whole before its grid scrolls.
    static constexpr int kDefaultMaxRows = 3;

    /// The panel that scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    /// Parent of the cells.
    engine::Ref<engine::Transform> _rewardsGo;
    /// The cell template (kept inactive outside the grid).
    engine::Ref<UIGainRewardWindowItem> _item;
    /// The grid on `_rewardsGo`.
    engine::Ref<engine::GridLayoutGroup> _layoutGroup;
    /// The scrolling area around the grid, sized to the rows shown (may be empty).
    engine::Ref<engine::RectTransform> _viewport;
    /// Rows shown before the grid scrolls.
    int _maxRows = kDefaultMaxRows;
    /// The single claim button.
    engine::Ref<MyButton> _claimBtn;

    /// Adds the panel's scale-in and binds the claim button.
    void Awake() override;
    /// Clears the closing flag, plays the reward sound and shows the claim button.
    void InitWindow(const std::any& arg) override;
    /// The back key claims.
    void Update() override;
    /// Rewards not yet granted are granted quietly.
    void OnDestroy() override;
    /// Rewards not yet granted are granted, and the record is saved.
    void OnApplicationQuit() override;

    /// Fills the window from one reward string.
    void InitRewardContent(const std::string& content);
    /// Fills the window from several reward strings, in order, merged first when `needMerge`.
    void InitRewardContents(const std::vector<std::string>& contents, bool needMerge);
    /// Fills the window: one cell per reward, popping in one after another; the grid is centred for fewer than 6
    /// rewards and starts at the left for more. Rewards of an earlier fill not yet granted are granted first.
    void InitRewards(const std::vector<RewardConfigData>& rewards);
    /// One entry per type and value, in the order of each type's and then each value's first entry, with the
    /// amounts summed (as big numbers, so large sums never wrap) and written as a whole number. An entry whose
    /// amount cannot be read is logged and left out.
    static std::vector<RewardConfigData> MergeReward(const std::vector<RewardConfigData>& rewards);

    /// Grants every cell once and closes the window.
    void OnClaimBtnClick();
    /// Only while a rewarded advert is ready: shows one and, when it succeeds, grants every cell twice (a weapon
    /// once) and closes the window.
    void OnClaimBtnAdsClick();

    /// The cells, in order.
    const std::vector<engine::Ref<UIGainRewardWindowItem>>& Items() const { return _items; }
    /// The rewards of the last fill.
    const std::vector<RewardConfigData>& Rewards() const { return _rewards; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }
    /// The rewards of the last fill have been granted.
    bool IsGranted() const { return _granted; }
    /// The rewards of the last fill are in the record already (goods paid for and saved with the purchase): the
    /// claim plays their effects only and grants nothing, whatever its multiple, and leaving the screen unclaimed
    /// grants nothing either. Call it after the fill, and offer such a window no doubled claim.
    void SetCredited();

    ENGINE_FIELDS_DERIVED(UIGainRewardWindowBase, UIWindow, _bgImgRect, _rewardsGo, _item, _layoutGroup, _viewport,
                          _maxRows, _claimBtn)

protected:
    /// Fills one new cell.
    virtual void FillCell(UIGainRewardWindowItem& cell, const RewardConfigData& reward, int index) = 0;
    /// Runs after the cells are made.
    virtual void AfterFill() {}
    /// Runs first in a single claim.
    virtual void BeforeClaim() {}
    /// Runs when the window leaves the screen, claimed or not.
    virtual void OnLeave() {}
    /// Closes this window by its own type.
    virtual void CloseSelf() = 0;

    /// Grants every cell `times` over with its effects, marks the window closing and closes it; a window already
    /// granted only closes (a credited one after playing the cells' effects).
    void Claim(float times);

    std::vector<engine::Ref<UIGainRewardWindowItem>> _items;
    bool _isCloseWin = false;

private:
    void OnClosing();
    void GrantQuietly();
    void FitRows(size_t count);

    std::vector<RewardConfigData> _rewards;
    bool _granted = true;
    bool _credited = false;
    float _panelExtraHeight = -1.0f;
};

} // namespace Tarnwood

#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/MilitaryConfig.h"
#include "screens/progression/tasks/UIRankRewardItem.h"
#include "screens/progression/tasks/UIRankWindowRankItem.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <memory>
#include <vector>

namespace Tarnwood {

/// The main page's Rank tab (template "Prefabs/UI/UIRankPanel/UIRankPanel"): the leaderboard with the player's own
/// row pinned below it, and the military header: the current and the next rank with their health, the reward steps
/// inside the current rank and, while a rank above the first is reached but not celebrated, the promote button. The
/// page calls Init whenever the tab is shown.
class UIRankPanel : public engine::Behaviour
{
public:
    engine::Ref<engine::Slider> _militraySlider;
    engine::Ref<MyTMP> _militraySlider_progressText;
    engine::Ref<engine::Image> _curMilitaryIcon;
    engine::Ref<MyTMP> _curMilitrayText;
    engine::Ref<engine::Image> _nextMilitaryIcon;
    engine::Ref<MyTMP> _nextMilitrayText;
    engine::Ref<MyTMP> _nextMilitrayExpText;
    std::vector<engine::Ref<UIRankRewardItem>> _rewardItems;
    engine::Ref<engine::Image> _promoteBtnGo;
    engine::Ref<MyButton> _promoteBtn;
    engine::Ref<engine::Image> _militaryIcon_pro_anim;
    engine::Ref<engine::Image> _militaryIcon_pro;
    engine::Ref<ScrollRectEx> _rankScroll;
    engine::Ref<UIRankWindowRankItem> _selfItem;

    /// Keeps the list's cell count, binds promote and subscribes the military claims' event.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;

    /// The leaderboard, then the military header.
    void Init();
    /// Rebuilds the leaderboard and the pinned own row.
    void UpdateRankList(const BaseEventArgs& args);
    /// The military header, or the promote button while a promotion waits.
    void InitMilitary();
    /// Opens the promotion popup for the waiting rank and records the promotion.
    void OnPromoteBtnClick();

    /// Whether a promotion waits.
    bool IsHaveMaxBox() const { return _isHaveMaxBox; }
    /// The rank waiting to be celebrated (null when none).
    const std::shared_ptr<const MilitaryConfig>& BoxMilitaryConfig() const { return _boxMilitaryConfig; }

    ENGINE_FIELDS_DERIVED(UIRankPanel, engine::Behaviour, _militraySlider, _militraySlider_progressText,
                          _curMilitaryIcon, _curMilitrayText, _nextMilitaryIcon, _nextMilitrayText,
                          _nextMilitrayExpText, _rewardItems, _promoteBtnGo, _promoteBtn, _militaryIcon_pro_anim,
                          _militaryIcon_pro, _rankScroll, _selfItem)

private:
    void OnMilitaryClaim(const BaseEventArgs& args);

    int _viewCount = 0;
    bool _isHaveMaxBox = false;
    std::shared_ptr<const MilitaryConfig> _boxMilitaryConfig;
};

} // namespace Tarnwood

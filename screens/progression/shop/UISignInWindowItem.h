#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/config/rows/SignInConfig.h"
#include "screens/lobby/battle/RewardCells.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
namespace fx2d {
class TrackEntry;
}
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// One day of the sign-in calendar, from the ordinary or the grand day template: its day, its reward (an ordinary
/// day's icon and amount with the piece or weapon mark; a grand day's chest picture for its number of chest draws),
/// its state (claimed under a mask with a tick, claimable with a looping glow, or still to come) and the selection
/// frame. Tapping the day selects it. A claim plays the day's "done" animation and then shows the reward (the
/// reward window or the new-weapon popup, which grant it); a window that closes before the animation ends shows it
/// at once (FlushReward), and one destroyed first grants it quietly, so a claimed day's reward is never lost.
class UISignInWindowItem : public engine::Behaviour
{
public:
    /// "Day {0}".
    static constexpr int32_t kDayText = 152;
    /// Tip for a day that is claimed or still to come.
    static constexpr int32_t kCannotClaimTip = 181;
    /// The shop chest whose table the grand days draw from.
    static constexpr int32_t kGrandChestId = 1;

    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::GameObject> _pieceIcon;
    /// The mark of a whole weapon.
    engine::Ref<engine::GameObject> _starGo;
    /// A grand day's picture of its chest draws.
    engine::Ref<engine::Image> _numIcon;
    engine::Ref<MyTMP> _dayText;
    engine::Ref<engine::Image> _mask;
    engine::Ref<engine::GameObject> _finishIcon;
    /// The selection frame.
    engine::Ref<engine::GameObject> _select;
    /// The tap on the day.
    engine::Ref<MyButton> _getBtn;
    /// The day's animation, and a grand day's optional glow.
    engine::Ref<engine::SkeletonGraphic> _anim;
    engine::Ref<engine::GameObject> _lightAnimGo;
    std::string _animName_idle_B = "idle_B";
    std::string _animName_idle_S = "idle_S";
    std::string _animName_done_B = "done_B";
    std::string _animName_done_S = "done_S";
    std::string _animName_claim_B = "claim_B";
    std::string _animName_claim_S = "claim_S";

    /// Binds the tap on the day.
    void Awake() override;
    /// Grants a reward whose animation has not ended (no window can open then).
    void OnDestroy() override;
    /// Grants a reward whose animation has not ended, and saves the record.
    void OnApplicationQuit() override;

    /// Stores the row, then shows it and its state.
    void InitData(std::shared_ptr<const SignInConfig> config);
    /// The row's day (0 without a row).
    int32_t Day() const;
    /// The row shown.
    const std::shared_ptr<const SignInConfig>& Config() const { return _config; }
    void ShowSelect();
    void HideSelect();
    /// Claims the day: tip 181 when it is claimed or still to come; otherwise records it and plays "done", after
    /// which the reward shows.
    void GetReward();
    /// A claimed reward whose animation has not ended yet shows now.
    void FlushReward();
    /// Whether a claimed reward waits for its animation.
    bool IsRewardPending() const { return _rewardPending; }
    /// Raises Event_SignIn_SelectDay with the day.
    void OnGetBtnClick();

    ENGINE_FIELDS_DERIVED(UISignInWindowItem, engine::Behaviour, _numText, _icon, _pieceIcon, _starGo, _numIcon,
                          _dayText, _mask, _finishIcon, _select, _getBtn, _anim, _lightAnimGo, _animName_idle_B,
                          _animName_idle_S, _animName_done_B, _animName_done_S, _animName_claim_B, _animName_claim_S)

private:
    void SetInfo();
    void UpdateStatus();
    void OnDoneAnimComplete(engine::fx2d::TrackEntry& entry);
    void ShowReward(RewardCells::Show show);
    void GrantPendingQuietly();
    bool IsGrand() const { return _config != nullptr && _config->isGrand; }
    const std::string& AnimName(const std::string& grand, const std::string& ordinary) const
    {
        return IsGrand() ? grand : ordinary;
    }

    std::shared_ptr<const SignInConfig> _config;
    bool _rewardPending = false;
};

} // namespace Tarnwood

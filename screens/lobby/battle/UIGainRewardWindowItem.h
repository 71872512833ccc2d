#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine
class MyTMP;

namespace Tarnwood {

/// One reward of a reward window: its background by type, its icon, its amount, the weapon-piece badge or the
/// whole-weapon mark, and a flash when it pops in. Filled by InitData; grants itself with ReviveShopGoods.
/// Also used alone as a display cell (index -1: no pop-in), for example by the bounty task cells.
class UIGainRewardWindowItem : public engine::Behaviour
{
public:
    /// Seconds before the first cell pops in.
    static constexpr float kPopInDelay = 0.1f;
    /// Seconds between two cells popping in.
    static constexpr float kPopInStep = 0.2f;

    /// The background, by reward type.
    engine::Ref<engine::Image> _rewardBg;
    /// The 2D skeletal flash played when the cell pops in (its animation "start").
    engine::Ref<engine::GameObject> _anim;
    /// The reward's icon.
    engine::Ref<engine::Image> _icon;
    /// The amount ("x" and the amount).
    engine::Ref<MyTMP> _numText;
    /// The weapon-piece badge (pieces only).
    engine::Ref<engine::GameObject> _pieceIcon;
    /// The whole-weapon mark (weapons only).
    engine::Ref<engine::GameObject> _starGo;
    /// Whether InitData sets the background by type.
    bool _isSetRewardBg = true;
    /// Whether the icon takes its native size.
    bool _isSetIconNat = true;

    /// Cancels a pending pop-in without calling back.
    void OnDestroy() override;

    /// Shows `data`. With `index` 0 or more the cell starts at scale 0 and pops in after 0.1 + 0.2 x index seconds
    /// of game time, playing its flash; with -1 it is visible at once, without the flash.
    void InitData(const RewardConfigData& data, int index);
    /// Grants the cell's reward `times` over (a whole weapon once), with its coin flight or new-weapon popup.
    void ReviveShopGoods(float times);

    /// The reward shown.
    const RewardConfigData& Data() const { return _data; }
    /// Whether a pop-in is still pending.
    bool IsPopInPending() const { return static_cast<bool>(_timerEvent); }

    ENGINE_FIELDS_DERIVED(UIGainRewardWindowItem, engine::Behaviour, _rewardBg, _anim, _icon, _numText, _pieceIcon,
                          _starGo, _isSetRewardBg, _isSetIconNat)

protected:
    /// InitData with `onFlashDone` called when the pop-in flash has played (never for index -1).
    void ShowReward(const RewardConfigData& data, int index, engine::Action<> onFlashDone);

    RewardConfigData _data;
    ArcadeFramework::TimerEventHandle _timerEvent;
};

} // namespace Tarnwood

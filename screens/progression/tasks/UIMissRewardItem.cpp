/*
 * Shows the reward of one battle-pass level on one track and lets the player claim it. InitData
 * chooses the reward string by _type and draws it, then InitIsCanGain works out the marks from the
 * player's points and claim lists. A tap repeats that check, records the claim and opens the
 * reward window.
 */
#include "screens/progression/tasks/UIMissRewardItem.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIMissRewardItem, engine::Behaviour>("Tarnwood.UIMissRewardItem");

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void UIMissRewardItem::Awake()
{
    TaskScreens::Bind(_selfBtn, this, &UIMissRewardItem::OnSelfBtnClick);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Player_BattlePoint,
                                            EventHandler(this, &UIMissRewardItem::OnBattlePoint));
    PlayDescAnim();
}

void UIMissRewardItem::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Player_BattlePoint,
                                               EventHandler(this, &UIMissRewardItem::OnBattlePoint));
    StopDescAnim();
}

void UIMissRewardItem::PlayDescAnim()
{
    TaskScreens::StartPulse(_canGainDescGo.Get(), _seq);
}

void UIMissRewardItem::StopDescAnim()
{
    // The pulse does not end by itself, so it is stopped before the label it animates goes away
    // with the cell.
    _seq.Kill();
}

void UIMissRewardItem::OnBattlePoint(const BaseEventArgs&)
{
    // The event can arrive before InitData has given the cell a level, when there are no marks to
    // redraw.
    if (_config) {
        InitIsCanGain();
    }
}

void UIMissRewardItem::InitData(const std::shared_ptr<const BattleConfig>& config)
{
    _config = config;
    // Without a level, or with a type outside the two tracks, the reward stays empty, which
    // InitIsCanGain and the tap both treat as nothing to claim.
    _reward = !config                                 ? std::string()
              : _type == UIMissRewardItemType::Normol ? config->rewardNum
              : _type == UIMissRewardItemType::High   ? config->rewardNumHigh
                                                      : std::string();
    const RewardConfigData data = KeyValueResolver::GetRewardConfigData(_reward);
    TaskScreens::SetSprite(_rewardImg.Get(), RewardCells::IconPath(data));
    const bool weapon = data.Type == RewardTypeEnum::Weapon;
    if (MyTMP* num = _numText.Get()) {
        const auto amount = RewardCells::ReadAmount(data.Amount);
        // An amount that cannot be read is written as x0.
        num->SetText(engine::Format("x{0}", Long2Tools::ToString(amount.value_or(Foundation::Long2::zero), 0)));
    }
    TaskScreens::SetShown(_numText, !weapon && data.Type != RewardTypeEnum{});
    TaskScreens::SetShown(_pieceIcon.Get(), data.Type == RewardTypeEnum::WeaponPiece);
    TaskScreens::SetShown(_starGo.Get(), weapon);
    InitIsCanGain();
}

void UIMissRewardItem::InitIsCanGain()
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Reaching the threshold exactly is enough: 300 points open a level whose expNum is 300.
    const bool reached = _config && player.BattlePoint() >= Foundation::Long2(_config->expNum);
    bool claimed = false;
    if (_config) {
        // Claims are kept by level in a separate list for each track, so claiming level 4 on one
        // leaves level 4 on the other open.
        claimed = _type == UIMissRewardItemType::High ? Contains(player.HadGainHighBattleLvs(), _config->lv)
                                                      : Contains(player.HadGainBattleLvs(), _config->lv);
    }
    TaskScreens::SetShown(_notPassGo.Get(), _type == UIMissRewardItemType::High && !reached);
    _isCanGain = reached && !claimed && !_reward.empty();
    TaskScreens::SetShown(_canGainGo.Get(), _isCanGain);
    TaskScreens::SetShown(_finishGo.Get(), claimed);
}

void UIMissRewardItem::OnSelfBtnClick()
{
    if (_reward.empty() || !_config) {
        return;
    }
    // The stored flag may be out of date, since the cell listens for points but not for claims, so
    // it is worked out again before anything is granted.
    InitIsCanGain();
    if (!_isCanGain) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (_type == UIMissRewardItemType::High) {
        // Recorded before the reward window opens, so a further tap finds the level claimed.
        player.GainHighBattleByLv(_config->lv);
    } else {
        player.GainBattleByLv(_config->lv);
    }
    ShopHelper::ShowRewards({_reward});
    // No event tells this cell of the claim, so it redraws its own marks.
    InitIsCanGain();
}

} // namespace Tarnwood

/*
 * Shows one military-level reward and lets the player claim it with a tap. InitData takes the
 * config row, draws the icon, amount and name, then derives the claimable, finished and locked
 * marks from the player's military points and claimed ids. A tap works out the claimable state
 * again, records the claim, shows the reward and redraws the marks. A null row is accepted and
 * gives a locked cell that cannot be claimed.
 */
#include "screens/progression/tasks/UIMilitaryRewardItem.h"

#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "game/config/RewardConfigMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIMilitaryRewardItem, engine::Behaviour>("Tarnwood.UIMilitaryRewardItem");

/// Text ids of the reward names without a reward row.
constexpr int kCoinsTextId = 119;
constexpr int kItemTextId = 122;
constexpr int kRewardTextId = 1;

// The name from a reward row wins. Without a row, weapons and weapon pieces take the weapon's
// name, money and props use fixed texts, and the rest use the general reward text.
int NameIdOf(const RewardConfigData& data)
{
    if (const auto row = RewardConfigMgr::Instance().GetConfig(data.Type, data.Value)) {
        return row->nameId;
    }
    switch (data.Type) {
    case RewardTypeEnum::Weapon:
    case RewardTypeEnum::WeaponPiece: {
        // Value holds the weapon id as text. Text that is not a number becomes 0, and an id with
        // no weapon config falls back to the general reward text.
        const auto weapon = WeaponConfigMgr::Instance().GetWeaponConfig(std::atoi(data.Value.c_str()));
        return weapon ? weapon->nameId : kRewardTextId;
    }
    case RewardTypeEnum::Money:
        return kCoinsTextId;
    case RewardTypeEnum::Prop:
        return kItemTextId;
    default:
        return kRewardTextId;
    }
}

} // namespace

void UIMilitaryRewardItem::Awake()
{
    TaskScreens::Bind(_selfBtn, this, &UIMilitaryRewardItem::OnSelfBtnClick);
    PlayDescAnim();
}

void UIMilitaryRewardItem::OnDestroy()
{
    // Ends the pulse started in Awake, so that it does not go on animating an object that is being
    // destroyed.
    StopDescAnim();
}

void UIMilitaryRewardItem::PlayDescAnim()
{
    TaskScreens::StartPulse(_canGainDescGo.Get(), _seq);
}

void UIMilitaryRewardItem::StopDescAnim()
{
    _seq.Kill();
}

void UIMilitaryRewardItem::InitData(const std::shared_ptr<const MilitaryConfig>& row)
{
    _config = row;
    // An empty reward text, from a null row or from the table, later keeps _isCanGain false and
    // makes a tap do nothing.
    _reward = row ? row->rewardNum : std::string();
    const RewardConfigData data = KeyValueResolver::GetRewardConfigData(_reward);
    TaskScreens::SetSprite(_rewardImg.Get(), RewardCells::IconPath(data));
    const bool weapon = data.Type == RewardTypeEnum::Weapon;
    const bool anyWeapon = weapon || data.Type == RewardTypeEnum::WeaponPiece;
    if (MyTMP* num = _numText.Get()) {
        // An amount that cannot be read is shown as zero.
        const auto amount = RewardCells::ReadAmount(data.Amount);
        num->SetText(engine::Format("x{0}", Long2Tools::ToString(amount.value_or(Foundation::Long2::zero), 0)));
    }
    // A whole weapon shows its star and power in place of the number. A weapon piece keeps the
    // number and adds the piece icon.
    TaskScreens::SetShown(_numText, !weapon);
    TaskScreens::SetShown(_pieceIcon.Get(), data.Type == RewardTypeEnum::WeaponPiece);
    TaskScreens::SetShown(_starGo.Get(), weapon);
    TaskScreens::SetShown(_powerGo.Get(), weapon);
    if (anyWeapon) {
        const auto weaponData = WeaponCtrl::Instance().GetWeaponData(std::atoi(data.Value.c_str()));
        // When no data is found for the weapon id, the power is written as 0.
        TaskScreens::SetText(_powerText, std::to_string(weaponData ? weaponData->GetPower() : 0));
    }
    TaskScreens::SetText(_nameText, TaskScreens::Text(NameIdOf(data)));
    InitIsCanGain();
    InitIsLock();
}

void UIMilitaryRewardItem::InitIsCanGain()
{
    PlayerMgr& player = PlayerMgr::Instance();
    // The bound is inclusive: with expNum 500, a player with 500 points has reached the level and
    // one with 499 has not.
    const bool reached = _config && player.MilitaryPoint() >= Foundation::Long2(_config->expNum);
    const std::vector<int>& taken = player.HadGainMilitaryIds();
    const bool recorded = _config && std::find(taken.begin(), taken.end(), _config->id) != taken.end();
    // A reward is claimable when its level is reached, its id is not among those claimed and it
    // has a reward text. The finished mark below depends only on the claimed ids.
    _isCanGain = reached && !recorded && !_reward.empty();
    TaskScreens::SetShown(_canGainGo.Get(), _isCanGain);
    TaskScreens::SetShown(_finishGo.Get(), recorded);
    if (engine::Image* bg = _rewardBg.Get()) {
        const std::shared_ptr<engine::Sprite>& sprite = _isCanGain ? _rewardBgSp_1 : _rewardBgSp_2;
        if (sprite) {
            bg->SetSprite(sprite);
        }
    }
}

void UIMilitaryRewardItem::InitIsLock()
{
    // The exact opposite of the reached test in InitIsCanGain, so a locked reward is not claimable
    // at the same points.
    const bool below = !_config || PlayerMgr::Instance().MilitaryPoint() < Foundation::Long2(_config->expNum);
    TaskScreens::SetShown(_lockGo.Get(), below);
}

void UIMilitaryRewardItem::OnSelfBtnClick()
{
    if (_reward.empty() || !_config) {
        return;
    }
    // The points or claims may have changed since the cell was drawn, so the state is worked out
    // again. This also makes a second tap on a claimed reward do nothing.
    InitIsCanGain();
    if (!_isCanGain) {
        return;
    }
    PlayerMgr::Instance().GainMilitaryById(_config->id);
    ShopHelper::ShowRewards({_reward});
    // Read again after the claim, so the cell changes from claimable to finished. The lock depends
    // on the points and the row alone, so it is not redrawn here.
    InitIsCanGain();
}

} // namespace Tarnwood

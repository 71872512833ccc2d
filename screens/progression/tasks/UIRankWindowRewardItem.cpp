/*
 * Shows one leaderboard reward and claims it. SetIndex picks the entry from the player's reward
 * list and keeps a copy in _data, which stays empty when there is nothing to show. The two flags
 * of that copy choose the mark or button on display, and OnGainBtnClick tests them again before it
 * opens the reward window and records the claim.
 */
#include "screens/progression/tasks/UIRankWindowRewardItem.h"

#include "engine/resources/Registration.h"
#include "game/config/rows/RankingRewardConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "platform/assets/TexturePath.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIRankWindowRewardItem, ScrollRectItem>("Tarnwood.UIRankWindowRewardItem");

} // namespace

void UIRankWindowRewardItem::Awake()
{
    TaskScreens::Bind(_gainBtn, this, &UIRankWindowRewardItem::OnGainBtnClick);
}

void UIRankWindowRewardItem::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UIRankWindowRewardItem::InitData()
{
    const auto& entries = PlayerMgr::Instance().RankingRewardDatas();
    // Cleared first, so a reused cell whose index has no entry does not keep the former one
    // claimable.
    _data.reset();
    // An entry without a config row counts as absent, since the code below and the claim
    // dereference it.
    if (_index >= 0 && static_cast<size_t>(_index) < entries.size() && entries[static_cast<size_t>(_index)].config) {
        _data = entries[static_cast<size_t>(_index)];
    }
    TaskScreens::SetShown(GetGameObject(), _data.has_value());
    if (!_data) {
        return;
    }
    const RankingRewardConfig& row = *_data->config;
    TaskScreens::SetSprite(_bg.Get(), TexturePath::rank.str() + row.bg);
    // The table's thresholds are 0-based places of the leaderboard (0: the first); the player reads places from 1.
    TaskScreens::SetText(_numText, std::to_string(row.ranking + 1));
    const RewardConfigData reward = KeyValueResolver::GetRewardConfigData(row.reward);
    if (UITaskRewardItem* cell = _rewardItem.Get()) {
        // A reward of the default type hides the small reward cell, while the rest of the entry
        // stays visible.
        TaskScreens::SetShown(cell->GetGameObject(), reward.Type != RewardTypeEnum{});
        cell->InitData(reward);
    }
    // Exactly one of the three is chosen: not finished shows the first, finished and claimed the
    // second, finished and unclaimed the button.
    TaskScreens::SetShown(_notFinishGo.Get(), !_data->isFinish);
    TaskScreens::SetShown(_finishGo.Get(), _data->isFinish && _data->isGainReward);
    TaskScreens::SetShown(_gainBtn, _data->isFinish && !_data->isGainReward);
}

void UIRankWindowRewardItem::OnGainBtnClick()
{
    if (!_data || !_data->isFinish || _data->isGainReward) {
        return;
    }
    // The claim may cause the list to be rebuilt, which resets _data, so both calls work from a
    // copy.
    const RankRewardData entry = *_data;
    ShopHelper::ShowRewards({entry.config->reward});
    PlayerMgr::Instance().OnGainRankReward(entry.config->ranking);
}

} // namespace Tarnwood

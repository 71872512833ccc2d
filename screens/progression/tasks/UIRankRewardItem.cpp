/*
 * Shows one reward step of a rank and lets the player claim it. InitData stores the step's row,
 * turns its reward text into display data and fills the fixed widgets, then InitIsCanGain works
 * out the state from the player's points and claimed ids. That state is worked out again after a
 * claim event and on a tap, so the cell does not rely on what it last drew. A tap goes through to
 * the reward window first and the claim record second.
 */
#include "screens/progression/tasks/UIRankRewardItem.h"

#include "core/base/MethodExtension.h"
#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIRankRewardItem, engine::Behaviour>("Tarnwood.UIRankRewardItem");

// Gives null for a child that is not there, so the widget reference stays empty and the
// TaskScreens calls get null for it.
engine::GameObject* ChildObject(engine::Transform* self, const char* name)
{
    engine::Transform* child = self->Find(name);
    return child != nullptr ? child->GetGameObject() : nullptr;
}

} // namespace

void UIRankRewardItem::Awake()
{
    // The lookup comes first because _selfBtn, which the next line binds, is filled by it.
    FindWidgets();
    TaskScreens::Bind(_selfBtn, this, &UIRankRewardItem::OnSelfBtnClick);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Military_GainReward,
                                            EventHandler(this, &UIRankRewardItem::OnMilitaryClaim));
}

void UIRankRewardItem::OnDestroy()
{
    // The handler is built again from the same object and method as in Awake; the pair has to
    // match for the subscription to be found.
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Military_GainReward,
                                               EventHandler(this, &UIRankRewardItem::OnMilitaryClaim));
}

void UIRankRewardItem::FindWidgets()
{
    engine::GameObject* go = GetGameObject();
    engine::Transform* self = GetTransform();
    _selfBtn = go->GetComponent<MyButton>();
    _rewardBg = go->GetComponent<engine::Image>();
    _rewardIcon = MethodExtension::GetComponentByPath<engine::Image>(go, "icon");
    _rewardNumText = MethodExtension::GetComponentByPath<MyTMP>(go, "text");
    _pieceIcon = ChildObject(self, "pieceIcon");
    _finishGo = ChildObject(self, "finishBg");
    _expText = MethodExtension::GetComponentByPath<MyTMP>(go, "expText");
    _fxAnim = ChildObject(self, "fx");
}

// The event does not say which step was claimed, so a filled cell redraws whatever the claim was.
// A cell not filled yet has nothing to redraw.
void UIRankRewardItem::OnMilitaryClaim(const BaseEventArgs&)
{
    if (_config) {
        InitIsCanGain();
    }
}

void UIRankRewardItem::InitData(const std::shared_ptr<const MilitaryConfig>& row)
{
    _config = row;
    _data = KeyValueResolver::GetRewardConfigData(row ? row->rewardNum : std::string());
    // A fill may come before Awake has run, for example on a cell that is still inactive, so the
    // widgets are looked up here when one of these is missing.
    if (!_rewardIcon || !_rewardNumText || !_pieceIcon || !_expText) {
        FindWidgets();
    }
    TaskScreens::SetText(_rewardNumText, RewardCells::AmountText(_data));
    TaskScreens::SetSprite(_rewardIcon.Get(), RewardCells::IconPath(_data));
    TaskScreens::SetShown(_pieceIcon.Get(), _data.Type == RewardTypeEnum::WeaponPiece);
    InitIsCanGain();
}

void UIRankRewardItem::InitIsCanGain()
{
    if (!_config) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const std::vector<int>& taken = player.HadGainMilitaryIds();
    // Claims are matched by row id, not by threshold, so two steps with equal expNum keep separate
    // claims.
    const bool claimed = std::find(taken.begin(), taken.end(), _config->id) != taken.end();
    // Reaching the threshold exactly is enough: with expNum 300, 300 points count as reached and
    // 299 do not.
    const bool reached = player.MilitaryPoint() >= Foundation::Long2(_config->expNum);
    _isCanGain = reached && !claimed;
    // The colour follows reached alone, so a claimed step keeps its green threshold.
    TaskScreens::SetText(_expText,
                         TaskScreens::Coloured(reached ? "#89DB1E" : "#FFFFFF", std::to_string(_config->expNum)));
    TaskScreens::SetShown(_fxAnim.Get(), _isCanGain);
    engine::Image* bg = _rewardBg.Get();
    // A missing background or an unassigned sprite leaves the image as it is instead of blanking
    // it.
    auto setBg = [bg](const std::shared_ptr<engine::Sprite>& sprite) {
        if (bg != nullptr && sprite) {
            bg->SetSprite(sprite);
        }
    };
    // Claimable excludes claimed, so the order of the tests is free of overlap: reached and
    // unclaimed takes _canGainSp, claimed takes _hadGainSp, and a step still short of its points
    // takes _noGainSp.
    setBg(_isCanGain ? _canGainSp : claimed ? _hadGainSp : _noGainSp);
    TaskScreens::SetShown(_finishGo.Get(), claimed);
}

void UIRankRewardItem::OnSelfBtnClick()
{
    if (!_config) {
        return;
    }
    // Points or claims may have changed since the last draw, so the state is worked out afresh
    // before anything is granted.
    InitIsCanGain();
    if (!_isCanGain) {
        return;
    }
    // The local copy keeps the row alive and unchanged through the calls below, even if one of
    // them leads to this cell being filled with another row.
    const std::shared_ptr<const MilitaryConfig> row = _config;
    // A reward of the default type opens no window, yet the step is still recorded as claimed.
    if (_data.Type != RewardTypeEnum{}) {
        ShopHelper::ShowRewards({row->rewardNum});
    }
    PlayerMgr::Instance().GainMilitaryById(row->id);
}

} // namespace Tarnwood

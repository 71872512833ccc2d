/*
 * Fills a grid with reward cells and makes sure that each fill is granted once, however the window
 * goes away. InitRewards is the point every fill passes through: it settles the previous fill,
 * builds the cells, stores the list and clears `_granted`. From then on either Claim, with
 * effects, or GrantQuietly, without them, sets that flag and pays out; whichever comes second
 * finds it set. Claim ends in CloseSelf, and the closing, destroying and quitting handlers fall
 * back on GrantQuietly. Derived windows supply the cell filling and the closing, and can hook in
 * around them.
 */
#include "screens/lobby/battle/UIGainRewardWindowBase.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/Analytics.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGainRewardWindowBase, UIWindow>("Tarnwood.UIGainRewardWindowBase");

/// Rewards from which the grid starts at the left rather than centred.
constexpr size_t kLeftAlignedFrom = 6;

/// The whole-number text of an amount: exact below 2^53, beyond that its mantissa's digits followed by zeros.
std::string WholeNumber(const Long2& amount)
{
    // The amount is x times ten to the power y, so x = 1.5 and y = 3 give "1500".
    const Long2 value = Long2::Convert(amount);
    const double exact = static_cast<double>(value.x) * std::pow(10.0, static_cast<double>(value.y));
    if (std::fabs(exact) < 9.0e15) {
        return std::to_string(std::llround(exact));
    }
    // Too large for a double to hold each whole number: x = 12 and y = 16 give "12" followed by
    // sixteen zeros. The max keeps a negative exponent from turning into a huge unsigned count.
    std::string text = std::to_string(std::llround(static_cast<double>(value.x)));
    text.append(static_cast<size_t>(std::max<int64_t>(value.y, 0)), '0');
    return text;
}

} // namespace

void UIGainRewardWindowBase::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* claim = _claimBtn.Get()) {
        claim->onClick.Add(engine::Action<>(this, &UIGainRewardWindowBase::OnClaimBtnClick));
    }
    OnClose.Add(engine::Action<>(this, &UIGainRewardWindowBase::OnClosing));
    // Only the template is hidden here; InitRewards has to activate each copy it makes from it.
    if (engine::GameObject* item = _item.Get() != nullptr ? _item->GetGameObject() : nullptr) {
        item->SetActive(false);
    }
}

// Leaves the rewards and their granted state alone; those change only with a fill, a claim or a
// quiet grant.
void UIGainRewardWindowBase::InitWindow(const std::any&)
{
    _isCloseWin = false;
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::showReward.str(), false, 1.0f);
    if (MyButton* claim = _claimBtn.Get()) {
        claim->GetGameObject()->SetActive(true);
    }
}

void UIGainRewardWindowBase::Update()
{
    // Once a claim has begun, further key presses are ignored until InitWindow clears the flag.
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnClaimBtnClick();
    }
}

void UIGainRewardWindowBase::OnDestroy()
{
    // After a normal close the rewards are already granted and this does nothing. OnLeave has no
    // such guard, so an override must tolerate running on closing and again here.
    GrantQuietly();
    OnLeave();
}

void UIGainRewardWindowBase::OnApplicationQuit()
{
    // The record is saved only when this call had something to grant. The flag it leaves set keeps
    // a later OnDestroy from granting again.
    if (!_granted) {
        GrantQuietly();
        PlayerMgr::Instance().RecordPlayer();
    }
}

void UIGainRewardWindowBase::InitRewardContent(const std::string& content)
{
    std::vector<RewardConfigData> rewards;
    KeyValueResolver::GetRewardConfigDataArray(content, rewards);
    InitRewards(rewards);
}

void UIGainRewardWindowBase::InitRewardContents(const std::vector<std::string>& contents, bool needMerge)
{
    std::vector<RewardConfigData> rewards;
    std::vector<RewardConfigData> one;
    for (const std::string& content : contents) {
        KeyValueResolver::GetRewardConfigDataArray(content, one);
        rewards.insert(rewards.end(), one.begin(), one.end());
    }
    InitRewards(needMerge ? MergeReward(rewards) : rewards);
}

void UIGainRewardWindowBase::InitRewards(const std::vector<RewardConfigData>& rewards)
{
    // Must come before `_rewards` is replaced below, because it pays out the old list; otherwise
    // an unclaimed earlier fill would be lost.
    GrantQuietly();
    _items.clear();
    if (engine::Transform* parent = _rewardsGo.Get()) {
        for (int i = parent->ChildCount() - 1; i >= 0; --i) {
            engine::GameObject* child = parent->GetChild(i)->GetGameObject();
            // Out of the layout at once; the object goes at the end of the frame.
            child->SetActive(false);
            engine::Object::Destroy(child);
        }
    }
    if (engine::GridLayoutGroup* grid = _layoutGroup.Get()) {
        grid->SetChildAlignment(rewards.size() < kLeftAlignedFrom ? engine::TextAnchor::UpperCenter
                                                                  : engine::TextAnchor::UpperLeft);
    }
    UIGainRewardWindowItem* prototype = _item.Get();
    engine::Transform* parent = _rewardsGo.Get();
    // Without a template or grid the list is still stored below, so a claim or a close can grant
    // it with no cells.
    if (prototype == nullptr || parent == nullptr) {
        if (!rewards.empty()) {
            engine::Log::Error("The reward window has no cell template or grid; its rewards are granted without "
                               "cells when it closes.");
        }
    } else {
        for (size_t i = 0; i < rewards.size(); ++i) {
            engine::GameObject* copy = engine::Instantiate(prototype->GetGameObject(), parent);
            copy->SetActive(true);
            UIGainRewardWindowItem* cell = copy->GetComponent<UIGainRewardWindowItem>();
            if (cell == nullptr) {
                continue;
            }
            FillCell(*cell, rewards[i], static_cast<int>(i));
            _items.emplace_back(cell);
        }
    }
    // Storing the list and clearing `_granted` arms the payout for this fill. Clearing `_credited`
    // too means SetCredited has to be called again after each fill. AfterFill runs last, so an
    // override sees the cells, the list and the final size.
    _rewards = rewards;
    _granted = false;
    _credited = false;
    FitRows(rewards.size());
    AfterFill();
}

// Groups by type first, then by value. For example (A, v, 10), (B, w, 5), (A, u, 1), (A, v, 20)
// becomes (A, v, 30), (A, u, 1), (B, w, 5): the late A entry moves ahead of B because its type was
// seen first.
std::vector<RewardConfigData> UIGainRewardWindowBase::MergeReward(const std::vector<RewardConfigData>& rewards)
{
    struct Group
    {
        RewardConfigData first;
        Long2 sum;
    };
    // Types in the order of their first entry; inside a type, values in the order of their first entry.
    std::vector<RewardTypeEnum> types;
    // Runs parallel to `types`: the groups at an index belong to the type at the same index.
    std::vector<std::vector<Group>> groups;
    for (const RewardConfigData& reward : rewards) {
        const std::optional<Long2> amount = RewardCells::ReadAmount(reward.Amount);
        if (!amount) {
            engine::Log::Error("The reward of type " + engine::EnumToString(reward.Type) + " with value '" +
                               reward.Value + "' has the amount '" + reward.Amount +
                               "', which cannot be read; it is left out of the merge.");
            // The merged list is also the one that gets granted, so an entry dropped here is
            // neither shown nor paid.
            continue;
        }
        auto type = std::find(types.begin(), types.end(), reward.Type);
        if (type == types.end()) {
            types.push_back(reward.Type);
            groups.emplace_back();
            // The push_back may have moved the storage, which invalidates the iterator, so it is
            // taken afresh.
            type = types.end() - 1;
        }
        std::vector<Group>& ofType = groups[static_cast<size_t>(type - types.begin())];
        auto group = std::find_if(ofType.begin(), ofType.end(),
                                  [&reward](const Group& g) { return g.first.Value == reward.Value; });
        if (group == ofType.end()) {
            // The first entry is kept whole and supplies every field of the merged one except the
            // amount.
            ofType.push_back(Group{reward, *amount});
        } else {
            group->sum = group->sum + *amount;
        }
    }
    std::vector<RewardConfigData> merged;
    for (const std::vector<Group>& ofType : groups) {
        for (const Group& group : ofType) {
            RewardConfigData entry = group.first;
            entry.Amount = WholeNumber(group.sum);
            merged.push_back(std::move(entry));
        }
    }
    return merged;
}

// A second click grants nothing more, since Claim checks `_granted`, but BeforeClaim and CloseSelf
// do run again.
void UIGainRewardWindowBase::OnClaimBtnClick()
{
    BeforeClaim();
    Claim(1.0f);
}

void UIGainRewardWindowBase::OnClaimBtnAdsClick()
{
    IAAMgr& adverts = IAAMgr::Instance();
    if (_isCloseWin || !adverts.IsRewardLoaded()) {
        return;
    }
    // The window may be destroyed while the advert is on screen, so the callback holds a Ref and
    // looks the window up again instead of capturing `this`.
    const engine::Ref<UIGainRewardWindowBase> self(this);
    adverts.ShowRewardedVideo(
        "UIOfferTaskWindow",
        [self](bool success) {
            UIGainRewardWindowBase* window = self.Get();
            // The closing flag is tested again because the window may have been claimed between
            // the request and this callback. A failed advert leaves the window open and its
            // rewards unclaimed.
            if (!success || window == nullptr || window->_isCloseWin) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "bountydouble");
            window->Claim(2.0f);
        },
        false);
}

void UIGainRewardWindowBase::Claim(float times)
{
    _isCloseWin = true;
    if (!_granted) {
        // Set before the payout and before CloseSelf, so that the quiet grant on closing or
        // destruction finds nothing left to pay.
        _granted = true;
        for (size_t i = 0; i < _rewards.size(); ++i) {
            UIGainRewardWindowItem* cell = i < _items.size() ? _items[i].Get() : nullptr;
            if (cell != nullptr) {
                cell->ReviveShopGoods(times);
            } else {
                // With no live cell to start from, the reward is still granted and its effects
                // start at the window's own position.
                RewardCells::Grant(_rewards[i], times, GetTransform()->Position(), RewardCells::Show::Effects);
            }
        }
    } else if (_credited) {
        // Cleared first so that the effects play once even if the claim is repeated. `times` has
        // no part in this branch.
        _credited = false;
        for (size_t i = 0; i < _rewards.size(); ++i) {
            UIGainRewardWindowItem* cell = i < _items.size() ? _items[i].Get() : nullptr;
            RewardCells::PlayEffects(_rewards[i],
                                     (cell != nullptr ? cell->GetTransform() : GetTransform())->Position());
        }
    }
    CloseSelf();
}

void UIGainRewardWindowBase::SetCredited()
{
    _granted = true;
    _credited = true;
}

void UIGainRewardWindowBase::OnClosing()
{
    GrantQuietly();
    OnLeave();
}

// `_granted` starts out true, so a window that was never filled passes straight through.
void UIGainRewardWindowBase::GrantQuietly()
{
    if (_granted) {
        return;
    }
    _granted = true;
    engine::Log::Info("The reward window left the screen unclaimed; its rewards are granted.");
    for (const RewardConfigData& reward : _rewards) {
        RewardCells::Grant(reward, 1.0f, engine::Vector3::zero, RewardCells::Show::Quietly);
    }
}

void UIGainRewardWindowBase::FitRows(size_t count)
{
    engine::GridLayoutGroup* grid = _layoutGroup.Get();
    engine::RectTransform* viewport = _viewport.Get();
    engine::RectTransform* panel = _bgImgRect.Get();
    if (grid == nullptr || viewport == nullptr) {
        return;
    }
    // The height of the panel beyond the viewport is measured once, before the first resize, and
    // reused by later fills; a negative value means not yet measured.
    if (_panelExtraHeight < 0.0f && panel != nullptr) {
        _panelExtraHeight = panel->SizeDelta().y - viewport->SizeDelta().y;
    }
    const int columns =
        grid->GetConstraint() == engine::GridLayoutGroup::Constraint::FixedColumnCount ? grid->ConstraintCount() : 1;
    // Division rounded up: 7 rewards in 3 columns give (7 + 3 - 1) / 3 = 3 rows. The max avoids
    // dividing by zero.
    const int rows = static_cast<int>((count + static_cast<size_t>(std::max(columns, 1)) - 1) /
                                      static_cast<size_t>(std::max(columns, 1)));
    // An empty fill still gets the height of one row. The inner max keeps the upper bound from
    // falling below 1, which std::clamp does not allow.
    const int shown = std::clamp(rows, 1, std::max(_maxRows, 1));
    const engine::RectOffset& padding = grid->Padding();
    // There is one gap fewer than there are rows: padding 10 + 10, cells 100 high, spacing 8 and 3
    // rows give 20 + 300 + 16 = 336.
    const float height = static_cast<float>(padding.top + padding.bottom) +
                         grid->CellSize().y * static_cast<float>(shown) +
                         grid->Spacing().y * static_cast<float>(shown - 1);
    viewport->SetSizeDelta(engine::Vector2(viewport->SizeDelta().x, height));
    if (panel != nullptr && _panelExtraHeight >= 0.0f) {
        panel->SetSizeDelta(engine::Vector2(panel->SizeDelta().x, _panelExtraHeight + height));
    }
}

} // namespace Tarnwood

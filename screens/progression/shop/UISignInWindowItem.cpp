/*
 * Draws one day of the calendar and pays out its reward. InitData stores the row and paints the
 * cell from it and from the player's claimed days. A claim in GetReward records the day at once
 * but leaves the payout waiting under _rewardPending while the animation plays; the animation's
 * end, an early flush, destruction or quitting then settles it. Whichever comes first clears the
 * flag before paying, so the others find nothing left to do. ShowReward picks the payout: chest
 * draws for a grand day, a weapon or its compensation, or the plain content of the row.
 */
#include "screens/progression/shop/UISignInWindowItem.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/RuleMath.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/TreasureChestHelper.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UISignInWindowItem, engine::Behaviour>("Tarnwood.UISignInWindowItem");

void ShowIf(engine::GameObject* go, bool show)
{
    if (go != nullptr) {
        go->SetActive(show);
    }
}

template <class W> W* OpenOnPage(std::string_view path)
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->OpenWindow<W>(path, std::any(), false, false, false) : nullptr;
}

/// Shows rewards in the reward window, which grants them; quietly, or without a window, they are granted at once.
void GrantRewards(const std::vector<RewardConfigData>& rewards, RewardCells::Show show)
{
    // If the window fails to open, control falls through to the loop below, so a day already
    // recorded as claimed still pays.
    if (show == RewardCells::Show::Effects) {
        if (auto* window = OpenOnPage<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str())) {
            window->InitRewards(rewards);
            return;
        }
        engine::Log::Error("The reward window could not open; the sign-in reward is granted without it.");
    }
    for (const RewardConfigData& reward : rewards) {
        RewardCells::Grant(reward, 1.0f, engine::Vector3::zero, RewardCells::Show::Quietly);
    }
}

void GrantRewards(const std::string& content, RewardCells::Show show)
{
    std::vector<RewardConfigData> rewards;
    KeyValueResolver::GetRewardConfigDataArray(content, rewards);
    GrantRewards(rewards, show);
}

} // namespace

void UISignInWindowItem::Awake()
{
    if (MyButton* get = _getBtn.Get()) {
        get->onClick.Add(engine::Action<>(this, &UISignInWindowItem::OnGetBtnClick));
    }
}

void UISignInWindowItem::OnDestroy()
{
    // No window can open while the screens go: the reward is granted as the reward window would on leaving.
    GrantPendingQuietly();
}

// Grants before saving so that the record includes the reward. The cleared flag keeps a later
// OnDestroy from granting it again, and with nothing pending no save is made here.
void UISignInWindowItem::OnApplicationQuit()
{
    if (_rewardPending) {
        GrantPendingQuietly();
        PlayerMgr::Instance().RecordPlayer();
    }
}

// Leaves the animation handler attached; should it still fire, FlushReward sees the cleared flag
// and returns.
void UISignInWindowItem::GrantPendingQuietly()
{
    if (!_rewardPending) {
        return;
    }
    _rewardPending = false;
    ShowReward(RewardCells::Show::Quietly);
}

void UISignInWindowItem::InitData(std::shared_ptr<const SignInConfig> config)
{
    _config = std::move(config);
    SetInfo();
    UpdateStatus();
}

int32_t UISignInWindowItem::Day() const
{
    return _config != nullptr ? _config->day : 0;
}

void UISignInWindowItem::ShowSelect()
{
    ShowIf(_select.Get(), true);
}

void UISignInWindowItem::HideSelect()
{
    ShowIf(_select.Get(), false);
}

// The cell does not mark itself; the window listens for this event and moves the frame across its
// cells.
void UISignInWindowItem::OnGetBtnClick()
{
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_SignIn_SelectDay, Day()));
}

void UISignInWindowItem::SetInfo()
{
    if (_config == nullptr) {
        return;
    }
    if (MyTMP* day = _dayText.Get()) {
        day->SetText(ScreenText::Format(kDayText, _config->day));
    }
    if (_config->isGrand) {
        // The picture is chosen by appending the draw count to the path, so chestNum 3 loads the
        // name ending in 3.
        if (engine::Image* num = _numIcon.Get()) {
            num->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::rewardIconPath + TexturePath::rewardChestNum +
                                                             std::to_string(_config->chestNum)));
            if (num->GetSprite() != nullptr) {
                num->SetNativeSize();
            }
        }
        return;
    }
    const RewardConfigData reward = KeyValueResolver::GetRewardConfigData(_config->content);
    if (MyTMP* num = _numText.Get()) {
        const auto amount = RewardCells::ReadAmount(reward.Amount);
        num->SetText(Long2Tools::ToString(amount.value_or(Foundation::Long2::zero), 1));
        // A whole weapon shows its mark instead; a reward string that gives nothing shows an empty day.
        num->GetGameObject()->SetActive(reward.Type != RewardTypeEnum::Weapon && reward.Type != RewardTypeEnum{});
    }
    if (engine::Image* icon = _icon.Get()) {
        const std::string path = RewardCells::IconPath(reward);
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // Without a path or a loaded sprite the image is switched off; SetNativeSize takes its
        // size from the sprite, so it runs only when there is one.
        icon->SetEnabled(icon->GetSprite() != nullptr);
        if (icon->GetSprite() != nullptr) {
            icon->SetNativeSize();
        }
    }
    ShowIf(_pieceIcon.Get(), reward.Type == RewardTypeEnum::WeaponPiece);
    ShowIf(_starGo.Get(), reward.Type == RewardTypeEnum::Weapon);
}

// Sorts the day into three states. With 3 sign-ins, a claimed day 1 gets the mask, the tick and
// the looping idle; an unclaimed day 3 gets the looping claim animation, plus the glow if it is
// grand; day 4 has mask and tick hidden, while its animation and glow are left as they were.
void UISignInWindowItem::UpdateStatus()
{
    if (_config == nullptr) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const auto& claimed = player.HasGainedSignInDays();
    const bool isClaimed = std::find(claimed.begin(), claimed.end(), _config->day) != claimed.end();
    engine::SkeletonGraphic* anim = _anim.Get();
    if (isClaimed) {
        if (engine::Image* mask = _mask.Get()) {
            mask->GetGameObject()->SetActive(true);
            mask->SetColor(engine::Color::white);
        }
        ShowIf(_finishIcon.Get(), true);
        if (anim != nullptr) {
            anim->AnimationState().SetAnimation(0, AnimName(_animName_idle_B, _animName_idle_S), true);
        }
        ShowIf(_lightAnimGo.Get(), false);
        return;
    }
    ShowIf(_finishIcon.Get(), false);
    if (engine::Image* mask = _mask.Get()) {
        mask->GetGameObject()->SetActive(false);
    }
    if (_config->day <= player.SignInTimes()) {
        if (anim != nullptr) {
            anim->AnimationState().SetAnimation(0, AnimName(_animName_claim_B, _animName_claim_S), true);
        }
        ShowIf(_lightAnimGo.Get(), _config->isGrand);
    }
}

void UISignInWindowItem::GetReward()
{
    // The order of the tests matters: GainSignInReward records the claim, so it runs last, and
    // only when there is a row and no payout waiting.
    if (_config == nullptr || _rewardPending || !PlayerMgr::Instance().GainSignInReward(_config->day)) {
        ScreenText::Tip(kCannotClaimTip);
        return;
    }
    _rewardPending = true;
    engine::SkeletonGraphic* anim = _anim.Get();
    if (anim == nullptr) {
        FlushReward();
        return;
    }
    anim->Initialize(true);
    // Played once, without looping; its completion leads to the payout through OnDoneAnimComplete.
    // The mask and tick wait for that too, because UpdateStatus is not called here.
    anim->AnimationState().SetAnimation(0, AnimName(_animName_done_B, _animName_done_S), false);
    anim->AnimationState().Complete +=
        engine::Action<engine::fx2d::TrackEntry&>(this, &UISignInWindowItem::OnDoneAnimComplete);
}

void UISignInWindowItem::OnDoneAnimComplete(engine::fx2d::TrackEntry&)
{
    if (engine::SkeletonGraphic* anim = _anim.Get()) {
        anim->AnimationState().Complete -=
            engine::Action<engine::fx2d::TrackEntry&>(this, &UISignInWindowItem::OnDoneAnimComplete);
    }
    FlushReward();
}

void UISignInWindowItem::FlushReward()
{
    if (!_rewardPending) {
        return;
    }
    // Cleared before anything is shown, so that a call arriving while the reward is being shown
    // cannot pay twice.
    _rewardPending = false;
    // An early flush comes with the handler still attached; UpdateStatus starts a looping idle
    // next, whose completions should not reach it.
    if (engine::SkeletonGraphic* anim = _anim.Get()) {
        anim->AnimationState().Complete -=
            engine::Action<engine::fx2d::TrackEntry&>(this, &UISignInWindowItem::OnDoneAnimComplete);
    }
    UpdateStatus();
    ShowReward(RewardCells::Show::Effects);
}

void UISignInWindowItem::ShowReward(RewardCells::Show show)
{
    if (_config == nullptr) {
        return;
    }
    if (_config->isGrand) {
        // The draws are made at payout, not at the claim: chestNum 5 asks for five from chest 1.
        // Single empty draws are tolerated; only when all are empty is the error logged and
        // nothing granted.
        const std::vector<RewardConfigData> rewards =
            TreasureChestHelper::Instance().GetMultiRandomReward(kGrandChestId, _config->chestNum);
        const bool any = std::any_of(rewards.begin(), rewards.end(),
                                     [](const RewardConfigData& r) { return r.Type != RewardTypeEnum{}; });
        if (!any) {
            engine::Log::Error("Sign-in day " + std::to_string(_config->day) + " draws " +
                               std::to_string(_config->chestNum) + " times from chest " +
                               std::to_string(kGrandChestId) + ", which gives nothing.");
            return;
        }
        GrantRewards(rewards, show);
        return;
    }
    const RewardConfigData reward = KeyValueResolver::GetRewardConfigData(_config->content);
    // Anything but a weapon is granted from the whole content string, which is read as a list,
    // although the cell pictures a single reward.
    if (reward.Type != RewardTypeEnum::Weapon) {
        GrantRewards(_config->content, show);
        return;
    }
    int weaponId = 0;
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    // A value that is not a number and an id the collection lacks both end as null, and the day
    // stays claimed without a payout.
    const std::shared_ptr<WeaponData> weapon =
        RuleMath::ParseInt(reward.Value, weaponId) ? weapons.GetWeaponData(weaponId) : nullptr;
    if (weapon == nullptr) {
        engine::Log::Error("Sign-in day " + std::to_string(_config->day) + " gives the weapon '" + reward.Value +
                           "', which the weapon collection does not know; it grants nothing.");
        return;
    }
    if (!weapon->IsUnlocked) {
        // The weapon is unlocked here and not left to the popup, so a quiet payout, or a popup
        // that fails to open, still gives it.
        weapons.UnlockWeapon(weaponId, WeaponUnlockWay::Other);
        if (show == RewardCells::Show::Effects) {
            if (auto* popup = OpenOnPage<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str())) {
                popup->InitAttById(weaponId, {});
            }
        }
        return;
    }
    // An owned weapon is replaced by the content of its compensation row, granted like any other
    // reward string.
    const auto compensation = ShopGoodsMgr::Instance().GetWeaponCompensateConfigById(weaponId);
    if (compensation == nullptr) {
        engine::Log::Error("Sign-in day " + std::to_string(_config->day) + " gives the weapon " +
                           std::to_string(weaponId) +
                           ", which is owned already and has no compensation row; it grants nothing more.");
        return;
    }
    GrantRewards(compensation->compensateContent, show);
}

} // namespace Tarnwood

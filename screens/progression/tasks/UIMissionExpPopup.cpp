/*
 * Sells a fixed batch of military points for gold and shows the player's progress to the next
 * rank. InitWindow reads the price into _cost, which OnBuyBtnClick later charges, so it must run
 * before a purchase. The batch size is read from the constants each time it is needed. A purchase
 * changes the player's balances first and plays its effect last, and the points event brings the
 * rank display up to date through InitInfo.
 */
#include "screens/progression/tasks/UIMissionExpPopup.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/FxPrefabPath.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UITaskWindow.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIMissionExpPopup, UIWindow>("Tarnwood.UIMissionExpPopup");

/// The flight's number of images.
constexpr int kFlightImages = 7;

// Missing constants and a negative setting both give 0, which hides the buy button and stops a
// purchase.
int PointsOnOffer()
{
    const auto& constants = ConstantMgr::Config();
    return constants ? std::max(constants->buyBattleExp, 0) : 0;
}

} // namespace

void UIMissionExpPopup::Awake()
{
    // Added once here; in InitWindow another copy would be appended at each opening.
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    TaskScreens::Bind(_closeBtn, this, &UIMissionExpPopup::OnCloseBtnClick);
    TaskScreens::Bind(_gotoBtn, this, &UIMissionExpPopup::OnGotoBtnClick);
    TaskScreens::Bind(_buyBtn, this, &UIMissionExpPopup::OnBuyBtnClick);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Player_MilitaryPoint,
                                            EventHandler(this, &UIMissionExpPopup::OnMilitaryPoint));
}

void UIMissionExpPopup::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Player_MilitaryPoint,
                                               EventHandler(this, &UIMissionExpPopup::OnMilitaryPoint));
    UIWindow::OnDestroy();
}

void UIMissionExpPopup::InitWindow(const std::any&)
{
    _isCloseWin = false;
    TaskScreens::SetText(_expText, std::to_string(PointsOnOffer()));
    const auto& constants = ConstantMgr::Config();
    const auto price = RewardCells::ReadAmount(constants ? constants->buyBattleExpCost : std::string());
    if (!price) {
        engine::Log::Error("The constant buyBattleExpCost is no amount: the military points cannot be bought.");
    }
    // An unreadable price becomes zero, which OnBuyBtnClick refuses, so the points cannot go out
    // for free even if the hidden button's handler is called.
    _cost = price.value_or(Long2::zero);
    TaskScreens::SetText(_costText, Long2Tools::ToString(_cost, 0));
    TaskScreens::SetShown(_buyBtn, price.has_value() && PointsOnOffer() > 0);
    InitInfo();
}

void UIMissionExpPopup::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIMissionExpPopup::OnMilitaryPoint(const BaseEventArgs&)
{
    InitInfo();
}

void UIMissionExpPopup::InitInfo()
{
    const int exp = ScreenNumbers::WholePoints(PlayerMgr::Instance().MilitaryPoint());
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    _config = ranks.GetMilitaryConfigByExp(exp);
    // The texts and the bar keep what they showed before, while _config is now null.
    if (_config == nullptr) {
        engine::Log::Error("The military table has no rank for " + std::to_string(exp) + " points.");
        return;
    }
    TaskScreens::SetSprite(_militaryImg.Get(), TaskScreens::RankIconPath(_config->lv));
    TaskScreens::SetText(_curLvText, std::to_string(_config->lv));
    const auto next = ranks.GetMilitaryConfigByLv(_config->lv + 1);
    if (next != nullptr) {
        // The bar is given the thresholds of both ranks, while the text counts from zero. With
        // ranks at 100 and 200 and 150 points, the bar covers the step from 100 to 200 and the
        // text reads 150/200.
        TaskScreens::SetBar(_progressSlider.Get(), ScreenNumbers::Between(exp, _config->expNum, next->expNum));
        TaskScreens::SetText(_progressText, engine::Format("{0}/{1}", exp, next->expNum));
    } else {
        // At the last rank the bar is full and the text shows the threshold against itself: 5600
        // points on a last rank of 5000 read 5000/5000.
        TaskScreens::SetBar(_progressSlider.Get(), 1.0f);
        TaskScreens::SetText(_progressText, engine::Format("{0}/{1}", _config->expNum, _config->expNum));
    }
}

void UIMissionExpPopup::OnCloseBtnClick()
{
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIMissionExpPopup>();
    }
}

void UIMissionExpPopup::OnGotoBtnClick()
{
    // The popup closes first, so that it is not left open along with the task window.
    OnCloseBtnClick();
    if (UIController* ui = UIController::getInstance()) {
        ui->OpenWindow<UITaskWindow>(UIPrefabPath::UI_TaskWindow.str(), std::any(), false, false, false);
    }
}

// One tap buys one batch at _cost. The popup stays open after a purchase, so the player can buy
// again.
void UIMissionExpPopup::OnBuyBtnClick()
{
    // A tap that comes after closing has begun must not charge the player.
    if (_isCloseWin || _cost <= Long2::zero || PointsOnOffer() <= 0) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (!player.IsEnoughCoin(CoinType::gold, _cost)) {
        // The callback may run after this popup is gone, so it holds a Ref and checks it instead
        // of capturing this.
        const engine::Ref<UIMissionExpPopup> self(this);
        ShopHelper::ShowShortage(CoinType::gold, _cost, engine::Action<>([self] {
                                     if (UIMissionExpPopup* popup = self.Get()) {
                                         popup->OnCloseBtnClick();
                                     }
                                 }),
                                 true);
        engine::Log::Error("金块不足");
        return;
    }
    // Paid and credited in one step, so that nothing bought is lost; the flight only shows the points arriving.
    player.CutCoin(CoinType::gold, _cost);
    player.AddCoin(CoinType::militaryPoint, Long2(PointsOnOffer()));
    // Recorded after both changes, so that one record covers the payment and the points.
    player.RecordPlayer();
    if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
        const MyTMP* from = _expText.Get();
        engine::Image* to = _battlePointImg.Get();
        // The completion action is empty because the points are already credited; skipping the
        // effect loses nothing. Without the points text the flight starts from the popup's own
        // position, and without the target image a null target is passed.
        fx->PlayAddCoinEffect(
            FxPrefabPath::fx_Coins, from != nullptr ? from->GetTransform()->Position() : GetTransform()->Position(),
            CoinType::militaryPoint, engine::Action<>(),
            to != nullptr ? to->GetGameObject()->GetRectTransform() : nullptr, false, nullptr, kFlightImages);
    }
}

} // namespace Tarnwood

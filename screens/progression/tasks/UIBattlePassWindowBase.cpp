/*
 * Drives the controls shared by the battle-pass windows: balances, pass header, season countdown
 * and level list. Awake binds buttons and subscribes to the player's money, gold and battle-point
 * events, and OnDestroy undoes the subscription. A derived window calls OpenCommon when it opens,
 * then the Init methods it needs. The drawing methods read the current state from PlayerMgr,
 * TaskScreens and BattleConfigMgr, so they can be repeated at any time. _isCloseWin links closing
 * to the back key: OpenCommon clears it, while OnBackBtnClick and OnClosing set it.
 */
#include "screens/progression/tasks/UIBattlePassWindowBase.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/rows/BattleConfig.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/MainPageLink.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "screens/progression/tasks/UIMissionExpPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/panels/UIPage.h"

#include <algorithm>
#include <typeindex>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIBattlePassWindowBase, UIWindow>("Tarnwood.UIBattlePassWindowBase");

// Passes 1 as the second argument strictly above 10000, so a balance of exactly 10000 still gets 0
// and 10001 gets 1.
std::string Balance(const Foundation::Long2& amount)
{
    return Long2Tools::ToString(amount, amount > Foundation::Long2(10000) ? 1 : 0);
}

// An unbound image gives a null rect instead of a crash, so a template may lack one of the balance
// icons.
engine::RectTransform* RectOf(engine::Image* image)
{
    return image != nullptr ? image->GetGameObject()->GetRectTransform() : nullptr;
}

} // namespace

void UIBattlePassWindowBase::Awake()
{
    TaskScreens::Bind(_backBtn, this, &UIBattlePassWindowBase::OnBackBtnClick);
    TaskScreens::Bind(_buyExpBtn, this, &UIBattlePassWindowBase::OnBuyExpBtnClick);
    TaskScreens::Bind(_settingBtn, this, &UIBattlePassWindowBase::OnSettingBtnClick);
    // The balance's background and its add button share one handler, so a tap on either jumps to
    // the same shop goods.
    TaskScreens::Bind(_moneyBg, this, &UIBattlePassWindowBase::OnMoneyTap);
    TaskScreens::Bind(_addMoneyBtn, this, &UIBattlePassWindowBase::OnMoneyTap);
    TaskScreens::Bind(_goldBg, this, &UIBattlePassWindowBase::OnGoldTap);
    TaskScreens::Bind(_addGoldBtn, this, &UIBattlePassWindowBase::OnGoldTap);
    OnClose.Add(engine::Action<>(this, &UIBattlePassWindowBase::OnClosing));
    if (ScrollRectEx* list = _battleScrollEx.Get()) {
        // Kept before InitBattleScroll overwrites viewCount on the list. Without this copy the
        // template's own number would be lost after the first short list.
        _viewCount = list->viewCount;
    }
    Subscribe(true);
}

void UIBattlePassWindowBase::OnDestroy()
{
    Subscribe(false);
    UIWindow::OnDestroy();
}

void UIBattlePassWindowBase::Subscribe(bool on)
{
    EventDispatcher& events = EventDispatcher::Instance();
    using E = EnumEventType;
    // One table serves both adding and removing, so an event added here is also unsubscribed on
    // destruction.
    const std::pair<E, void (UIBattlePassWindowBase::*)(const BaseEventArgs&)> table[] = {
        {E::Event_Player_Money, &UIBattlePassWindowBase::UpdateMoney},
        {E::Event_Player_Gold, &UIBattlePassWindowBase::UpdateGold},
        {E::Event_Player_BattlePoint, &UIBattlePassWindowBase::OnBattlePoint},
    };
    for (const auto& [id, method] : table) {
        if (on) {
            events.AddListener(id, EventHandler(this, method));
        } else {
            // The handler is built anew here, so removal relies on it matching the one added
            // earlier by object and method.
            events.RemoveListener(id, EventHandler(this, method));
        }
    }
}

void UIBattlePassWindowBase::Update()
{
    // The flag stops a second back key press from asking for another close while the first is
    // still under way.
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnBackBtnClick();
    }
}

void UIBattlePassWindowBase::OpenCommon()
{
    // An earlier close leaves the flag set. Without this reset a reopened window would ignore the
    // back key.
    _isCloseWin = false;
    SetTop();
    if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
        fx->InitRect(RectOf(_moneyImg.Get()), RectOf(_goldImg.Get()), nullptr, nullptr, RectOf(_battlePointImg.Get()));
    }
}

void UIBattlePassWindowBase::OnClosing()
{
    _isCloseWin = true;
    // Releases the fly targets that OpenCommon pointed at this window's icons.
    MainPageLink::InitUIFxRect(nullptr);
}

void UIBattlePassWindowBase::OnBattlePoint(const BaseEventArgs&)
{
    // Virtual, so a derived window can redraw more than the header. UIBattleWindow adds its badges
    // after calling this.
    InitInfo();
}

void UIBattlePassWindowBase::UpdateMoney(const BaseEventArgs&)
{
    TaskScreens::SetText(_moneyText, Balance(PlayerMgr::Instance().Money()));
}

void UIBattlePassWindowBase::UpdateGold(const BaseEventArgs&)
{
    TaskScreens::SetText(_goldText, Balance(PlayerMgr::Instance().Gold()));
}

void UIBattlePassWindowBase::SetTop()
{
    // The arguments only satisfy the event handlers' signature. Both methods ignore them and read
    // the balance from PlayerMgr.
    UpdateMoney(BaseEventArgs(EnumEventType::Event_Player_Money));
    UpdateGold(BaseEventArgs(EnumEventType::Event_Player_Gold));
}

void UIBattlePassWindowBase::InitInfo()
{
    const TaskScreens::PassHeader header = TaskScreens::Pass();
    // Without a current level there is nothing to draw from, so the method logs the points and
    // leaves the old level, bar and text in place.
    if (header.current == nullptr) {
        engine::Log::Error("The battle-pass table has no level for " + std::to_string(header.exp) +
                           " points: the pass header stays as it is.");
        return;
    }
    // With current level 3 and next level 4, the header shows 4 by default, or 3 when
    // ShowsLevelReached is true. On the last level next is null, so the current level is shown in
    // both cases.
    const int level = header.next != nullptr && !ShowsLevelReached() ? header.next->lv : header.current->lv;
    TaskScreens::SetText(_curLvText, std::to_string(level));
    TaskScreens::SetBar(_progressSlider.Get(), header.fill);
    TaskScreens::SetText(_progressText, header.progress);
}

void UIBattlePassWindowBase::InitDownTime()
{
    if (DownTimeText* time = _timeText.Get()) {
        time->InitTime(TaskScreens::SeasonSecondsLeft(), engine::Action<>());
    }
}

void UIBattlePassWindowBase::InitBattleScroll()
{
    ScrollRectEx* list = _battleScrollEx.Get();
    if (list == nullptr) {
        return;
    }
    const int count = static_cast<int>(BattleConfigMgr::Instance().Configs().size());
    // Caps the cells at the number of levels: a template count of 6 with 4 levels gives 4. The cap
    // starts from _viewCount, not list->viewCount, so a list that was once short can grow back to
    // 6.
    list->viewCount = std::min(_viewCount, count);
    list->UpdateContne(count);
}

void UIBattlePassWindowBase::OnOnceGainBtnClick()
{
    // The claim is made before any window opens, so the code below only decides how the rewards
    // are shown. An empty result means nothing was claimed and the list needs no rebuild.
    const std::vector<std::string> rewards = PlayerMgr::Instance().OnceGainBattleReward();
    if (rewards.empty()) {
        return;
    }
    if (UIController* ui = UIController::getInstance()) {
        if (auto* window = ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any(),
                                                              false, false, false)) {
            window->InitRewardContents(rewards, true);
            // The level cells still show the state before the claim, so the list is rebuilt here
            // and on the fallback path below.
            InitBattleScroll();
            return;
        }
    }
    // Reached when there is no UI controller or the reward window did not open. The rewards are
    // already claimed, so they are still shown to the player.
    ShopHelper::ShowRewards(rewards);
    InitBattleScroll();
}

void UIBattlePassWindowBase::OnBackBtnClick()
{
    // Set before the close request, so that Update does not send another one while the window is
    // going away.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        if (UIPage* page = ui->CurrentPage()) {
            // typeid(*this) gives the run-time type, so a derived window such as UIBattleWindow is
            // closed under its own type and not under this base.
            page->CloseWindowByType(std::type_index(typeid(*this)));
        }
    }
}

void UIBattlePassWindowBase::OnMoneyTap()
{
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Money));
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
}

void UIBattlePassWindowBase::OnGoldTap()
{
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Gold));
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
}

void UIBattlePassWindowBase::OnBuyExpBtnClick()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->OpenWindow<UIMissionExpPopup>(UIPrefabPath::UI_MissionExpPopup.str(), std::any(), false, false, false);
    }
}

void UIBattlePassWindowBase::OnSettingBtnClick()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->OpenWindow<UISettingWindow>(UIPrefabPath::UI_SettingWindow.str(), std::any(true), false, false, false);
    }
}

} // namespace Tarnwood

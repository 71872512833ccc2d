#include "screens/showcase/UISharedScreensPage.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/TmpText.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISharedScreensPage, UIPage>("Tarnwood.UISharedScreensPage");

/// The step the spotlight button shows: its hint reads "A new weapon is waiting. Open your weapons!".
constexpr GuideType kShowcaseStep = GuideType::ClickWeaponBtn_201;

void Bind(const engine::Ref<MyButton>& button, UISharedScreensPage* page, void (UISharedScreensPage::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(page, method));
    }
}

template <class W> W* OpenOnPage(std::string_view path)
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->OpenWindow<W>(path, std::any(), false, false, false) : nullptr;
}

} // namespace

void UISharedScreensPage::Awake()
{
    Bind(_threeBtn, this, &UISharedScreensPage::OpenThreeRewards);
    Bind(_sevenBtn, this, &UISharedScreensPage::OpenSevenRewards);
    Bind(_chestBtn, this, &UISharedScreensPage::OpenChest);
    Bind(_popupBtn, this, &UISharedScreensPage::OpenWeaponPopup);
    Bind(_guideBtn, this, &UISharedScreensPage::OnGuideButton);
    Bind(_advertBtn, this, &UISharedScreensPage::WatchAdvert);
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Player_Money, EventHandler(this, &UISharedScreensPage::ShowCounters));
    events.AddListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UISharedScreensPage::ShowCounters));
}

void UISharedScreensPage::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Player_Money, EventHandler(this, &UISharedScreensPage::ShowCounters));
    events.RemoveListener(EnumEventType::Event_Player_Gold, EventHandler(this, &UISharedScreensPage::ShowCounters));
}

void UISharedScreensPage::InitPage(const std::any&)
{
    if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
        fx->InitRect(_moneyIcon.Get(), _goldIcon.Get(), nullptr, nullptr, nullptr);
    }
    RefreshCounters();
}

void UISharedScreensPage::OpenThreeRewards()
{
    if (auto* window = OpenOnPage<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str())) {
        window->InitRewardContent(kThreeRewards);
    }
}

void UISharedScreensPage::OpenSevenRewards()
{
    if (auto* window = OpenOnPage<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str())) {
        window->InitRewardContent(kSevenRewards);
        window->SetDoubleWin();
    }
}

void UISharedScreensPage::OpenChest()
{
    if (auto* window = OpenOnPage<UIGainBoxRewardWindow>(UIPrefabPath::UI_GainBoxRewardWindow.str())) {
        window->InitRewardContent(kChestRewards);
        window->SetBoxType(TreasureBoxType::Gold);
    }
}

void UISharedScreensPage::OpenWeaponPopup()
{
    WeaponCtrl::Instance().UnlockWeapon(kPopupWeapon, WeaponUnlockWay::Other);
    if (auto* popup = OpenOnPage<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str())) {
        popup->InitAttById(kPopupWeapon, {});
    }
}

void UISharedScreensPage::ShowSpotlight()
{
    MyButton* target = _guideBtn.Get();
    GuideCtrl* guide = GuideCtrl::Instance();
    if (target == nullptr || guide == nullptr) {
        return;
    }
    GuideCtrl::RaiseControl(target->GetTransform());
    guide->GuideClick(target->GetTransform(), kShowcaseStep, 20.0f, true, {});
    _guideShown = true;
}

void UISharedScreensPage::OnGuideButton()
{
    // The first tap shows the spotlight on this button; the tap through the spotlight ends the step.
    if (!_guideShown) {
        ShowSpotlight();
        return;
    }
    _guideShown = false;
    if (MyButton* target = _guideBtn.Get(); target != nullptr && GuideCtrl::Instance() != nullptr) {
        GuideCtrl::Instance()->EndStepAt(target->GetTransform(), kShowcaseStep);
    }
}

void UISharedScreensPage::WatchAdvert()
{
    IAAMgr& adverts = IAAMgr::Instance();
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    const engine::Ref<UISharedScreensPage> self(this);
    adverts.ShowRewardedVideo(
        "SharedScreensDemo",
        [self](bool success) {
            UISharedScreensPage* page = self.Get();
            MyButton* button = page != nullptr ? page->_advertBtn.Get() : nullptr;
            if (success && button != nullptr) {
                RewardCells::Grant(RewardConfigData{RewardTypeEnum::Money, "2", std::to_string(kAdvertGems)}, 1.0f,
                                   button->GetTransform()->Position(), RewardCells::Show::Effects);
            }
        },
        false);
}

void UISharedScreensPage::ShowCounters(const BaseEventArgs&)
{
    RefreshCounters();
}

void UISharedScreensPage::RefreshCounters()
{
    PlayerMgr& player = PlayerMgr::Instance();
    if (engine::TmpText* money = _moneyText.Get()) {
        money->SetText(Long2Tools::ToString(player.Money(), 1));
    }
    if (engine::TmpText* gold = _goldText.Get()) {
        gold->SetText(Long2Tools::ToString(player.Gold(), 1));
    }
    if (UIFramework::RedDotItem* dot = _keyDot.Get()) {
        dot->Check();
    }
}

} // namespace Tarnwood

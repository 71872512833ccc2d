/*
 * Shows one weapon kind at a time and switches kinds through the toggles. Each InitWindow picks
 * the equipped weapon's kind and turns its toggle on; the toggle's handler leads to
 * OnTypeToggleOn, which refills the list, stores _currentType and sets the title. A player's tap
 * takes the same path, which keeps the three in step. The class serves both as a tab panel and as
 * a window, and OpenedAsWindow tells the two apart. A delayed tutorial step raises the musket
 * toggle, and OnDisable undoes that.
 */
#include "screens/progression/weapons/UIWeaponWindow_New.h"

#include "core/update/Extension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/StageMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/UIWeaponInfoScroller.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"
#include "ui/panels/UIPage.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <typeindex>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIWeaponWindow_New, UIWindow>("Tarnwood.UIWeaponWindow_New");

void BindToggle(engine::Toggle* toggle, engine::Action<bool> handler)
{
    if (toggle != nullptr) {
        toggle->onValueChanged.Add(std::move(handler));
    }
}

void Check(UIFramework::RedDotItem* badge, WeaponType type)
{
    if (badge != nullptr) {
        // std::any keeps the exact type, so the badge has to read a WeaponType here, not an int as
        // with the cards' weapon ids.
        badge->Check(UIFramework::RedDotArgs{std::any(type)});
    }
}

} // namespace

void UIWeaponWindow_New::Awake()
{
    BindToggle(_handgunToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow_New::OnHandGunToggleValueChanged));
    BindToggle(_musketToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow_New::OnMusketToggleValueChanged));
    BindToggle(_machineGunToggle.Get(),
               engine::Action<bool>(this, &UIWeaponWindow_New::OnMachineGunToggleValueChanged));
    BindToggle(_sniperToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow_New::OnSniperToggleValueChanged));
    if (MyButton* close = _btn_close.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIWeaponWindow_New::OnCloseBtnClick));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindow_New::OnWeaponUnlock));
    events.AddListener(EnumEventType::Event_Weapon_Upgrade, EventHandler(this, &UIWeaponWindow_New::OnWeaponUpgrade));
}

void UIWeaponWindow_New::Update()
{
    // The back key is asked about last, so a tab panel or a window already closing does not look
    // at it.
    if (!_isCloseWin && OpenedAsWindow() && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIWeaponWindow_New::OnDisable()
{
    // Hidden as a tab or closed as a window: a spotlight on the musket toggle would take every touch for good.
    _guideTimer.ForceEnd();
    engine::Toggle* musket = _musketToggle.Get();
    // A UIDepth component on the toggle is taken as the sign that it has been raised; without one
    // there is nothing to lower.
    if (musket == nullptr || musket->GetGameObject()->GetComponent<UIDepth>() == nullptr) {
        return;
    }
    GuideCtrl::LowerControl(musket->GetTransform());
    GuideCtrl* guide = GuideCtrl::Instance();
    // The guide window is closed just for step 202, so a different step in progress keeps its own.
    if (guide != nullptr && guide->CurGuideType() == GuideType::ClickWeaponToggle_202) {
        guide->CloseGuideWindow();
    }
}

void UIWeaponWindow_New::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindow_New::OnWeaponUnlock));
    events.RemoveListener(EnumEventType::Event_Weapon_Upgrade,
                          EventHandler(this, &UIWeaponWindow_New::OnWeaponUpgrade));
}

void UIWeaponWindow_New::InitWindow(const std::any&)
{
    // The same instance can be initialised again; a flag left over from an earlier close would
    // make the close button and the back key do nothing.
    _isCloseWin = false;
    if (MyButton* close = _btn_close.Get()) {
        close->GetGameObject()->SetActive(OpenedAsWindow());
    }
    InitWeaponScroller();
    InitGuide();
    CheckAllBadges();
}

bool UIWeaponWindow_New::OpenedAsWindow() const
{
    UIController* ui = UIController::getInstance();
    UIPage* page = ui != nullptr ? ui->CurrentPage() : nullptr;
    // The comparison with this matters: the page may hold a window of this class while another
    // instance serves as the tab panel, and the panel must get false.
    return page != nullptr && page->GetWindowByType(std::type_index(typeid(UIWeaponWindow_New))) == this;
}

void UIWeaponWindow_New::OnCloseBtnClick()
{
    if (_isCloseWin || !OpenedAsWindow()) {
        return;
    }
    // Set before the close request, so a second tap or a back key press arriving while the window
    // closes does not request it again.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIWeaponWindow_New>();
    }
}

void UIWeaponWindow_New::InitWeaponScroller()
{
    const std::shared_ptr<const StageConfig> stage =
        StageMgr::Instance().GetStageConfig(PlayerMgr::Instance().CurrentStageId());
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    const std::shared_ptr<WeaponData> equipped =
        weapons.GetEquipedWeaponData(stage != nullptr ? stage->stageType : StageType::Normal);
    // A kind without a toggle (a shotgun in the normal slot) leaves the list as it is, and the title and later
    // reloads with it; a list never filled yet shows the kind it starts with rather than nothing.
    bool showKind = true;
    if (equipped != nullptr && equipped->Config != nullptr) {
        if (HasToggle(equipped->Config->weaponType)) {
            _currentType = equipped->Config->weaponType;
        } else {
            // Example: with a shotgun equipped at the first opening the list is empty, so the
            // starting kind, Handgun, is shown. If muskets are already listed, showKind is false
            // and they stay, without a reload or a tab sound.
            showKind = _currentWeaponList.empty();
        }
    }
    const int position = equipped != nullptr ? weapons.GetWeaponDataIndexOfType(equipped) : 0;
    UIWeaponInfoScroller* scroller = _infoScroller.Get();
    if (scroller != nullptr) {
        // Has to come before InitInfoPanel, whose toggle handler reloads the table and needs the
        // data source in place.
        scroller->Init();
    }
    if (showKind) {
        InitInfoPanel();
    }
    if (scroller != nullptr) {
        // Jumps after the fill, because the reload puts the list back at its start and would undo
        // an earlier jump.
        scroller->JumpToItem(position);
    }
    // OnTypeToggleOn sets the title too; this call covers the paths where no toggle handler ran.
    UpdateTitle();
}

// Must name the same kinds as the switch in InitInfoPanel. A kind accepted here but absent there
// would become _currentType while the list still showed the previous kind.
bool UIWeaponWindow_New::HasToggle(WeaponType type)
{
    return type == WeaponType::Handgun || type == WeaponType::Musket || type == WeaponType::Sniper ||
           type == WeaponType::MachineGun;
}

void UIWeaponWindow_New::InitInfoPanel()
{
    engine::Toggle* toggle = nullptr;
    engine::Action<bool> handler;
    switch (_currentType) {
    case WeaponType::Handgun:
        toggle = _handgunToggle.Get();
        handler = engine::Action<bool>(this, &UIWeaponWindow_New::OnHandGunToggleValueChanged);
        break;
    case WeaponType::Musket:
        toggle = _musketToggle.Get();
        handler = engine::Action<bool>(this, &UIWeaponWindow_New::OnMusketToggleValueChanged);
        break;
    case WeaponType::Sniper:
        toggle = _sniperToggle.Get();
        handler = engine::Action<bool>(this, &UIWeaponWindow_New::OnSniperToggleValueChanged);
        break;
    case WeaponType::MachineGun:
        toggle = _machineGunToggle.Get();
        handler = engine::Action<bool>(this, &UIWeaponWindow_New::OnMachineGunToggleValueChanged);
        break;
    default:
        return;
    }
    if (toggle == nullptr) {
        return;
    }
    // Setting a toggle that is already on changes nothing and so raises no event. When the window
    // reopens on the same kind, the handler is called directly to refill the list.
    if (toggle->IsOn()) {
        handler(true);
    } else {
        toggle->SetIsOn(true);
    }
}

void UIWeaponWindow_New::UpdateTitle()
{
    MyTMP* title = _text_title.Get();
    if (title == nullptr) {
        return;
    }
    const std::shared_ptr<const WeaponTypeConfig> row = WeaponConfigMgr::Instance().GetWeaponTypeConfig(_currentType);
    if (row != nullptr) {
        title->SetText(row->useDescId);
        return;
    }
    engine::Log::Error("The weapon kind " + engine::EnumToString(_currentType) +
                       " has no row in the weapon kind table; the weapon window's title stays empty.");
    // The previous kind's text id is cleared along with the text, so it does not stay attached to
    // an empty title.
    if (TextInfo* info = title->TextInfoComponent()) {
        info->id.clear();
    }
    title->engine::TmpText::SetText(std::string());
}

void UIWeaponWindow_New::SetWeaponInfoScroller(WeaponType type)
{
    // The window's own vector is refilled in place, and the scroller then takes a copy of it.
    WeaponCtrl::Instance().GetWeaponDataList(type, _currentWeaponList);
    if (UIWeaponInfoScroller* scroller = _infoScroller.Get()) {
        scroller->Change(_currentWeaponList);
    }
}

void UIWeaponWindow_New::OnTypeToggleOn(WeaponType type)
{
    SetWeaponInfoScroller(type);
    if (type == WeaponType::Musket) {
        OnToggleBtnGuideClick();
    }
    // UpdateTitle reads _currentType, so the new kind is stored first. OnWeaponUnlock relies on it
    // later to refill the same list.
    _currentType = type;
    UpdateTitle();
    // Also plays on an opening when InitInfoPanel turns the toggle on or calls its handler.
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::tab.str(), false, 1.0f);
}

void UIWeaponWindow_New::OnHandGunToggleValueChanged(bool isOn)
{
    // Switching kinds turns one toggle off and another on; ignoring false means the list is loaded
    // once per switch. The other three handlers follow the same rule.
    if (isOn) {
        OnTypeToggleOn(WeaponType::Handgun);
    }
}

void UIWeaponWindow_New::OnMusketToggleValueChanged(bool isOn)
{
    if (isOn) {
        OnTypeToggleOn(WeaponType::Musket);
    }
}

void UIWeaponWindow_New::OnMachineGunToggleValueChanged(bool isOn)
{
    if (isOn) {
        OnTypeToggleOn(WeaponType::MachineGun);
    }
}

void UIWeaponWindow_New::OnSniperToggleValueChanged(bool isOn)
{
    if (isOn) {
        OnTypeToggleOn(WeaponType::Sniper);
    }
}

void UIWeaponWindow_New::InitGuide()
{
    // InitWindow can run again within the delay, as on a quick change of tabs; ending the old
    // timer leaves one pending at most.
    _guideTimer.ForceEnd();
    // The callback holds a Ref instead of this, because the window may be gone when the timer
    // fires; it tests Get() before using it.
    const engine::Ref<UIWeaponWindow_New> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIWeaponWindow_New* window = self.Get();
            engine::Toggle* musket = window != nullptr ? window->_musketToggle.Get() : nullptr;
            GuideCtrl* guide = GuideCtrl::Instance();
            PlayerMgr& player = PlayerMgr::Instance();
            // Progress is tested when the timer fires, not when it starts, so a step completed
            // during the 0.1 s counts. With 201 complete and 202 open the guide goes on; with both
            // complete it stops here.
            if (musket == nullptr || guide == nullptr || !player.IsCompleteGuide(GuideType::ClickWeaponBtn_201) ||
                player.IsCompleteGuide(GuideType::ClickWeaponToggle_202)) {
                return;
            }
            // The spotlight takes every touch outside the toggle: never point at one that is not on screen.
            if (!musket->GetGameObject()->ActiveInHierarchy()) {
                return;
            }
            GuideCtrl::RaiseControl(musket->GetTransform());
            guide->GuideClick(musket->GetTransform(), GuideType::ClickWeaponToggle_202, 30.0f, true, {});
        },
        nullptr, true);
}

void UIWeaponWindow_New::OnToggleBtnGuideClick()
{
    engine::Toggle* musket = _musketToggle.Get();
    GuideCtrl* guide = GuideCtrl::Instance();
    if (guide == nullptr) {
        // Without a guide controller there is no step to end, but the toggle may still be raised,
        // so it is lowered directly.
        GuideCtrl::LowerControl(musket != nullptr ? musket->GetTransform() : nullptr);
        return;
    }
    // Step 203 is completed only if EndStepAt reports true, so a musket switch for which it
    // reports false leaves the tutorial progress alone.
    if (guide->EndStepAt(musket != nullptr ? musket->GetTransform() : nullptr, GuideType::ClickWeaponToggle_202)) {
        PlayerMgr::Instance().OverGuideType(GuideType::ClickWeapon_203, false);
    }
}

engine::Coroutine UIWeaponWindow_New::StartJump(int dataIndex)
{
    co_await engine::NextFrame();
    if (UIWeaponInfoScroller* scroller = _infoScroller.Get()) {
        scroller->JumpToItem(dataIndex);
    }
}

void UIWeaponWindow_New::AwakeGuide()
{
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Guide_End,
                                            EventHandler(this, &UIWeaponWindow_New::OnGuideEnd));
}

void UIWeaponWindow_New::OnDestroyGuide()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Guide_End,
                                               EventHandler(this, &UIWeaponWindow_New::OnGuideEnd));
}

void UIWeaponWindow_New::OnGuideEnd(const BaseEventArgs&) {}

void UIWeaponWindow_New::CheckAllBadges()
{
    Check(_newWeapon_handGun_redDot.Get(), WeaponType::Handgun);
    Check(_upgradeWeapon_handGun_redDot.Get(), WeaponType::Handgun);
    Check(_newWeapon_Musket_redDot.Get(), WeaponType::Musket);
    Check(_upgradeWeapon_Musket_redDot.Get(), WeaponType::Musket);
    Check(_newWeapon_MachineGun_redDot.Get(), WeaponType::MachineGun);
    Check(_upgradeWeapon_MachineGun_redDot.Get(), WeaponType::MachineGun);
    Check(_newWeapon_Sniper_redDot.Get(), WeaponType::Sniper);
    Check(_upgradeWeapon_Sniper_redDot.Get(), WeaponType::Sniper);
}

// An upgrade rechecks the upgrade badges of the four kinds, not just the shown one; the new-weapon
// badges wait for an opening or an unlock.
void UIWeaponWindow_New::CheckUpgradeBadges()
{
    Check(_upgradeWeapon_handGun_redDot.Get(), WeaponType::Handgun);
    Check(_upgradeWeapon_Musket_redDot.Get(), WeaponType::Musket);
    Check(_upgradeWeapon_MachineGun_redDot.Get(), WeaponType::MachineGun);
    Check(_upgradeWeapon_Sniper_redDot.Get(), WeaponType::Sniper);
}

void UIWeaponWindow_New::OnWeaponUnlock(const BaseEventArgs&)
{
    CheckAllBadges();
    // Refills the list directly rather than through OnTypeToggleOn, so there is no tab sound and
    // no tutorial step. The reload does return the list to its start.
    SetWeaponInfoScroller(_currentType);
}

void UIWeaponWindow_New::OnWeaponUpgrade(const BaseEventArgs&)
{
    // The list is not reloaded: the cards listen for the upgrade event themselves, and the scroll
    // position is kept.
    CheckUpgradeBadges();
}

} // namespace Tarnwood

/*
 * Runs the shop's three tabs and the delayed jump to a section. A toggle change reaches
 * OnToggleChanged, which makes or finds the tab through SubWindow and Create, fills it and starts
 * JumpNodeLater. JumpNode only stores its request in _needJump and _jumpType and switches the
 * toggle; the coroutine carries it out at the end of the frame, once the tab has been made and
 * filled. Badge events just make the shop's red dot check itself again.
 */
#include "screens/progression/shop/UIShopWindow.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/shop/UIShopSubWindow.h"
#include "ui/widgets/EventTriggerListener.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopWindow, UIWindow>("Tarnwood.UIShopWindow");

constexpr EnumEventType kBadgeEvents[] = {EnumEventType::Event_Watch_Ad_Treasure_Chest,
                                          EnumEventType::Event_Watch_Free_Ad_Treasure_Chest,
                                          EnumEventType::Event_Player_Key};

void PlayClick(engine::GameObject*, engine::BaseEventData&, const std::vector<std::any>&)
{
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
}

} // namespace

void UIShopWindow::Awake()
{
    const engine::Ref<UIShopWindow> self(this);
    const std::pair<engine::Toggle*, ShowWindowToggleType> toggles[] = {
        {_giftToggle.Get(), ShowWindowToggleType::Gift},
        {_moneyToggle.Get(), ShowWindowToggleType::Money},
        {_propToggle.Get(), ShowWindowToggleType::Prop}};
    for (const auto& [toggle, type] : toggles) {
        if (toggle == nullptr) {
            engine::Log::Error("The shop's " + engine::EnumToString(type) + " tab has no toggle.");
            continue;
        }
        // The toggle keeps this callback, so it holds a Ref and does nothing once the window is
        // gone.
        toggle->onValueChanged.Add(engine::Action<bool>([self, type](bool isOn) {
            if (UIShopWindow* shop = self.Get()) {
                shop->OnToggleChanged(isOn, type);
            }
        }));
        EventTriggerListener::Get(toggle->GetGameObject())
            ->SetEventHandle(EnumTouchEventType::OnClick, OnTouchEventHandle(&PlayClick));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    for (EnumEventType id : kBadgeEvents) {
        events.AddListener(id, EventHandler(this, &UIShopWindow::OnBadgeEvent));
    }
}

void UIShopWindow::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    for (EnumEventType id : kBadgeEvents) {
        events.RemoveListener(id, EventHandler(this, &UIShopWindow::OnBadgeEvent));
    }
}

void UIShopWindow::InitWindow(const std::any&)
{
    // Cleared before the toggle is set, because SetIsOn can run OnToggleChanged at once, and that
    // reads the flag to keep the first tab silent. False means that no tab has been switched on
    // since the opening.
    _isFirst = false;
    if (engine::Toggle* gift = _giftToggle.Get()) {
        gift->SetIsOn(true);
    }
}

void UIShopWindow::JumpNode(GoodsType type)
{
    // Stored before the toggle is touched, since switching it leads to the coroutine that reads
    // both.
    _needJump = true;
    _jumpType = type;
    engine::Toggle* toggle = nullptr;
    switch (type) {
    case GoodsType::Gold:
    case GoodsType::Money:
        toggle = _moneyToggle.Get();
        break;
    case GoodsType::Grenade:
    case GoodsType::Treat:
        toggle = _propToggle.Get();
        break;
    case GoodsType::Chest:
        toggle = _giftToggle.Get();
        break;
    default:
        if (engine::Toggle* gift = _giftToggle.Get()) {
            gift->SetIsOn(true);
        }
        return;
    }
    if (toggle == nullptr) {
        return;
    }
    // Setting a toggle that is already on reports no change, so OnToggleChanged would not run and
    // the jump has to be started here.
    if (toggle->IsOn()) {
        StartJumpNodeLater();
    } else {
        toggle->SetIsOn(true);
    }
}

void UIShopWindow::OnToggleChanged(bool isOn, ShowWindowToggleType type)
{
    if (isOn) {
        if (_isFirst) {
            AudioCtrl::Instance().PlayMultipleSound(GameAudio::tab.str(), false, 1.0f);
        } else {
            _isFirst = true;
        }
        // Only selecting may make a tab; the branch for off asks with create false, so hiding one
        // never builds it.
        if (UIShopSubWindow* tab = SubWindow(type, true)) {
            tab->GetGameObject()->SetActive(true);
            tab->InitSubWindow();
        }
    } else if (UIShopSubWindow* tab = SubWindow(type, false)) {
        tab->GetGameObject()->SetActive(false);
    }
    StartJumpNodeLater();
}

void UIShopWindow::StartJumpNodeLater()
{
    // A coroutine can't be started on an inactive object; the request then stays in _needJump for
    // a later start.
    if (GetGameObject()->ActiveInHierarchy()) {
        StartCoroutine(JumpNodeLater());
    }
}

engine::Coroutine UIShopWindow::JumpNodeLater()
{
    co_await engine::WaitForEndOfFrame();
    // A tab switch can start this coroutine twice, once for the toggle going off and once for the
    // one going on. The first to get here does the jump and clears the flag, and the second
    // leaves.
    if (!_needJump) {
        co_return;
    }
    UIShopSubWindow* tab = nullptr;
    switch (_jumpType) {
    case GoodsType::Gold:
    case GoodsType::Money:
        tab = _moneySubWindow.Get();
        break;
    case GoodsType::Grenade:
    case GoodsType::Treat:
        tab = _propSubWindow.Get();
        break;
    case GoodsType::Chest:
        tab = _giftSubWindow.Get();
        break;
    default:
        break;
    }
    if (tab != nullptr) {
        tab->JumpNode(_jumpType);
    }
    // Cleared even when no tab was found, so that an old request can't scroll a tab selected
    // later.
    _needJump = false;
}

void UIShopWindow::OnBadgeEvent(const BaseEventArgs&)
{
    if (UIFramework::RedDotItem* dot = _shopDotItem.Get()) {
        dot->Check();
    }
}

UIShopSubWindow* UIShopWindow::SubWindow(ShowWindowToggleType type, bool create)
{
    switch (type) {
    case ShowWindowToggleType::Gift:
        return create ? Create(_giftGo, _giftSubWindow) : _giftSubWindow.Get();
    case ShowWindowToggleType::Money:
        return create ? Create(_moneyGo, _moneySubWindow) : _moneySubWindow.Get();
    case ShowWindowToggleType::Prop:
        return create ? Create(_propGo, _propSubWindow) : _propSubWindow.Get();
    }
    return nullptr;
}

template <class T> T* UIShopWindow::Create(const std::shared_ptr<engine::Prefab>& prefab, engine::Ref<T>& slot)
{
    if (T* existing = slot.Get()) {
        return existing;
    }
    if (!prefab) {
        engine::Log::Error("The shop has no template for its tab " + engine::ShortTypeName<T>() + ".");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab, _allPanelGo.Get());
    if (copy == nullptr) {
        return nullptr;
    }
    // The copy is placed at the parent's origin at normal size, whatever the template holds.
    copy->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    copy->GetTransform()->SetLocalScale(engine::Vector3::one);
    T* tab = copy->GetComponent<T>();
    if (tab == nullptr) {
        engine::Log::Error("The shop's tab template has no " + engine::ShortTypeName<T>() + "; it is left out.");
        // The copy is removed so that it doesn't stay in the panel without a tab to control it;
        // the slot remains empty, and the next selection tries again.
        engine::Object::Destroy(copy);
        return nullptr;
    }
    slot = tab;
    return tab;
}

} // namespace Tarnwood

/*
 * Carries a view from creation to teardown. Create sets up the message table, obtains a panel,
 * prepares it for sorting and attaches listeners; Destroy gives up the registrations and closes
 * the sub views. The panel is either a template copy that the view makes and destroys itself, or
 * an object handed in from outside that is only shown and hidden. Control events arrive through
 * the handlers built by Hooks, game messages through HandleMessage. Without a manager, the
 * sorting, blur and outside-touch requests do nothing.
 */
#include "ui/mallow/views/UIBase.h"

#include "core/mallow/messages/GameEventMgr.h"
#include "core/mallow/utils/CommonUtil.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "platform/assets/AssetLoader.h"
#include "ui/mallow/listeners/OtherEventListenner.h"
#include "ui/mallow/listeners/UGUIEventListener.h"
#include "ui/mallow/views/GUIHelper.h"
#include "ui/mallow/views/ParticleOrderAutoSorter.h"
#include "ui/mallow/views/SorterTag.h"
#include "ui/mallow/views/UIMgr.h"
#include "ui/mallow/views/UIViewTemplates.h"

#include <algorithm>

namespace MallowFramework {

UIBase::UIBase(int resId, MallowFramework::UILevel uiLevel, UIDepth depth)
    : ResId(resId), UILevel(uiLevel), uiCreateType(UICreateType::Res), uiDepthLayer(depth)
{}

// Expects a panel to be handed in, as CreateWithGO does. If Create runs before that, it sets up
// the message table and stops there.
UIBase::UIBase(UIDepth depth) : ResId(0), uiCreateType(UICreateType::Go), uiDepthLayer(depth) {}

UIBase::~UIBase()
{
    // A view that goes away while controls it listened to stay must leave nothing that calls it.
    ledger_.RemoveEverything();
    // A view can be deleted without Destroy having run, so the sorter is told here as well.
    if (manager_ != nullptr) {
        manager_->GetUISorterMgr().Forget(this);
    }
}

bool UIBase::IsShow() const
{
    // Looks at the panel's own flag, so a panel switched on below an inactive parent still counts
    // as shown.
    const engine::GameObject* panel = panel_.Get();
    return panel != nullptr && panel->ActiveSelf();
}

int UIBase::Layer() const
{
    const engine::GameObject* panel = panel_.Get();
    return panel ? panel->Layer() : -1;
}

void UIBase::SetLayer(int layer)
{
    if (engine::GameObject* panel = panel_.Get()) {
        panel->SetLayer(layer);
    }
}

void UIBase::Show(bool isActive)
{
    if (engine::GameObject* panel = panel_.Get()) {
        panel->SetActive(isActive);
    }
    // Runs even when there is no panel, so overrides must not assume one.
    OnShow(isActive);
}

void UIBase::CreateWithGO(engine::GameObject* panel, MallowFramework::UILevel uiLevel)
{
    panel_ = panel;
    Name = panel ? panel->Name() : std::string();
    ResId = 0;
    UILevel = uiLevel;
    // Makes this a borrowed-panel view whichever constructor was used, so Destroy will hide the
    // panel instead of destroying it. Name is replaced too, and since it prefixes the message keys
    // it must be settled before RegisterEvent is called.
    uiCreateType = UICreateType::Go;
}

// --- messages ---

bool UIBase::IsHasHandler(GameEvent& evt)
{
    const EventData* data = EventDataOf(evt);
    return evt.EventType == EventType::UIMsg && msgHanderDic && data && msgHanderDic->count(data->Cmd) > 0;
}

bool UIBase::HandleMessage(GameEvent& evt)
{
    if (!IsHasHandler(evt)) {
        return false;
    }
    const EventData& data = *EventDataOf(evt);
    // The handler is copied out of the table before it runs. It may unregister itself or close the
    // view, which drops the table, and the function being executed must survive that.
    MsgHandler handler = msgHanderDic->at(data.Cmd);
    handler(data);
    return true;
}

void UIBase::InitRegisterHandler()
{
    GameEventMgr::GetInstance().RegisterHandler(EventType::UIMsg, this);
    // Every Create starts with an empty table, so handlers from an earlier opening are gone and
    // have to be registered again, for example in OnCreate.
    msgHanderDic = std::make_unique<std::map<std::string, MsgHandler>>();
}

void UIBase::UnRegisterHandler()
{
    GameEventMgr::GetInstance().UnRegisterHandler(this);
    msgHanderDic.reset();
}

void UIBase::RegisterEvent(const std::string& evt, MsgHandler msgHandler)
{
    // There is no table before Create or after Destroy, and registrations made then are ignored.
    if (!msgHandler || !msgHanderDic) {
        return;
    }
    // Incoming commands are looked up unchanged, so the sender must include the view's name: a
    // view named "Bag" that registers "Open" answers to the command "BagOpen". A second
    // registration of the same key leaves the first handler in place.
    const std::string key = Name + evt;
    if (msgHanderDic->count(key) > 0) {
        engine::Log::Warning(engine::Format("消息{0}重复注册！", evt));
        return;
    }
    msgHanderDic->emplace(key, std::move(msgHandler));
}

void UIBase::UnRegisterEvent(const std::string& evt)
{
    if (msgHanderDic) {
        msgHanderDic->erase(Name + evt);
    }
}

// --- listeners ---

ListenerHooks UIBase::Hooks()
{
    // Each slot filled here holds exactly one handler, which is why AddOtherEventHandler can call
    // front() without testing for an empty list. The handlers are bound to this object, so they
    // have to be taken off before the view dies.
    ListenerHooks h;
    h.onClick = {UIEventHandler(this, &UIBase::onClick)};
    h.onDown = {UIEventHandler(this, &UIBase::onDown)};
    h.onUp = {UIEventHandler(this, &UIBase::onUp)};
    h.onDownDetail = {UIDragEventHandlerDetail(this, &UIBase::onDownDetail)};
    h.onUpDetail = {UIDragEventHandlerDetail(this, &UIBase::onUpDetail)};
    h.onEnter = {UIEventHandler(this, &UIBase::onEnter)};
    h.onExit = {UIEventHandler(this, &UIBase::onExit)};
    h.onDrop = {UIEventHandler(this, &UIBase::onDrop)};
    h.onBeginDrag = {UIDragEventHandlerDetail(this, &UIBase::onBeginDrag)};
    h.onDrag = {UIDragEventHandlerDetail(this, &UIBase::onDrag)};
    h.onEndDrag = {UIDragEventHandlerDetail(this, &UIBase::onEndDrag)};
    h.onSelect = {UIEventHandler(this, &UIBase::onSelect)};
    h.onDeSelect = {UIEventHandler(this, &UIBase::onDeSelect)};
    h.onScroll = {UIEventHandler(this, &UIBase::onScroll)};
    h.onCancel = {UIEventHandler(this, &UIBase::onCancel)};
    h.onSubmit = {UIEventHandler(this, &UIBase::onSubmit)};
    h.onMove = {UIEventHandler(this, &UIBase::onMove)};
    h.onUpdateSelected = {UIEventHandler(this, &UIBase::onUpdateSelected)};
    h.onInitializePotentialDrag = {UIEventHandler(this, &UIBase::onInitializePotentialDrag)};
    h.onEvent = {UIEventNameHandler(this, &UIBase::onEvent)};
    h.onStrValueChange = {StrValueChangeAction(this, &UIBase::onStrValueChange)};
    h.onEditEnd = {StrValueChangeAction(this, &UIBase::onEditEnd)};
    h.onBoolValueChange = {BoolValueChangeAction(this, &UIBase::onBoolValueChange)};
    h.onFloatValueChange = {FloatValueChangeAction(this, &UIBase::onFloatValueChange)};
    return h;
}

void UIBase::AttachListener(engine::GameObject* obj)
{
    for (engine::ScrollRect* scroll : ListenerWiring::ScrollViewsBelow(obj)) {
        AddOtherEventListenner(scroll);
    }
    for (engine::Selectable* control : ListenerWiring::ControlsBelow(obj)) {
        AddEventaHandler(control);
    }
}

void UIBase::AddOtherEventListenner(engine::ScrollRect* scrollView)
{
    if (scrollView == nullptr) {
        return;
    }
    engine::GameObject* go = scrollView->GetGameObject();
    OtherEventListenner* other = go->GetOrAddComponent<OtherEventListenner>();
    ledger_.Append(go, other, other->onEvent, UIEventNameHandler(this, &UIBase::onEvent));
}

void UIBase::AddEventaHandler(engine::Selectable* control)
{
    if (control == nullptr) {
        return;
    }
    // When the claim yields no listener, AddEventHandlerEx is not reached and the control is left
    // without this view's handlers.
    if (UGUIEventListener* listener = ListenerWiring::Claim(control, this)) {
        AddEventHandlerEx(listener);
    }
}

void UIBase::AddEventHandlerEx(UGUIEventListener* listener)
{
    if (listener != nullptr) {
        ListenerWiring::Append(ledger_, *listener, Hooks());
    }
}

void UIBase::AddOtherEventHandler(engine::GameObject* go)
{
    if (go == nullptr) {
        return;
    }
    const ListenerHooks hooks = Hooks();
    OtherEventListenner* other = go->GetOrAddComponent<OtherEventListenner>();
    ledger_.Append(go, other, other->inputvalueChangeAction, hooks.onStrValueChange.front());
    ledger_.Append(go, other, other->inputeditEndAction, hooks.onEditEnd.front());
    ledger_.Append(go, other, other->togglevalueChangeAction, hooks.onBoolValueChange.front());
    // The slider and the scroll bar share the float handler, so onFloatValueChange receives the
    // changes of both.
    ledger_.Append(go, other, other->slidervalueChangeAction, hooks.onFloatValueChange.front());
    ledger_.Append(go, other, other->scrollbarvalueChangeAction, hooks.onFloatValueChange.front());
    ledger_.Append(go, other, other->onEvent, hooks.onEvent.front());
}

void UIBase::UnAttachListener(engine::GameObject* obj)
{
    for (engine::Selectable* control : ListenerWiring::ControlsBelow(obj)) {
        RemoveEventHandler(control->GetGameObject());
    }
}

void UIBase::RemoveEventHandler(engine::GameObject* obj)
{
    // Listeners that belong to another owner are left untouched.
    if (ListenerWiring::Owns(obj, this)) {
        ledger_.RemoveAll(obj);
    }
}

// --- lifecycle ---

void UIBase::Open()
{
    Create();
}

void UIBase::Close()
{
    Destroy();
}

engine::GameObject* UIBase::MakePanel()
{
    const std::string path = UIViewTemplates::PathOf(ResId);
    if (path.empty()) {
        engine::Log::Error(engine::Format("UIBase: no view template for the resource id {0}.", ResId));
        return nullptr;
    }
    std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>(path);
    if (!prefab) {
        engine::Log::Error("UIBase: the view template " + path + " is missing.");
        return nullptr;
    }
    engine::GameObject* root = GUIHelper::GetUIRootObj();
    // If the UI root could not be made, the panel is still created, only without a parent.
    return engine::Instantiate(prefab, root ? root->GetTransform() : nullptr);
}

void UIBase::Create()
{
    // Comes first so that OnCreate finds a table to register into. It also takes effect when no
    // panel can be obtained and the rest is skipped.
    InitRegisterHandler();
    if (uiCreateType == UICreateType::Go) {
        if (engine::GameObject* panel = panel_.Get()) {
            panel->SetActive(true);
        }
    } else {
        // A second Create without a Destroy in between replaces the old copy instead of leaving
        // two on screen.
        if (engine::GameObject* old = panel_.Get()) {
            engine::Object::Destroy(old);
        }
        panel_ = MakePanel();
        if (Name.empty() && panel_.Get()) {
            Name = panel_->Name();
        }
    }
    engine::GameObject* panel = panel_.Get();
    if (panel == nullptr) {
        return;
    }
    if (sortEnable) {
        sorterTag_ = panel->GetOrAddComponent<SorterTag>();
        engine::Canvas* canvas = panel->GetOrAddComponent<engine::Canvas>();
        // Gives the panel a sorting order of its own instead of its parent canvas's. A nested
        // canvas also needs its own raycaster for its controls to receive input, and the particle
        // sorter keeps effects in step with the new order. The panel is passed to the sorter only
        // after these parts are in place.
        canvas->SetOverrideSorting(true);
        uiCanvas_ = canvas;
        panel->GetOrAddComponent<engine::GraphicRaycaster>();
        panel->GetOrAddComponent<ParticleOrderAutoSorter>();
        if (manager_ != nullptr) {
            manager_->GetUISorterMgr().AddPanel(this);
        }
    }
    // Only controls present now are covered; those that OnCreate adds need an AttachListener call
    // of their own. OnShow then receives the real state, so a template saved inactive reports
    // false.
    AttachListener(panel);
    OnCreate();
    OnShow(IsShow());
}

void UIBase::Destroy()
{
    if (sortEnable && manager_ != nullptr) {
        manager_->GetUISorterMgr().RemovePanel(this);
    }
    // Sub views go before the panel, because attached ones live on its children and would lose
    // their objects along with it.
    DestroySubPanels();
    UnRegisterHandler();
    if (engine::GameObject* panel = panel_.Get()) {
        // Done while the panel still exists, since the controls are found by walking it. A
        // borrowed panel lives on and would otherwise keep calling this view.
        UnAttachListener(panel);
    }
    // The enum is written with its namespace because the member of the same name hides it inside
    // the class.
    if (UILevel == MallowFramework::UILevel::Level1) {
        CommonUtil::DestroyUIBlur();
    }
    if (uiCreateType == UICreateType::Res) {
        if (engine::GameObject* panel = panel_.Get()) {
            engine::Object::Destroy(panel);
        }
        // Cleared at once so that IsShow and Layer report no panel from here on.
        panel_ = nullptr;
    } else {
        // Closing a borrowed panel therefore also calls OnShow(false), which the template branch
        // does not do.
        Show(false);
    }
    OnDestroy();
}

void UIBase::UpdateUI(const EventData* data)
{
    // A null argument keeps the data from the previous update.
    if (data != nullptr) {
        eventData = *data;
    }
}

void UIBase::onEvent(const std::string& eventName)
{
    // Reports clicks to the manager under this view's name and ignores other events. An override
    // that does not call this version stops those reports.
    if (eventName == "onClick" && manager_ != nullptr) {
        manager_->NotifyDisappear(Name);
    }
}

// --- sub views ---

void UIBase::AttachSubPanel(const std::string& subPanelPath, const std::shared_ptr<UIBase>& subUI,
                            MallowFramework::UILevel uiLevel)
{
    // The path is resolved below this view's panel, so the panel must exist first, as it does by
    // the time OnCreate runs.
    engine::GameObject* child = CommonUtil::FindChildByPath(panel_.Get(), subPanelPath);
    if (subPanelPath.empty() || child == nullptr || !subUI) {
        return;
    }
    // Only binds the child object to the sub view; its Create is not called here, although this
    // view's Destroy will call its Destroy.
    subUI->CreateWithGO(child, uiLevel);
    if (!subUIList) {
        subUIList = std::make_unique<std::vector<std::shared_ptr<UIBase>>>();
    }
    subUIList->push_back(subUI);
}

void UIBase::RegisterSubPanel(const std::shared_ptr<UIBase>& subUI)
{
    if (!subUI) {
        return;
    }
    // The sub view takes over this view's depth layer but keeps its own panel and level, unlike
    // one added by AttachSubPanel.
    subUI->uiDepthLayer = uiDepthLayer;
    if (!subUIList) {
        subUIList = std::make_unique<std::vector<std::shared_ptr<UIBase>>>();
    }
    subUIList->push_back(subUI);
}

void UIBase::DetchSubPanel(const std::shared_ptr<UIBase>& subUI)
{
    if (!subUIList) {
        subUIList = std::make_unique<std::vector<std::shared_ptr<UIBase>>>();
    }
    // Removes every entry for this view from the list without closing it.
    std::erase(*subUIList, subUI);
}

void UIBase::DestroySubPanels()
{
    if (!subUIList) {
        subUIList = std::make_unique<std::vector<std::shared_ptr<UIBase>>>();
    }
    // The list is moved out before the loop, so a sub view that detaches itself while closing
    // cannot disturb the iteration, and the local pointers keep the views alive until it ends. The
    // clear gives the moved-from list a definite empty state.
    std::vector<std::shared_ptr<UIBase>> subs = std::move(*subUIList);
    subUIList->clear();
    for (const std::shared_ptr<UIBase>& sub : subs) {
        sub->Destroy();
        sub->SetPanel(nullptr);
    }
}

std::vector<std::shared_ptr<UIBase>> UIBase::SubViews() const
{
    // Returns a copy, so a caller can open or close sub views while going through it.
    return subUIList ? *subUIList : std::vector<std::shared_ptr<UIBase>>{};
}

// --- forwarded to the manager ---

void UIBase::BringTop()
{
    if (manager_ != nullptr) {
        manager_->GetUISorterMgr().MovePanelToTop(this);
    }
}

void UIBase::ShowUIBlur()
{
    if (manager_ != nullptr) {
        manager_->ShowUIBlur(this);
    }
}

void UIBase::SetOutTouchDisappear()
{
    if (manager_ != nullptr) {
        manager_->SetOutTouchDisappear(this);
    }
}

} // namespace MallowFramework

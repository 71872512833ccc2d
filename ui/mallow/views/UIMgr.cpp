/*
 * Keeps views under text keys and drives them by direct call or by UI-channel messages, whose
 * command picks a handler that calls the same methods. The key map shares ownership of the views,
 * while the lists for dismissing and for group hiding hold raw pointers, so a view has to leave
 * those lists before the map lets it go. The head-up part hands out containers from groups of
 * limited size, placed under a board made in the constructor.
 */
#include "ui/mallow/views/UIMgr.h"

#include "core/mallow/messages/GameEventMgr.h"
#include "core/mallow/utils/CommonHelper.h"
#include "core/mallow/utils/CommonUtil.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "ui/mallow/binding/UILoading.h"
#include "ui/mallow/binding/UILogin.h"
#include "ui/mallow/views/GUIHelper.h"

#include <algorithm>

namespace MallowFramework {

namespace {

engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchored,
                             const engine::Vector3& scale)
{
    engine::GameObject* go = engine::GameObject::CreateWithRectTransform(name);
    if (parent != nullptr) {
        go->GetTransform()->SetParent(parent, false);
    }
    go->SetLayer(engine::LayerMask::NameToLayer("UI"));
    go->GetRectTransform()->SetAnchoredPosition(anchored);
    go->GetTransform()->SetLocalScale(scale);
    return go;
}

// A missing or empty list, or an argument of another type, gives an empty string: the pointer form
// of any_cast answers null instead of throwing.
std::string FirstArgument(const EventData& data)
{
    if (!data.ParaList || data.ParaList->empty()) {
        return {};
    }
    const std::any& first = data.ParaList->front();
    if (const auto* text = std::any_cast<std::string>(&first)) {
        return *text;
    }
    // A string literal put into std::any is held as const char*, which the std::string cast above
    // does not match.
    if (const auto* chars = std::any_cast<const char*>(&first)) {
        return *chars;
    }
    return {};
}

} // namespace

UIMgr::UIMgr() : uiSorterMgr(1, 8000)
{
    // The table is filled before registering, so a message arriving right afterwards finds its
    // command.
    msgHanderDic["OpenUIWithReturn"] = [this](const EventData& data) { OpenUIWithReturn(FirstArgument(data)); };
    msgHanderDic["CloseUI"] = [this](const EventData& data) { Close(FirstArgument(data)); };
    GameEventMgr::GetInstance().RegisterHandler(EventType::UIMsg, this);

    engine::GameObject* uiRoot = GUIHelper::GetUIRootObj();
    engine::GameObject* board = MakeRect("HUDTopBoardRoot", uiRoot ? uiRoot->GetTransform() : nullptr,
                                         engine::Vector2::zero, engine::Vector3::one);
    auto* canvas = board->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    const engine::Canvas* rootCanvas = GUIHelper::GetUIRoot();
    // Two below the root canvas: a root at 10 gives 8; no root counts as 0 and gives -2.
    canvas->SetSortingOrder((rootCanvas ? rootCanvas->SortingOrder() : 0) - 2);
    hudTopBoardRoot_ = board;
    engine::GameObject* cache = engine::GameObject::Create("HUDTopBoradCache");
    engine::Object::DontDestroyOnLoad(cache);
    cache->SetActive(false);
    hudTopBoradCache_ = cache;

    AddView("UILogin", std::make_shared<UILogin>());
    AddView("UILoading", std::make_shared<UILoading>());
}

// Views are shared and may outlive the manager, so each loses its back pointer here.
UIMgr::~UIMgr()
{
    for (auto& [key, view] : uiList) {
        view->SetManager(nullptr);
    }
}

bool UIMgr::Open(const std::string& uiType)
{
    std::shared_ptr<UIBase>* view = uiList.Find(uiType);
    if (view == nullptr) {
        return false;
    }
    // The local copy keeps the view alive if opening it removes its own key, which would also
    // invalidate the pointer into the map.
    std::shared_ptr<UIBase> keep = *view;
    keep->Open();
    return keep->IsShow();
}

void UIMgr::Close(const std::string& uiType)
{
    if (std::shared_ptr<UIBase>* view = uiList.Find(uiType)) {
        std::shared_ptr<UIBase> keep = *view;
        keep->Close();
    }
}

void UIMgr::Destroy(const std::string& uiType)
{
    if (std::shared_ptr<UIBase>* view = uiList.Find(uiType)) {
        std::shared_ptr<UIBase> keep = *view;
        keep->Destroy();
    }
}

void UIMgr::UpdateUI(const std::string& uiType, const EventData* eventData)
{
    if (std::shared_ptr<UIBase>* view = uiList.Find(uiType)) {
        (*view)->UpdateUI(eventData);
    }
}

std::shared_ptr<UIBase> UIMgr::GetViewByType(const std::string& uiType)
{
    if (std::shared_ptr<UIBase>* view = uiList.Find(uiType)) {
        return *view;
    }
    engine::Log::Warning(engine::Format("UIMgr中不包含类型为{0}的UI", uiType));
    return nullptr;
}

// The first view under a key wins; a second one is logged and dropped without getting this
// manager.
void UIMgr::AddView(const std::string& uiType, std::shared_ptr<UIBase> ui)
{
    if (uiList.ContainsKey(uiType)) {
        engine::Log::Error(engine::Format("添加类型为{0}的UI到UIMgr中失败！", uiType));
        return;
    }
    if (ui) {
        ui->SetManager(this);
    }
    uiList.Set(uiType, std::move(ui));
}

void UIMgr::RemoveViewByType(const std::string& uiType)
{
    if (std::shared_ptr<UIBase>* view = uiList.Find(uiType); view && *view) {
        // Both lists must lose the raw pointer before Remove drops a reference that may be the
        // last one.
        std::erase(outTouchList, view->get());
        std::erase(recordList, view->get());
        (*view)->SetManager(nullptr);
    }
    uiList.Remove(uiType);
}

void UIMgr::OpenUIWithReturn(const std::string& uiType)
{
    if (CommonHelper::CheckFuncOpen(uiType, true) == CheckFuncResult::True) {
        Open(uiType);
    }
}

bool UIMgr::IsHasHandler(GameEvent& evt)
{
    const EventData* data = EventDataOf(evt);
    return evt.EventType == EventType::UIMsg && data && msgHanderDic.count(data->Cmd) > 0;
}

bool UIMgr::HandleMessage(GameEvent& evt)
{
    // This check also proves that the event data exists and its command is in the table, which the
    // dereference and at() below rely on.
    if (!IsHasHandler(evt)) {
        return false;
    }
    const EventData& data = *EventDataOf(evt);
    MsgHandler handler = msgHanderDic.at(data.Cmd);
    handler(data);
    return true;
}

void UIMgr::SetOutTouchDisappear(UIBase* ui)
{
    if (ui != nullptr && std::find(outTouchList.begin(), outTouchList.end(), ui) == outTouchList.end()) {
        outTouchList.push_back(ui);
    }
}

void UIMgr::NotifyDisappear(const std::string& panelName)
{
    for (auto it = outTouchList.begin(); it != outTouchList.end(); ++it) {
        if ((*it)->Name != panelName) {
            UIBase* dismissed = *it;
            // Unlisting comes before Close, whose hooks may change this list and invalidate the
            // iterator. With A and B listed and "A" passed in, A is skipped and stays listed, B is
            // closed, and the search ends.
            outTouchList.erase(it);
            dismissed->Close();
            return;
        }
    }
}

// Records only views shown at this moment, so PopAndShowAllUI does not bring up ones that were
// already hidden. Each call starts a new record.
void UIMgr::StashAndHideAllUI(const std::string&, const std::vector<std::string>& extUITypes)
{
    recordList.clear();
    for (auto& [key, view] : uiList) {
        if (view->IsShow() && std::find(extUITypes.begin(), extUITypes.end(), key) == extUITypes.end()) {
            recordList.push_back(view.get());
            view->Show(false);
        }
    }
}

void UIMgr::PopAndShowAllUI()
{
    // Works on a moved-out list, so an OnShow hook that changes recordList does not disturb the
    // loop; the clear gives the moved-from vector a definite empty state.
    std::vector<UIBase*> recorded = std::move(recordList);
    recordList.clear();
    for (UIBase* view : recorded) {
        view->Show(true);
    }
}

void UIMgr::CloseUIByLevel(MallowFramework::UILevel level)
{
    // The copied pointers keep the loop valid and the views alive while Close runs, even if it
    // adds or removes keys.
    std::vector<std::shared_ptr<UIBase>> views = uiList.Values();
    for (const std::shared_ptr<UIBase>& view : views) {
        if (view->UILevel == level) {
            view->Close();
        }
    }
}

void UIMgr::ShowUIBlur(UIBase* ui)
{
    if (ui != nullptr) {
        CommonUtil::ShowUIBlur(ui->Panel(), ui->Name);
    }
}

void UIMgr::SetBlurRawImage(engine::RawImage* rawImage)
{
    CommonUtil::SetBlurRawImage(rawImage);
}

engine::RawImage* UIMgr::CreateUIBlur(UIBase* ui, const std::string& blurName)
{
    return ui ? CommonUtil::CreateUIBlur(ui->Panel(), blurName) : nullptr;
}

engine::GameObject* UIMgr::CreateHUD(const std::string& name)
{
    engine::GameObject* group = GetHUDTopBoardRoot();
    return MakeRect(name, group ? group->GetTransform() : nullptr, engine::Vector2::zero, engine::Vector3::one);
}

engine::GameObject* UIMgr::GetHUDTopBoardRoot()
{
    // Groups whose object is gone are dropped first, because the loop below uses each one without
    // a null check.
    std::erase_if(HUDBoardList, [](const engine::Ref<engine::GameObject>& g) { return !g.Get(); });
    for (const engine::Ref<engine::GameObject>& group : HUDBoardList) {
        // A group with 24 children still takes one more; at 25 it is passed over.
        if (group->ChildCount() < HUDLimitSize) {
            return group.Get();
        }
    }
    return CreateHUDBoardTopGroup();
}

engine::GameObject* UIMgr::CreateHUDBoardTopGroup()
{
    engine::GameObject* group = nullptr;
    engine::GameObject* cache = hudTopBoradCache_.Get();
    if (cache != nullptr && cache->ChildCount() > 0) {
        // Reparenting below takes the group out of the cache, so the next call cannot pick it
        // again.
        group = cache->Child(0);
    } else {
        group = MakeRect("group", nullptr, engine::Vector2(1.0f, 1.0f), engine::Vector3::one);
    }
    engine::GameObject* board = hudTopBoardRoot_.Get();
    group->GetTransform()->SetParent(board ? board->GetTransform() : nullptr, false);
    group->GetTransform()->SetLocalScale(engine::Vector3::one);
    group->GetTransform()->SetAsFirstSibling();
    // Runs after the new group is placed, and makes the host group if needed, so that one ends up
    // last.
    GetHostHUDRoot()->GetTransform()->SetAsLastSibling();
    HUDBoardList.emplace_back(group);
    return group;
}

// The zero scale is what hides this group; it is not deactivated. It is made again if its object
// has gone.
engine::GameObject* UIMgr::GetHostHUDRoot()
{
    if (!hostHUDTopRoot_.Get()) {
        engine::GameObject* board = hudTopBoardRoot_.Get();
        hostHUDTopRoot_ = MakeRect("host_group", board ? board->GetTransform() : nullptr, engine::Vector2::zero,
                                   engine::Vector3::zero);
    }
    return hostHUDTopRoot_.Get();
}

} // namespace MallowFramework

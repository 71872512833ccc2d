#pragma once

#include "core/mallow/messages/GameEvent.h"
#include "core/mallow/roles/IViewManager.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Ref.h"
#include "ui/mallow/views/UIBase.h"
#include "ui/mallow/views/UISorterMgr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RawImage;
} // namespace engine

namespace MallowFramework {

/// The older framework's view manager: views by a text key, opened and closed directly or by the UI channel's
/// "OpenUIWithReturn" and "CloseUI" messages, closed by level, hidden and shown again as a group, dismissed when
/// another view is clicked, with a blurred backdrop and containers for head-up labels, and every open view's
/// canvases in one sorting order. It registers the views "UILogin" and "UILoading". Main thread only.
class UIMgr : public IViewManager, public IEventHandler
{
public:
    /// Labels per head-up group.
    static constexpr int HUDLimitSize = 25;

    /// Registers with the message manager on UIMsg, makes the head-up roots under the UI root and registers the
    /// sample views.
    UIMgr();
    ~UIMgr() override;
    UIMgr(const UIMgr&) = delete;
    UIMgr& operator=(const UIMgr&) = delete;

    bool Open(const std::string& uiType) override;
    void Close(const std::string& uiType) override;
    void Destroy(const std::string& uiType) override;
    void UpdateUI(const std::string& uiType, const EventData* eventData) override;
    std::shared_ptr<UIBase> GetViewByType(const std::string& uiType) override;
    void AddView(const std::string& uiType, std::shared_ptr<UIBase> ui) override;
    void RemoveViewByType(const std::string& uiType) override;
    void OpenUIWithReturn(const std::string& uiType) override;

    bool HandleMessage(GameEvent& evt) override;
    bool IsHasHandler(GameEvent& evt) override;

    /// Lists a view (once) among those that close when another view is clicked.
    void SetOutTouchDisappear(UIBase* ui);
    /// Closes the first listed view whose name differs from `panelName`, and unlists it.
    void NotifyDisappear(const std::string& panelName);
    /// Hides every shown view whose key is not in `extUITypes`, remembering them.
    void StashAndHideAllUI(const std::string& uiType, const std::vector<std::string>& extUITypes);
    /// Shows the remembered views again, in order.
    void PopAndShowAllUI();
    /// Closes every view of the level.
    void CloseUIByLevel(MallowFramework::UILevel level);
    /// The view's blurred backdrop "blur_{Name}", refreshed or made.
    void ShowUIBlur(UIBase* ui);
    void SetBlurRawImage(engine::RawImage* rawImage);
    engine::RawImage* CreateUIBlur(UIBase* ui, const std::string& blurName);
    /// The sorter of every view.
    UISorterMgr& GetUISorterMgr() { return uiSorterMgr; }

    /// A head-up container under the first group with room.
    engine::GameObject* CreateHUD(const std::string& name);
    /// The first group with fewer than HUDLimitSize labels, or a new one.
    engine::GameObject* GetHUDTopBoardRoot();
    /// A group from the cache, or a new one, first under the head-up root; the host group stays last.
    engine::GameObject* CreateHUDBoardTopGroup();
    /// The hidden host group, made once.
    engine::GameObject* GetHostHUDRoot();
    /// The head-up root and its cache.
    engine::GameObject* HUDTopBoardRoot() const { return hudTopBoardRoot_.Get(); }
    engine::GameObject* HUDTopBoradCache() const { return hudTopBoradCache_.Get(); }
    /// The groups in use.
    size_t HUDGroupCount() const { return HUDBoardList.size(); }

    /// The keys registered, in order.
    std::vector<std::string> Keys() const { return uiList.Keys(); }

private:
    engine::OrderedMap<std::string, std::shared_ptr<UIBase>> uiList;
    std::vector<UIBase*> outTouchList;
    std::vector<UIBase*> recordList;
    std::map<std::string, MsgHandler> msgHanderDic;
    UISorterMgr uiSorterMgr;
    engine::Ref<engine::GameObject> hudTopBoardRoot_;
    engine::Ref<engine::GameObject> hudTopBoradCache_;
    std::vector<engine::Ref<engine::GameObject>> HUDBoardList;
    engine::Ref<engine::GameObject> hostHUDTopRoot_;
};

} // namespace MallowFramework

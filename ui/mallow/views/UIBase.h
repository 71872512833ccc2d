#pragma once

#include "core/mallow/messages/GameEvent.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Ref.h"
#include "ui/mallow/listeners/IUGUIEventHandler.h"
#include "ui/mallow/listeners/ListenerWiring.h"
#include "ui/mallow/views/UIEnums.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class ScrollRect;
class Selectable;
} // namespace engine

namespace MallowFramework {

class SorterTag;
class UGUIEventListener;
class UIMgr;

/// A view of the older framework's UI: a panel (made from its resource id, or an existing object it wraps) whose
/// controls' touch events reach the view's hooks by control name, its own messages on the UI channel, sub views,
/// and a place in the sorting of all views. Opening creates it, closing destroys it. Main thread only.
class UIBase : public IEventHandler, public IUGUIEventHandler
{
public:
    /// A view that makes its panel from a resource id (its name comes from the panel unless set).
    UIBase(int resId, UILevel uiLevel, UIDepth depth);
    /// A view that wraps an existing object (CreateWithGO).
    explicit UIBase(UIDepth depth);
    ~UIBase() override;

    // --- state ---
    /// The view's root object.
    engine::GameObject* Panel() const { return panel_.Get(); }
    void SetPanel(engine::GameObject* panel) { panel_ = panel; }
    int ResId = 0;
    std::string Name;
    MallowFramework::UILevel UILevel = MallowFramework::UILevel::None;
    UICreateType uiCreateType = UICreateType::Res;
    /// The last data given to UpdateUI.
    std::optional<EventData> eventData;
    UIDepth uiDepthLayer = UIDepth::Normal;
    /// Whether the view takes part in sorting.
    bool sortEnable = true;
    /// The manager that registered the view, or null.
    UIMgr* Manager() const { return manager_; }
    void SetManager(UIMgr* manager) { manager_ = manager; }
    /// The sorter tag and canvas the view gave its panel.
    SorterTag* sorterTag() const { return sorterTag_.Get(); }
    engine::Canvas* uiCanvas() const { return uiCanvas_.Get(); }

    /// Whether the panel exists and is active by itself.
    bool IsShow() const;
    /// The panel's layer (-1 without a panel).
    int Layer() const;
    void SetLayer(int layer);
    /// Sets the panel's active state, then OnShow.
    void Show(bool isActive);
    /// Adopts an existing object as panel: its name becomes Name, resource id 0, type Go.
    void CreateWithGO(engine::GameObject* panel, MallowFramework::UILevel uiLevel);

    // --- messages ---
    /// Handles UI-channel messages whose EventData's command is in the view's table.
    bool HandleMessage(GameEvent& evt) override;
    bool IsHasHandler(GameEvent& evt) override;
    /// Registers with the message manager on UIMsg with a new, empty table.
    void InitRegisterHandler();
    /// Leaves the message manager and drops the table.
    void UnRegisterHandler();
    /// Stores the handler under Name + evt (a key already present keeps its handler, with a warning).
    void RegisterEvent(const std::string& evt, MsgHandler msgHandler);
    /// Removes Name + evt.
    void UnRegisterEvent(const std::string& evt);

    // --- listeners ---
    /// Scroll views below get this view's event-name hook; every control below gets a listener with its hooks.
    void AttachListener(engine::GameObject* obj) override;
    /// Every control below loses this view's hooks.
    void UnAttachListener(engine::GameObject* obj) override;
    /// Takes this view's hooks off the object's listeners, when this view owns them.
    void RemoveEventHandler(engine::GameObject* obj) override;
    /// The scroll view's value listener calls onEvent.
    void AddOtherEventListenner(engine::ScrollRect* scrollView);
    /// The listener rule for one control, then this view's hooks appended.
    void AddEventaHandler(engine::Selectable* control);
    /// Appends this view's hooks to a listener (and to its object's value listener).
    void AddEventHandlerEx(UGUIEventListener* listener);
    /// Appends this view's value hooks to the object's value listener (added when missing).
    void AddOtherEventHandler(engine::GameObject* go);

    // --- lifecycle ---
    /// Create().
    virtual void Open();
    /// Destroy().
    virtual void Close();
    /// Called with the panel's state whenever it is shown or hidden, and after creation.
    virtual void OnShow(bool isShow) {}
    /// Registers, makes or activates the panel, gives it the sorting components, attaches the listeners, then
    /// OnCreate and OnShow.
    virtual void Create();
    virtual void OnCreate() {}
    /// Leaves the sorting, destroys the sub views, unregisters, takes the listeners off, and destroys (Res) or
    /// hides (Go) the panel; then OnDestroy.
    virtual void Destroy();
    virtual void OnDestroy() {}
    /// Keeps the data when there is some.
    virtual void UpdateUI(const EventData* data);

    // --- hooks: the name of the control's object first ---
    virtual void onClick(const std::string& name) {}
    virtual void onDown(const std::string& name) {}
    virtual void onUp(const std::string& name) {}
    virtual void onEnter(const std::string& name) {}
    virtual void onInitializePotentialDragHandle(const std::string& name) {}
    virtual void onUpdateSelected(const std::string& name) {}
    virtual void onMove(const std::string& name) {}
    virtual void onSubmit(const std::string& name) {}
    virtual void onCancel(const std::string& name) {}
    virtual void onScroll(const std::string& name) {}
    virtual void onDeSelect(const std::string& name) {}
    virtual void onSelect(const std::string& name) {}
    virtual void onEndDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) {}
    virtual void onDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) {}
    virtual void onBeginDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) {}
    virtual void onDrop(const std::string& name) {}
    virtual void onExit(const std::string& name) {}
    virtual void onStrValueChange(const std::string& name, const std::string& value) {}
    virtual void onIntValueChange(const std::string& name, int value) {}
    virtual void onRectValueChange(const std::string& name, engine::Vector2 value) {}
    virtual void onFloatValueChange(const std::string& name, float value) {}
    virtual void onBoolValueChange(const std::string& name, bool isSelect) {}
    virtual void onEditEnd(const std::string& name, const std::string& value) {}
    virtual void onInitializePotentialDrag(const std::string& name) {}
    virtual void onUpDetail(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) {}
    virtual void onDownDetail(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) {}
    /// A click dismisses the first other view that closes when another is touched.
    virtual void onEvent(const std::string& eventName);

    // --- sub views ---
    /// The sub view adopts the child at the path, and is listed.
    void AttachSubPanel(const std::string& subPanelPath, const std::shared_ptr<UIBase>& subUI,
                        MallowFramework::UILevel uiLevel);
    /// Lists a sub view with this view's depth layer.
    void RegisterSubPanel(const std::shared_ptr<UIBase>& subUI);
    /// Unlists a sub view.
    void DetchSubPanel(const std::shared_ptr<UIBase>& subUI);
    /// Destroys every sub view, forgets their panels and empties the list.
    void DestroySubPanels();
    /// The sub views (empty before first use).
    std::vector<std::shared_ptr<UIBase>> SubViews() const;

    // --- forwarded to the manager ---
    void BringTop();
    void ShowUIBlur();
    void SetOutTouchDisappear();

    /// Whether the message table exists.
    bool HasHandlerTable() const { return msgHanderDic != nullptr; }

protected:
    /// Makes the panel of a Res view (the view templates' table); null when the id names none.
    virtual engine::GameObject* MakePanel();

private:
    ListenerHooks Hooks();

    engine::Ref<engine::GameObject> panel_;
    std::unique_ptr<std::map<std::string, MsgHandler>> msgHanderDic;
    std::unique_ptr<std::vector<std::shared_ptr<UIBase>>> subUIList;
    engine::Ref<SorterTag> sorterTag_;
    engine::Ref<engine::Canvas> uiCanvas_;
    UIMgr* manager_ = nullptr;
    CallbackLedger ledger_;
};

} // namespace MallowFramework

#pragma once

#include "core/base/MarkedFields.h"
#include "core/mallow/roles/UIEventHandlers.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/events/EventInterfaces.h"

#include <memory>
#include <string>

namespace engine {
class Selectable;
}

namespace MallowFramework {

class IUGUIEventHandler;

/// Turns the pointer and selection events of one control into callbacks that carry the name of the control's
/// object. With the hidden-event check on (the default), events are dropped while the listener has no control, the
/// control is not interactable or it is disabled. Each event calls `onEvent` with its name first, then its typed
/// callback; a press raises the names "onDown" and "onDownDetail", then `onDown` and `onDownDetail` (a release the
/// same with "onUp"). Drags are not heard
/// here (UGUIDragEventListenner hears them), so they reach a scroll view above. Every callback field holds any
/// number of callbacks; quitting drops them all.
class UGUIEventListener : public engine::Behaviour,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::ISelectHandler,
                          public engine::IDeselectHandler,
                          public engine::IMoveHandler,
                          public engine::ISubmitHandler,
                          public engine::ICancelHandler
{
public:
    using NameEvent = engine::Event<const std::string&>;
    using DetailEvent = engine::Event<const std::string&, engine::Vector2, engine::Vector2>;

    /// Whether events are dropped for a missing, disabled or non-interactable control.
    bool isNeedCheckHideEvent = true;

    NameEvent onClick;
    NameEvent onDown;
    NameEvent onUp;
    DetailEvent onDownDetail;
    DetailEvent onUpDetail;
    DetailEvent onDrag;
    NameEvent onExit;
    NameEvent onDrop;
    NameEvent onSelect;
    NameEvent onDeSelect;
    NameEvent onMove;
    DetailEvent onBeginDrag;
    DetailEvent onEndDrag;
    NameEvent onEnter;
    NameEvent onSubmit;
    NameEvent onScroll;
    NameEvent onCancel;
    NameEvent onUpdateSelected;
    NameEvent onInitializePotentialDrag;
    /// Told the name of every event before its typed callback.
    engine::Event<const std::string&> onEvent;

    /// The control served.
    engine::Selectable* CurSelectable() const { return mCurSelectableComponent.Get(); }
    void SetCurSelectable(engine::Selectable* control);
    /// The owner, or null when there is none or it is gone.
    IUGUIEventHandler* uiHandler() const;
    void SetUiHandler(IUGUIEventHandler* handler);

    /// Drops every callback.
    void ClearCallbacks();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;
    void OnCancel(engine::BaseEventData& eventData) override;
    void OnApplicationQuit() override;

    ENGINE_FIELDS_DERIVED(UGUIEventListener, engine::Behaviour, isNeedCheckHideEvent)
    EVENT_FIELDS(onClick, onDown, onUp, onDownDetail, onUpDetail, onDrag, onExit, onDrop, onSelect, onDeSelect, onMove,
                 onBeginDrag, onEndDrag, onEnter, onSubmit, onScroll, onCancel, onUpdateSelected,
                 onInitializePotentialDrag, onEvent)

protected:
    /// Whether an event may be raised now (the hidden-event rule).
    bool Passes() const;
    /// `onEvent(eventName)`, then `typed(name)`.
    void Raise(const char* eventName, const NameEvent& typed);
    /// `onEvent(eventName)`, then `typed(name, delta, position)`.
    void Raise(const char* eventName, const DetailEvent& typed, const engine::PointerEventData& data);

private:
    engine::Ref<engine::Selectable> mCurSelectableComponent;
    IUGUIEventHandler* uiHandler_ = nullptr;
    std::weak_ptr<const void> uiHandlerToken_;
};

} // namespace MallowFramework

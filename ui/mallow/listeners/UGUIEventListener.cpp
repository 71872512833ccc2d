/*
 * Receives pointer and selection events for one object and passes them on as callbacks. Each
 * handler asks Passes whether the event may go out, then announces its name on `onEvent` and calls
 * the typed event, mostly through Raise. The listener also remembers its control, which Passes
 * checks, and its owner, which the wiring code uses to decide who may attach callbacks.
 */
#include "ui/mallow/listeners/UGUIEventListener.h"

#include "engine/resources/Registration.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventData.h"
#include "ui/mallow/listeners/IUGUIEventHandler.h"

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<UGUIEventListener, engine::Behaviour>("MallowFramework.UGUIEventListener");
}

void UGUIEventListener::SetCurSelectable(engine::Selectable* control)
{
    mCurSelectableComponent = control;
}

IUGUIEventHandler* UGUIEventListener::uiHandler() const
{
    // The raw pointer is handed out only while the owner's life token exists, so a destroyed owner
    // reads as null instead of a dangling pointer.
    return uiHandlerToken_.expired() ? nullptr : uiHandler_;
}

void UGUIEventListener::SetUiHandler(IUGUIEventHandler* handler)
{
    uiHandler_ = handler;
    // Pointer and token change together; a null handler gets an empty token, which counts as
    // expired.
    uiHandlerToken_ = handler ? handler->LifeToken() : std::weak_ptr<const void>();
}

bool UGUIEventListener::Passes() const
{
    // With the check off, the control is not looked at, so a listener without one still raises its
    // events.
    if (!isNeedCheckHideEvent) {
        return true;
    }
    const engine::Selectable* control = mCurSelectableComponent.Get();
    return control != nullptr && control->IsInteractable() && control->Enabled();
}

void UGUIEventListener::Raise(const char* eventName, const NameEvent& typed)
{
    onEvent.Invoke(std::string(eventName));
    typed.Invoke(Name());
}

void UGUIEventListener::Raise(const char* eventName, const DetailEvent& typed, const engine::PointerEventData& data)
{
    onEvent.Invoke(std::string(eventName));
    // Movement comes before position and both are Vector2, so swapped arguments would still
    // compile. With a delta of (3, 0) and a position of (103, 50), the callback gets the name, (3,
    // 0), then (103, 50).
    typed.Invoke(Name(), data.delta, data.position);
}

void UGUIEventListener::OnPointerClick(engine::PointerEventData&)
{
    if (Passes()) {
        Raise("onClick", onClick);
    }
}

void UGUIEventListener::OnPointerDown(engine::PointerEventData& eventData)
{
    // Passes is asked once per press: if an `onDown` callback disables the control, `onDownDetail`
    // is still called.
    if (Passes()) {
        // Both event names come before both typed callbacks.
        onEvent.Invoke(std::string("onDown"));
        onEvent.Invoke(std::string("onDownDetail"));
        onDown.Invoke(Name());
        onDownDetail.Invoke(Name(), eventData.delta, eventData.position);
    }
}

void UGUIEventListener::OnPointerUp(engine::PointerEventData& eventData)
{
    if (Passes()) {
        onEvent.Invoke(std::string("onUp"));
        onEvent.Invoke(std::string("onUpDetail"));
        // As with a press, both names are out before either typed callback runs, which is why
        // Raise is not used here.
        onUp.Invoke(Name());
        onUpDetail.Invoke(Name(), eventData.delta, eventData.position);
    }
}

void UGUIEventListener::OnPointerEnter(engine::PointerEventData&)
{
    if (Passes()) {
        Raise("onEnter", onEnter);
    }
}

void UGUIEventListener::OnPointerExit(engine::PointerEventData&)
{
    if (Passes()) {
        Raise("onExit", onExit);
    }
}

void UGUIEventListener::OnSelect(engine::BaseEventData&)
{
    if (Passes()) {
        Raise("onSelect", onSelect);
    }
}

void UGUIEventListener::OnDeselect(engine::BaseEventData&)
{
    if (Passes()) {
        Raise("onDeSelect", onDeSelect);
    }
}

void UGUIEventListener::OnMove(engine::AxisEventData&)
{
    if (Passes()) {
        Raise("onMove", onMove);
    }
}

void UGUIEventListener::OnSubmit(engine::BaseEventData&)
{
    if (Passes()) {
        Raise("onSubmit", onSubmit);
    }
}

void UGUIEventListener::OnCancel(engine::BaseEventData&)
{
    if (Passes()) {
        Raise("onCancel", onCancel);
    }
}

// The events are listed by hand in two groups because their types differ; `onEvent` has the same
// type as the name events and sits in the first. A new event field must be added here, or its
// callbacks survive the clearing. The control, the owner and the check flag are kept.
void UGUIEventListener::ClearCallbacks()
{
    for (NameEvent* e : {&onClick, &onDown, &onUp, &onExit, &onDrop, &onSelect, &onDeSelect, &onMove, &onEnter,
                         &onSubmit, &onScroll, &onCancel, &onUpdateSelected, &onInitializePotentialDrag, &onEvent}) {
        e->Clear();
    }
    for (DetailEvent* e : {&onDownDetail, &onUpDetail, &onDrag, &onBeginDrag, &onEndDrag}) {
        e->Clear();
    }
}

void UGUIEventListener::OnApplicationQuit()
{
    ClearCallbacks();
}

} // namespace MallowFramework

/*
 * Finds the controls below an object, gives each one event listener with a single owner, and fills
 * that listener's events while a ledger keeps one remover per callback. An owner first calls Claim
 * for a control, and passes the result to Append only when it is not null; appending after a null
 * answer would make each callback run twice. Append writes through CallbackLedger, which files the
 * removers under the object's instance id. RemoveAll or RemoveEverything later runs them, so
 * callbacks put there by others stay in place.
 */
#include "ui/mallow/listeners/ListenerWiring.h"

#include "core/mallow/utils/CommonHelper.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TableView.h"
#include "ui/mallow/listeners/IUGUIEventHandler.h"
#include "ui/mallow/listeners/OtherEventListenner.h"
#include "ui/mallow/listeners/UGUIDragEventListenner.h"

namespace MallowFramework {

namespace {

// Collects through GetComponents, so an object with two matching components gives two entries. The
// pointers are not owned and the list is a snapshot: it does not follow objects added or destroyed
// afterwards.
template <class T> std::vector<T*> Below(engine::GameObject* obj)
{
    std::vector<T*> found;
    CommonHelper::ForEachInSubtree(obj, [&](engine::GameObject* go) {
        for (T* c : go->GetComponents<T>()) {
            found.push_back(c);
        }
    });
    return found;
}

// `holder` must be the component that contains `event`, because the ledger's remover checks that
// `holder` is still alive before it touches the event. Empty callbacks are skipped by the ledger.
template <class... A>
void AppendAll(CallbackLedger& ledger, engine::GameObject* go, engine::Component* holder, engine::Event<A...>& event,
               const std::vector<engine::Action<A...>>& callbacks)
{
    for (const auto& cb : callbacks) {
        ledger.Append(go, holder, event, cb);
    }
}

// A control that is none of these four kinds, a toggle for example, gets the plain listener.
bool WantsDragListener(engine::Selectable* control)
{
    if (dynamic_cast<engine::Scrollbar*>(control) || dynamic_cast<engine::InputField*>(control) ||
        dynamic_cast<engine::Slider*>(control)) {
        return true;
    }
    // A button inside a scroll view leaves drags to the view.
    return dynamic_cast<engine::Button*>(control) &&
           control->GetGameObject()->GetComponentInParent<engine::ScrollRect>(true) == nullptr;
}

} // namespace

void CallbackLedger::RemoveAll(engine::GameObject* go)
{
    auto it = removers_.find(go->InstanceId());
    if (it == removers_.end()) {
        return;
    }
    // The removers are moved out and the entry erased before any of them runs, so a remover that
    // leads back into this ledger cannot disturb the list being walked. The move has to come
    // first, since erasing destroys the stored vector.
    std::vector<std::function<void()>> removers = std::move(it->second);
    removers_.erase(it);
    for (const auto& remove : removers) {
        remove();
    }
}

void CallbackLedger::RemoveEverything()
{
    std::map<int64_t, std::vector<std::function<void()>>> all = std::move(removers_);
    // A moved-from map is valid but its content is unspecified, so clearing it makes sure that Has
    // answers false from here on.
    removers_.clear();
    for (auto& [id, removers] : all) {
        for (const auto& remove : removers) {
            remove();
        }
    }
}

std::vector<engine::Selectable*> ListenerWiring::ControlsBelow(engine::GameObject* obj)
{
    return Below<engine::Selectable>(obj);
}

std::vector<engine::ScrollRect*> ListenerWiring::ScrollViewsBelow(engine::GameObject* obj)
{
    return Below<engine::ScrollRect>(obj);
}

std::vector<engine::TableView*> ListenerWiring::TableViewsBelow(engine::GameObject* obj)
{
    return Below<engine::TableView>(obj);
}

// A null `obj` or an object without a listener answers false. A listener whose owner has gone
// reports null, so it no longer counts as that owner's.
bool ListenerWiring::Owns(engine::GameObject* obj, const IUGUIEventHandler* owner)
{
    const UGUIEventListener* listener = obj ? obj->GetComponent<UGUIEventListener>() : nullptr;
    return listener != nullptr && listener->uiHandler() == owner;
}

UGUIEventListener* ListenerWiring::Claim(engine::Selectable* control, IUGUIEventHandler* owner)
{
    engine::GameObject* go = control->GetGameObject();
    UGUIEventListener* listener = go->GetComponent<UGUIEventListener>();
    if (listener == nullptr) {
        listener = WantsDragListener(control) ? go->AddComponent<UGUIDragEventListenner>()
                                              : go->AddComponent<UGUIEventListener>();
        listener->SetUiHandler(owner);
    } else if (listener->uiHandler() == owner) {
        // The control is refreshed even for a listener already owned, so the interactable check
        // looks at the control passed last.
        listener->SetCurSelectable(control);
        return nullptr;
    } else {
        if (IUGUIEventHandler* previous = listener->uiHandler()) {
            // The previous owner is called while it is still registered, because
            // RemoveEventHandler acts only for a listener its owner owns; setting the new owner
            // first would leave the old callbacks in place. An owner that has gone reads as null
            // and is skipped.
            previous->RemoveEventHandler(go);
        }
        listener->SetUiHandler(owner);
    }
    listener->SetCurSelectable(control);
    return listener;
}

void ListenerWiring::Append(CallbackLedger& ledger, UGUIEventListener& l, const ListenerHooks& h)
{
    engine::GameObject* go = l.GetGameObject();
    AppendAll(ledger, go, &l, l.onClick, h.onClick);
    AppendAll(ledger, go, &l, l.onDown, h.onDown);
    AppendAll(ledger, go, &l, l.onUp, h.onUp);
    AppendAll(ledger, go, &l, l.onDownDetail, h.onDownDetail);
    AppendAll(ledger, go, &l, l.onUpDetail, h.onUpDetail);
    AppendAll(ledger, go, &l, l.onEnter, h.onEnter);
    AppendAll(ledger, go, &l, l.onExit, h.onExit);
    AppendAll(ledger, go, &l, l.onDrop, h.onDrop);
    AppendAll(ledger, go, &l, l.onBeginDrag, h.onBeginDrag);
    AppendAll(ledger, go, &l, l.onDrag, h.onDrag);
    AppendAll(ledger, go, &l, l.onEndDrag, h.onEndDrag);
    AppendAll(ledger, go, &l, l.onSelect, h.onSelect);
    AppendAll(ledger, go, &l, l.onDeSelect, h.onDeSelect);
    AppendAll(ledger, go, &l, l.onScroll, h.onScroll);
    AppendAll(ledger, go, &l, l.onCancel, h.onCancel);
    AppendAll(ledger, go, &l, l.onSubmit, h.onSubmit);
    AppendAll(ledger, go, &l, l.onMove, h.onMove);
    AppendAll(ledger, go, &l, l.onUpdateSelected, h.onUpdateSelected);
    AppendAll(ledger, go, &l, l.onInitializePotentialDrag, h.onInitializePotentialDrag);
    AppendAll(ledger, go, &l, l.onEvent, h.onEvent);

    // The value listener looks for its controls on its own object, so it has to sit on the same
    // object as the control. Its events are noted with `other` as holder, not `&l`, as they live
    // and die with that component.
    OtherEventListenner* other = go->GetOrAddComponent<OtherEventListenner>();
    AppendAll(ledger, go, other, other->inputvalueChangeAction, h.onStrValueChange);
    AppendAll(ledger, go, other, other->inputeditEndAction, h.onEditEnd);
    AppendAll(ledger, go, other, other->togglevalueChangeAction, h.onBoolValueChange);
    // One list of float hooks serves both the slider and the scrollbar event; a slider change
    // raises only the first, so a hook runs once for it.
    AppendAll(ledger, go, other, other->slidervalueChangeAction, h.onFloatValueChange);
    AppendAll(ledger, go, other, other->scrollbarvalueChangeAction, h.onFloatValueChange);
    // The same name hooks go on both listeners: a click reaches them as "onClick" from the event
    // listener, a text change as "onStrValueChange" from this one.
    AppendAll(ledger, go, other, other->onEvent, h.onEvent);
}

} // namespace MallowFramework

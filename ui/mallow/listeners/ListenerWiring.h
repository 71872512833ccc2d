#pragma once

#include "core/mallow/roles/UIEventHandlers.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class ScrollRect;
class Selectable;
class TableView;
} // namespace engine

namespace MallowFramework {

class IUGUIEventHandler;
class UGUIEventListener;

/// The callbacks an owner puts on the listeners of a control: the twenty of the event listener and the six of
/// the value listener.
struct ListenerHooks
{
    std::vector<UIEventHandler> onClick, onDown, onUp, onEnter, onExit, onDrop, onSelect, onDeSelect, onScroll,
        onCancel, onSubmit, onMove, onUpdateSelected, onInitializePotentialDrag;
    std::vector<UIDragEventHandlerDetail> onDownDetail, onUpDetail, onBeginDrag, onDrag, onEndDrag;
    std::vector<UIEventNameHandler> onEvent;
    std::vector<StrValueChangeAction> onStrValueChange, onEditEnd;
    std::vector<BoolValueChangeAction> onBoolValueChange;
    std::vector<FloatValueChangeAction> onFloatValueChange;
};

/// What an owner appended to the listeners of each object, so that exactly that can be taken off again.
class CallbackLedger
{
public:
    /// Adds `callback` to `event` of the component `holder` and notes it under the object `go`.
    template <class... A>
    void Append(engine::GameObject* go, engine::Component* holder, engine::Event<A...>& event,
                engine::Action<A...> callback)
    {
        if (!callback) {
            return;
        }
        event.Add(callback);
        engine::Ref<engine::Component> alive(holder);
        engine::Event<A...>* target = &event;
        removers_[go->InstanceId()].push_back([alive, target, callback] {
            if (alive.Get()) {
                target->Remove(callback);
            }
        });
    }
    /// Takes off everything appended under `go`.
    void RemoveAll(engine::GameObject* go);
    /// Takes off everything appended, under every object.
    void RemoveEverything();
    /// Whether anything is noted under `go`.
    bool Has(engine::GameObject* go) const { return removers_.count(go->InstanceId()) > 0; }

private:
    std::map<int64_t, std::vector<std::function<void()>>> removers_;
};

/// The shared rules for attaching listeners to controls.
struct ListenerWiring
{
    /// Every control below `obj` (inactive ones included), in depth-first order.
    static std::vector<engine::Selectable*> ControlsBelow(engine::GameObject* obj);
    /// Every scroll view below `obj` (inactive ones included).
    static std::vector<engine::ScrollRect*> ScrollViewsBelow(engine::GameObject* obj);
    /// Every table view below `obj` (inactive ones included).
    static std::vector<engine::TableView*> TableViewsBelow(engine::GameObject* obj);

    /// The listener of a control for `owner`: without one, a drag listener for scrollbars, input fields, sliders
    /// and buttons outside scroll views, else a plain one, owned by `owner`; one owned by another owner is taken
    /// over after that owner removed its callbacks. The control becomes the listener's current control. Answers
    /// null when `owner` owned it already (nothing is to be appended again).
    static UGUIEventListener* Claim(engine::Selectable* control, IUGUIEventHandler* owner);
    /// Appends the hooks to the listener and to the value listener of its object (added when missing).
    static void Append(CallbackLedger& ledger, UGUIEventListener& listener, const ListenerHooks& hooks);
    /// Whether `owner` owns the listener of `obj`.
    static bool Owns(engine::GameObject* obj, const IUGUIEventHandler* owner);
};

} // namespace MallowFramework

#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/EventInterfaces.h"
#include "ui/widgets/EnumTouchEventType.h"

#include <any>
#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

/// A touch handler: the listener's object, the event's data and the parameters given with the handler.
using OnTouchEventHandle = engine::Action<engine::GameObject*, engine::BaseEventData&, const std::vector<std::any>&>;

/// The one handler of one pointer event kind, with its parameters.
class TouchHandle
{
public:
    /// The handler, or none.
    OnTouchEventHandle eventHandle;
    /// The parameters passed to it.
    std::vector<std::any> handleParams;

    /// Replaces the handler held so far (and its parameters).
    void SetHandle(OnTouchEventHandle handler, std::vector<std::any> params);
    /// Calls the handler, if any, with the listener's object, the event data and the parameters.
    void CallEventHandle(engine::GameObject* listener, engine::BaseEventData& args) const;
    /// Drops the handler.
    void DestoryHandle();
};

/// Turns the pointer events on its object into calls of one handler per kind (tap on a currency counter, on a
/// locked item...). Each kind has at most one handler; setting another replaces it. Being a handler of every
/// pointer event, it takes the presses and drags of its object from the handlers above it.
class EventTriggerListener : public engine::Behaviour,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::ISelectHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IDeselectHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IDropHandler,
                             public engine::IScrollHandler,
                             public engine::IMoveHandler
{
public:
    /// Number of event kinds.
    static constexpr int kKinds = 14;

    /// The listener on `go`, added when it has none; null for no object.
    static EventTriggerListener* Get(engine::GameObject* go);

    /// Sets the handler of one kind (making the kind's handle when needed); a value outside the kinds does nothing.
    void SetEventHandle(EnumTouchEventType type, OnTouchEventHandle handler, std::vector<std::any> params = {});
    /// The handle of one kind, or null while none was made.
    TouchHandle* GetHandle(EnumTouchEventType type) const;
    /// Drops the handler of `handle`.
    static void RemoveHandle(TouchHandle* handle);
    /// Drops the handler of every kind.
    void RemoveAllHandle();
    /// RemoveAllHandle (called by owners; destroying the component does not call it).
    void OnDestory() { RemoveAllHandle(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;

    ENGINE_FIELDS_INHERIT(EventTriggerListener, engine::Behaviour)

private:
    void Call(EnumTouchEventType type, engine::BaseEventData& eventData);

    std::array<std::unique_ptr<TouchHandle>, kKinds> _handles;
};

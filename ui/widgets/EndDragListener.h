#pragma once

#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine {
class GameObject;
}

/// Tells its handlers when a drag of its object ends, with the pointer's data. It hears the drags that the drag
/// handler on the same object takes (a scroll view snapping to pages, say); on its own it takes no drag.
class EndDragListener : public engine::Behaviour, public engine::IEndDragHandler
{
public:
    /// The listener on `go`, added when it has none; null for no object.
    static EndDragListener* Get(engine::GameObject* go);

    /// Adds a handler of the end of a drag.
    void AddHandle(engine::Action<engine::PointerEventData&> handler);
    /// Removes a handler added before.
    void RemoveHandle(const engine::Action<engine::PointerEventData&>& handler);

    /// Calls the handlers.
    void OnEndDrag(engine::PointerEventData& eventData) override;

    ENGINE_FIELDS_INHERIT(EndDragListener, engine::Behaviour)

private:
    engine::Event<engine::PointerEventData&> _OnDragEnd;
};

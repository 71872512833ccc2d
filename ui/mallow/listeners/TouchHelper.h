#pragma once

#include "core/mallow/roles/UIEventHandlers.h"

namespace engine {
class GameObject;
}

namespace MallowFramework {

/// Single callbacks on an object's listener; each operation does nothing for a null object. The listeners made here
/// raise their events whatever the object's control, since the hidden-event check is turned off.
class TouchHelper
{
public:
    /// The object's listener (added when missing) calls exactly `onClick` on a click.
    static void AddClickListener(engine::GameObject* go, UIEventHandler onClick);
    /// Clears the click callbacks of the object's listener.
    static void RemoveClickListener(engine::GameObject* go);
    /// The object's drag listener (added when missing) calls exactly `onDrag` while dragged.
    static void AddDragListener(engine::GameObject* go, UIDragEventHandlerDetail onDrag);
    /// The object's drag listener calls exactly `onEndDrag` when a drag ends.
    static void AddEndDragListener(engine::GameObject* go, UIDragEventHandlerDetail onEndDrag);
    /// Clears the drag callbacks of the object's drag listener.
    static void RemoveDragListener(engine::GameObject* go);
    /// Clears the end-drag callbacks of the object's drag listener.
    static void RemoveEndDragListener(engine::GameObject* go);
};

} // namespace MallowFramework

#include "core/events/EventDispatcher.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <iostream>
#include <string>

namespace Tarnwood {

void EventDispatcher::AddListener(EnumEventType eventType, EventHandler handler)
{
    // An empty handler subscribes nothing, and an id has an entry only while a handler is subscribed.
    if (!handler) {
        return;
    }
    _router[eventType].Add(std::move(handler));
}

void EventDispatcher::RemoveListener(EnumEventType eventType, const EventHandler& handler)
{
    engine::Event<const BaseEventArgs&>* handlers = _router.Find(eventType);
    if (handlers == nullptr) {
        return;
    }
    handlers->Remove(handler);
    if (handlers->Empty()) {
        _router.Remove(eventType);
    }
}

void EventDispatcher::TriggerEvent(const BaseEventArgs& args)
{
    const engine::Event<const BaseEventArgs&>* entry = _router.Find(args.eventType);
    if (entry == nullptr) {
        return;
    }
    // A copy shares the handler list as it is now, and stays valid while handlers change the router.
    const engine::Event<const BaseEventArgs&> snapshot = *entry;
    try {
        snapshot.Invoke(args);
    } catch (...) {
        std::exception_ptr inner = std::current_exception();
        std::string message = "unknown exception";
        try {
            std::rethrow_exception(inner);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
        const std::string name = engine::EnumToString(args.eventType);
        std::cout << "TriggerEvent " << name << " error: " << message << std::endl;
        engine::Log::Error(engine::Format("TriggerEvent {0} error: {1}", name, message));
        throw TriggerEventException(inner);
    }
}

void EventDispatcher::Clear()
{
    _router.Clear();
}

} // namespace Tarnwood

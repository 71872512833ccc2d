#pragma once

#include "core/base/Singleton.h"
#include "core/events/EventArgs.h"
#include "engine/base/Action.h"
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"

#include <exception>
#include <stdexcept>

namespace Tarnwood {

/// A handler of the event bus. Handlers made from the same object and method are equal.
using EventHandler = engine::Action<const BaseEventArgs&>;

/// What a raiser receives when a handler threw: the message "TriggerEvent error" and the handler's exception.
class TriggerEventException : public std::runtime_error
{
public:
    /// Wraps `inner`, the handler's exception.
    explicit TriggerEventException(std::exception_ptr inner)
        : std::runtime_error("TriggerEvent error"), inner_(std::move(inner))
    {}
    /// The handler's exception.
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

/// The synchronous event bus: handlers subscribed under an id run at once, on the raiser's thread, in the order of
/// subscription. A raise runs the handlers that were subscribed when it began. A throwing handler ends the raise:
/// the failure is logged with the event's name and reaches the raiser as a TriggerEventException.
class EventDispatcher : public Singleton<EventDispatcher>
{
public:
    /// Appends `handler` to the handlers of `eventType` (the same handler twice runs twice per raise); an empty
    /// handler is ignored.
    void AddListener(EnumEventType eventType, EventHandler handler);
    /// Removes the last handler equal to `handler`; an id left without handlers loses its entry.
    void RemoveListener(EnumEventType eventType, const EventHandler& handler);
    /// Runs the handlers of `args.eventType` with `args`.
    void TriggerEvent(const BaseEventArgs& args);
    /// Drops every subscription.
    void Clear();
    /// The subscriptions by id, in the order the ids were first subscribed.
    const engine::OrderedMap<EnumEventType, engine::Event<const BaseEventArgs&>>& Router() const { return _router; }

private:
    engine::OrderedMap<EnumEventType, engine::Event<const BaseEventArgs&>> _router;
};

} // namespace Tarnwood

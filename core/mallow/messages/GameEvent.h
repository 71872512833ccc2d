#pragma once

#include "engine/base/Action.h"
#include "engine/base/EnumNames.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MallowFramework {

/// The channel of a message of the older framework's message manager.
enum class EventType : uint8_t
{
    SystemMsg = 0,
    ServerMsg = 1,
    UIMsg = 2,
};
ENGINE_ENUM_NAMES(EventType, SystemMsg, ServerMsg, UIMsg)

/// A command with its arguments: what a message of the building forms of DispatchEvent carries.
struct EventData
{
    /// The command name ("OpenUIWithReturn").
    std::string Cmd;
    /// The arguments in order, or none.
    std::optional<std::vector<std::any>> ParaList;
};

/// A message: its channel and its payload (an EventData for the building forms of DispatchEvent).
struct GameEvent
{
    MallowFramework::EventType EventType = MallowFramework::EventType::SystemMsg;
    std::any Para;
};

/// The handler of a registered command.
using MsgHandler = engine::Action<const EventData&>;

/// What the message manager offers messages to.
class IEventHandler
{
public:
    /// Unregisters the handler from every channel, so that the manager never calls a handler that is gone.
    virtual ~IEventHandler();
    /// Deals with the message; true when it did.
    virtual bool HandleMessage(GameEvent& evt) = 0;
    /// Whether HandleMessage would deal with the message.
    virtual bool IsHasHandler(GameEvent& evt) = 0;
};

/// The EventData a message carries, or null when its payload is something else.
const EventData* EventDataOf(const GameEvent& evt);

} // namespace MallowFramework

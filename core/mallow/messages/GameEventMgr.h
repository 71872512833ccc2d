#pragma once

#include "core/mallow/messages/GameEvent.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MallowFramework {

/// The older framework's message manager: handlers register for channels, and every handler of a message's channel
/// is offered the message in registration order. Separate from the game's event bus. Runs on the calling thread
/// (the main thread); nothing is locked.
class GameEventMgr
{
public:
    /// The one manager, made on first call.
    static GameEventMgr& GetInstance();
    /// The manager if it was made, else null.
    static GameEventMgr* TryGetInstance() { return instance.get(); }

    /// Registers the handler for each of the channels in turn.
    void RegisterHandler(IEventHandler* handler, const std::vector<EventType>& eventTypes);
    /// Appends the handler to the channel's list unless it is listed already (nothing for a null handler).
    void RegisterHandler(EventType type, IEventHandler* handler);
    /// Removes the handler from every channel.
    void UnRegisterHandler(IEventHandler* handler);
    /// Removes the handler from each of the channels that list it.
    void UnRegisterHandler(IEventHandler* handler, const std::vector<EventType>& types);

    /// Offers the message to the channel's handlers, walking the list by position (so a handler registered during
    /// the walk is reached); a handler that throws is logged and the walk goes on. Unless some handler answered
    /// true, logs "消息未处理，类型：" and the channel's name, except on ServerMsg. Nothing for a null message or
    /// a channel nobody ever registered for.
    void DispatchEvent(GameEvent* gameEvent);
    /// Dispatches a message of the channel whose payload is an EventData of `evt` and the given arguments in order.
    void DispatchEvent(const std::string& evt, EventType eventType, std::vector<std::any> para);
    /// Dispatches a message of the channel whose payload is an EventData of `evt` without arguments.
    void DispatchEvent(const std::string& evt, EventType eventType);

    /// The handlers listed for a channel (empty when it has no list).
    std::vector<IEventHandler*> Handlers(EventType type) const;
    /// Whether the channel has a list (it stays once made, even when empty).
    bool HasChannel(EventType type) const { return handlerDic.count(static_cast<int>(type)) > 0; }

private:
    std::map<int, std::vector<IEventHandler*>> handlerDic;
    static inline std::unique_ptr<GameEventMgr> instance;
};

} // namespace MallowFramework

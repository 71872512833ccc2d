/*
 * Offers messages synchronously to raw handler pointers kept in one list per channel. The lists
 * own no handler; the base destructor takes a dying handler out of them. Both building forms of
 * DispatchEvent wrap a command in a message on the stack and pass it to the pointer form, so a
 * handler must not keep the message's address after returning.
 */
#include "core/mallow/messages/GameEventMgr.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <exception>

namespace MallowFramework {

IEventHandler::~IEventHandler()
{
    // Asks for an existing manager only, so destroying a handler does not create one.
    if (GameEventMgr* mgr = GameEventMgr::TryGetInstance()) {
        mgr->UnRegisterHandler(this);
    }
}

const EventData* EventDataOf(const GameEvent& evt)
{
    // The pointer form of any_cast answers null on a type mismatch, where the reference form would
    // throw.
    return std::any_cast<EventData>(&evt.Para);
}

GameEventMgr& GameEventMgr::GetInstance()
{
    if (!instance) {
        instance = std::make_unique<GameEventMgr>();
    }
    return *instance;
}

void GameEventMgr::RegisterHandler(IEventHandler* handler, const std::vector<EventType>& eventTypes)
{
    for (EventType type : eventTypes) {
        RegisterHandler(type, handler);
    }
}

void GameEventMgr::RegisterHandler(EventType type, IEventHandler* handler)
{
    if (handler == nullptr) {
        return;
    }
    std::vector<IEventHandler*>& list = handlerDic[static_cast<int>(type)];
    if (std::find(list.begin(), list.end(), handler) == list.end()) {
        list.push_back(handler);
    }
}

void GameEventMgr::UnRegisterHandler(IEventHandler* handler)
{
    for (auto& [type, list] : handlerDic) {
        // An emptied list stays in the map, so DispatchEvent still walks the channel and logs its
        // message as unhandled, unlike a channel without a list.
        std::erase(list, handler);
    }
}

void GameEventMgr::UnRegisterHandler(IEventHandler* handler, const std::vector<EventType>& types)
{
    for (EventType type : types) {
        if (auto it = handlerDic.find(static_cast<int>(type)); it != handlerDic.end()) {
            std::erase(it->second, handler);
        }
    }
}

std::vector<IEventHandler*> GameEventMgr::Handlers(EventType type) const
{
    auto it = handlerDic.find(static_cast<int>(type));
    return it == handlerDic.end() ? std::vector<IEventHandler*>{} : it->second;
}

void GameEventMgr::DispatchEvent(GameEvent* gameEvent)
{
    if (gameEvent == nullptr) {
        return;
    }
    const int channel = static_cast<int>(gameEvent->EventType);
    if (handlerDic.find(channel) == handlerDic.end()) {
        return;
    }
    bool handled = false;
    // By position, re-reading the list each step: handlers may register or leave while the message is offered.
    for (size_t i = 0;; ++i) {
        auto it = handlerDic.find(channel);
        if (it == handlerDic.end() || i >= it->second.size()) {
            break;
        }
        IEventHandler* handler = it->second[i];
        try {
            // HandleMessage stands left of the || so that it runs even after an earlier handler
            // answered true; swapped, the first true would end the offering.
            handled = handler->HandleMessage(*gameEvent) || handled;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        } catch (...) {
            engine::Log::Error("unknown exception");
        }
    }
    if (!handled && gameEvent->EventType != EventType::ServerMsg) {
        engine::Log::Error("消息未处理，类型：" + engine::ToString(gameEvent->EventType));
    }
}

void GameEventMgr::DispatchEvent(const std::string& evt, EventType eventType, std::vector<std::any> para)
{
    GameEvent message;
    message.EventType = eventType;
    message.Para = EventData{evt, std::move(para)};
    DispatchEvent(&message);
}

void GameEventMgr::DispatchEvent(const std::string& evt, EventType eventType)
{
    GameEvent message;
    message.EventType = eventType;
    message.Para = EventData{evt, std::nullopt};
    DispatchEvent(&message);
}

} // namespace MallowFramework

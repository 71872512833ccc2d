/*
 * Carries messages from the threads that queue them to one handler, a few per Update call. Init
 * creates the queue that Enqueue requires, and Dispose removes it; in between, messages join at
 * the back and leave at the front. One lock guards the queue.
 */
#include "platform/net/NetMessageCenter.h"

#include "engine/base/Log.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace MallowFramework::NetWork {

NetMessageCenter& NetMessageCenter::Instance()
{
    static NetMessageCenter* instance = new NetMessageCenter(); // never destroyed: a receive thread may queue at exit
    return *instance;
}

void NetMessageCenter::Init()
{
    std::lock_guard lock(queueLock_);
    // A repeated Init replaces the queue, dropping whatever was waiting.
    NetMessageQueue = std::make_unique<std::deque<NetMessageData>>();
}

void NetMessageCenter::Enqueue(NetMessageData message)
{
    std::lock_guard lock(queueLock_);
    if (!NetMessageQueue) {
        throw std::logic_error("NetMessageCenter has no queue: Init was not called");
    }
    NetMessageQueue->push_back(std::move(message));
}

size_t NetMessageCenter::QueuedCount() const
{
    std::lock_guard lock(queueLock_);
    return NetMessageQueue ? NetMessageQueue->size() : 0;
}

void NetMessageCenter::Update(float deltaTime)
{
    for (int handled = 0; handled < perHandleCnt; ++handled) {
        // Locked anew for each message, so a queuing thread can get in between two handlers.
        std::lock_guard lock(queueLock_);
        if (!NetMessageQueue || NetMessageQueue->empty()) {
            return;
        }
        // Taken off the queue before the handler runs, so a message whose handler throws is not
        // delivered again.
        NetMessageData message = std::move(NetMessageQueue->front());
        NetMessageQueue->pop_front();
        // A copy: the handler may drop itself (Dispose) while it runs.
        const NetMessageAction handler = OnMessage;
        // A message dropped here still counts towards the limit.
        if (!handler) {
            continue;
        }
        try {
            handler(message.protocol, message.eventData);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("try to handle message error!") + e.what());
        } catch (...) {
            engine::Log::Error("try to handle message error!unknown exception");
        }
    }
}

void NetMessageCenter::Dispose()
{
    std::lock_guard lock(queueLock_);
    NetMessageQueue.reset();
    OnMessage = nullptr;
}

} // namespace MallowFramework::NetWork

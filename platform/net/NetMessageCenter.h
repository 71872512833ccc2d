#pragma once

#include "core/update/IManager.h"
#include "core/update/IUpdateProxy.h"
#include "engine/base/Action.h"
#include "platform/net/NetTypes.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace MallowFramework::NetWork {

/// Hands the socket client's received messages to one handler on the main thread, at most `perHandleCnt` per
/// frame, in the order they arrived. The receive thread queues; the main thread's Update takes them out. Init
/// must run before messages arrive.
class NetMessageCenter : public MallowFramework::IManager, public MallowFramework::IUpdateProxy
{
public:
    /// The handler of a message: its protocol code and payload.
    using NetMessageAction = engine::Action<int, const std::vector<uint8_t>&>;

    /// The message centre, made on first use.
    static NetMessageCenter& Instance();

    /// The handler (messages are dropped while there is none). Set it on the main thread.
    NetMessageAction OnMessage;

    /// Makes an empty queue.
    void Init() override;
    /// Kept for the manager interface.
    float TimeSinceUpdate() const override { return _timeSinceUpdate; }
    /// Kept for the manager interface.
    void SetTimeSinceUpdate(float value) override { _timeSinceUpdate = value; }
    /// Hands up to `perHandleCnt` queued messages to OnMessage (holding the queue's lock while each runs); a
    /// handler that throws is logged and the next message follows. Main thread.
    void Update(float deltaTime) override;
    /// Empties and drops the queue and drops the handler.
    void Dispose() override;

    /// How many messages Update hands on at most.
    void SetPerFrameHandleCnt(int value) { perHandleCnt = value; }
    /// Queues a received message. Safe from any thread; throws std::logic_error before Init (or after Dispose).
    void Enqueue(NetMessageData message);
    /// Messages waiting.
    size_t QueuedCount() const;

    NetMessageCenter() = default;
    NetMessageCenter(const NetMessageCenter&) = delete;
    NetMessageCenter& operator=(const NetMessageCenter&) = delete;

private:
    // Re-entrant, so that a handler may queue, dispose or count while Update holds it.
    mutable std::recursive_mutex queueLock_;
    std::unique_ptr<std::deque<NetMessageData>> NetMessageQueue;
    int perHandleCnt = 3;
    float _timeSinceUpdate = 0.0f;
};

} // namespace MallowFramework::NetWork

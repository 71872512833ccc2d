/*
 * Connects a SocketManager to a listener in the same process and follows both directions: frames
 * sent by the client are read from the raw socket, and frames sent by the peer come out at the
 * message centre's handler. Connection callbacks are recorded as words in a locked list, since
 * they may arrive from another thread, and tests compare that list for content and order. Received
 * messages wait in the centre's queue until Update is called, so a test decides when they are
 * handled. Pump steps the runtime while waiting, which lets work meant for the main thread run.
 */
#include "platform/net/NetMessageCenter.h"
#include "platform/net/SocketManager.h"

#include "core/timers/mallow/TimerManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "tests/common/LoopbackServers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace MallowFramework::NetWork;
using namespace std::chrono_literals;

namespace {

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string FrameText(int protocol, const std::string& payload)
{
    return Text(SocketManager::DataToBytes(protocol, std::vector<uint8_t>(payload.begin(), payload.end())));
}

// A client of its own with every callback recorded, the message centre set up, and a main thread that steps.
class SocketClientTest : public ::testing::Test
{
protected:
    // The centre is initialised before a client exists, because Enqueue throws while there is no
    // queue. The callbacks are in place before any Connect, so no early event is lost.
    SocketClientTest()
    {
        NetMessageCenter::Instance().Init();
        NetMessageCenter::Instance().OnMessage = [this](int protocol, const std::vector<uint8_t>& data) {
            messages.push_back(std::to_string(protocol) + ":" + Text(data));
        };
        client = std::make_unique<SocketManager>();
        client->OnTimeOut = [this] { Record("timeout"); };
        client->OnFailed = [this] { Record("failed"); };
        client->OnConnected = [this] { Record("connected"); };
        client->OnReConnected = [this] { Record("reconnect"); };
        client->OnClose = [this] { Record("close"); };
        client->OnErrorCode = [this](int code) { Record("error " + std::to_string(code)); };
    }
    ~SocketClientTest() override
    {
        // The client has to go first. Its callbacks use mutex_ and events_, which are declared
        // after it and would otherwise be destroyed before it, and it may still enqueue until it
        // is gone, which a disposed centre refuses.
        client.reset();
        NetMessageCenter::Instance().Dispose();
    }

    void Record(const std::string& what)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(what);
    }
    void ClearEvents()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    // Returns a copy made under the lock, so a test can compare it while further events come in.
    std::vector<std::string> Events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool Saw(const std::string& what)
    {
        const auto events = Events();
        return std::find(events.begin(), events.end(), what) != events.end();
    }
    // Steps frames until `done` (or 5 s pass).
    bool Pump(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            runtime.Step(1.0f / 30.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Connects to the listener and answers the server's side of the connection.
    int ConnectTo(loopback::Listener& listener)
    {
        client->SetTimeOut(2000);
        client->Connect("127.0.0.1", listener.Port());
        const int fd = listener.AcceptFor(5s);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(Pump([&] { return Saw("connected"); }));
        return fd;
    }

    engine::Runtime runtime;
    std::unique_ptr<SocketManager> client;
    std::vector<std::string> messages;

private:
    std::mutex mutex_;
    std::vector<std::string> events_;
};

} // namespace

TEST_F(SocketClientTest, ReceivedFramesReachTheHandlerThreeAFrameWithoutPingAnswers)
{
    loopback::Listener listener;
    const int peer = ConnectTo(listener);
    EXPECT_TRUE(client->IsConnceted());

    // Two frames and a split one, with two ping answers among them (code 65537 counts as 1).
    const std::string split = FrameText(8192, "split over three");
    ASSERT_TRUE(loopback::SendAll(peer, FrameText(10, "one") + FrameText(1, "pong") + FrameText(11, "two") +
                                            split.substr(0, 3)));
    // The pauses make it likely that the pieces arrive in separate reads; the expected result is
    // the same if they do not.
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(loopback::SendAll(peer, split.substr(3, 9)));
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(loopback::SendAll(peer, split.substr(12) + FrameText(65537, "pong") + FrameText(12, "") +
                                            FrameText(13, "five")));
    // Seven frames were sent and five are queued: the two ping answers are dropped before the
    // queue and do not use up a place in a frame's share.
    ASSERT_TRUE(Pump([&] { return NetMessageCenter::Instance().QueuedCount() == 5; }));

    // One Update hands out at most three messages, in order of arrival, so the remaining two need
    // a second call.
    NetMessageCenter::Instance().Update(0.0f);
    EXPECT_EQ(messages, (std::vector<std::string>{"10:one", "11:two", "8192:split over three"}));
    NetMessageCenter::Instance().Update(0.0f);
    EXPECT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[3], "12:");
    EXPECT_EQ(messages[4], "13:five");
    ::close(peer);
}

TEST_F(SocketClientTest, SendsFramesAndPingsOnTheFrameworkTimer)
{
    loopback::Listener listener;
    const int peer = ConnectTo(listener);
    const std::vector<uint8_t> payload = {'h', 'i'};
    client->SendMsg(8192, payload);
    EXPECT_EQ(loopback::ReadUntil(peer, "hi"), FrameText(8192, "hi"));

    // The ping starts on the main thread once connected and runs every 5 s on the framework's timers, which
    // their owner ticks each frame.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(0.1f);
            MallowFramework::TimerManager::Instance().Update(0.1f);
        }
    };
    // 52 × 0.1 s = 5.2 s, which is past the first ping at 5 s and well short of the second.
    frames(52);
    EXPECT_EQ(loopback::ReadUntil(peer, "MallowFramework"), FrameText(1, "MallowFramework"));

    // Closed: the ping stops and sending asks for a reconnect instead.
    client->Close();
    EXPECT_EQ(Events(), (std::vector<std::string>{"connected", "close"}));
    // Six seconds exceed a whole ping period, so a timer that was still running would send
    // something the peer could read below.
    frames(60);
    client->SendMsg(8192, payload);
    EXPECT_EQ(Events(), (std::vector<std::string>{"connected", "close", "reconnect"}));
    char c;
    // A result of 0 means the stream ended. Bytes from a stray ping or from the refused message
    // would be read first and give 1.
    EXPECT_EQ(::recv(peer, &c, 1, 0), 0) << "nothing more was sent, and the connection is closed";
    ::close(peer);
}

TEST_F(SocketClientTest, ThePeerClosingEndsTheConnection)
{
    loopback::Listener listener;
    const int peer = ConnectTo(listener);
    ::close(peer);
    // An end caused by the peer is reported as "reconnect", whereas the client's own Close reports
    // "close".
    ASSERT_TRUE(Pump([&] { return Saw("reconnect"); }));
    EXPECT_FALSE(client->IsConnceted());
    EXPECT_EQ(Events(), (std::vector<std::string>{"connected", "reconnect"}));

    // The next connection works as the first.
    ClearEvents();
    const int again = ConnectTo(listener);
    EXPECT_TRUE(client->IsConnceted());
    ::close(again);
}

TEST_F(SocketClientTest, ABadFrameLengthEndsTheConnection)
{
    // The value 3 is shorter than the 8-byte header, and 1 << 20 = 1048576 is far above the limit
    // of 1000 set below.
    for (int32_t length : {3, 1 << 20}) {
        ClearEvents();
        loopback::Listener listener;
        client->SetMaxFrameLength(1000);
        const int peer = ConnectTo(listener);
        std::string head = FrameText(9, "");
        for (int i = 0; i < 4; ++i) {
            // Only the length field is replaced, lowest byte first: 3 becomes 3, 0, 0, 0 and 1 <<
            // 20 becomes 0, 0, 16, 0.
            head[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(length) >> (8 * i));
        }
        ASSERT_TRUE(loopback::SendAll(peer, head + std::string(64, 'x')));
        ASSERT_TRUE(Pump([&] { return Saw("reconnect"); })) << length;
        // The error code is reported before the connection is given up. Nothing may reach the
        // queue, since after a bad length there is no telling where the next frame begins.
        EXPECT_EQ(Events(), (std::vector<std::string>{"connected", "error 4", "reconnect"})) << length;
        EXPECT_FALSE(client->IsConnceted());
        EXPECT_EQ(NetMessageCenter::Instance().QueuedCount(), 0u);
        char c;
        EXPECT_EQ(::recv(peer, &c, 1, 0), 0) << "the client hung up";
        ::close(peer);
    }
}

TEST_F(SocketClientTest, RefusedMalformedAndLateConnections)
{
    // Nobody listens: the completion fails.
    client->SetTimeOut(2000);
    client->Connect("127.0.0.1", loopback::FreePort());
    ASSERT_TRUE(Pump([&] { return Saw("error 2"); }));
    // A refused connection gives the error code alone; "failed" is kept for an attempt that could
    // not even start, as in the next step.
    EXPECT_EQ(Events(), std::vector<std::string>{"error 2"});

    // Not a numeric IPv4 address: the attempt cannot start.
    client->Connect("localhost", 80);
    ASSERT_TRUE(Pump([&] { return Saw("failed"); }));
    // The list is not cleared in between, so it also shows that the first attempt added nothing
    // more later on.
    EXPECT_EQ(Events(), (std::vector<std::string>{"error 2", "error 1", "failed"}));
    EXPECT_FALSE(client->IsConnceted());

    // A server whose queue is full answers late: the 10 ms wait times out, then the connection still comes.
    loopback::Listener busy(0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking sockets return from connect at once; a blocking one would hang here as soon
        // as the listener's queue is full.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(busy.Port());
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        fillers.push_back(fd);
    }
    // Gives the fillers time to take up the queue before the client tries to get in.
    std::this_thread::sleep_for(50ms);
    client->SetTimeOut(10);
    client->Connect("127.0.0.1", busy.Port());
    ASSERT_TRUE(Pump([&] { return Saw("timeout"); }));
    EXPECT_FALSE(Saw("connected"));
    std::vector<int> accepted;
    // Each accept frees a place in the queue, and the client's pending attempt gets through when
    // the system repeats its request. The descriptors taken here may belong to fillers or to the
    // client, so all are kept for closing.
    ASSERT_TRUE(Pump([&] {
        const int fd = busy.AcceptFor(1ms);
        if (fd >= 0) {
            accepted.push_back(fd);
        }
        return Saw("connected");
    }));
    const auto events = Events();
    // Only the last two events are compared, because the two earlier attempts left theirs in the
    // same list.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"timeout", "connected"}));
    EXPECT_TRUE(client->IsConnceted());
    client->Close();
    // The test opened these descriptors itself, and neither the listener nor the client closes
    // them.
    for (int fd : fillers) {
        ::close(fd);
    }
    for (int fd : accepted) {
        ::close(fd);
    }
}

TEST_F(SocketClientTest, TheMessageCentreSurvivesAThrowingHandlerAndDropsWithoutOne)
{
    auto& centre = NetMessageCenter::Instance();
    centre.OnMessage = [this](int protocol, const std::vector<uint8_t>&) {
        if (protocol == 2) {
            throw std::runtime_error("bad message");
        }
        messages.push_back(std::to_string(protocol));
    };
    // Three messages fit into a single Update, so the message after the throwing one must be
    // handled in that same call.
    for (int i = 1; i <= 3; ++i) {
        centre.Enqueue({i, {}});
    }
    engine::LogCapture log;
    centre.Update(0.0f);
    // The exception is caught per message: 2 is logged and lost, and 3 still gets through.
    EXPECT_EQ(messages, (std::vector<std::string>{"1", "3"}));
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error)[0], "try to handle message error!bad message");

    centre.OnMessage = nullptr;
    // Without a handler the message is taken off the queue all the same, so nothing piles up for a
    // handler set later.
    centre.Enqueue({4, {}});
    centre.Update(0.0f);
    EXPECT_EQ(centre.QueuedCount(), 0u) << "dropped without a handler";
    // The fixture's destructor calls Dispose once more, so a second call has to be harmless.
    centre.Dispose();
    EXPECT_THROW(centre.Enqueue({5, {}}), std::logic_error) << "no queue before Init";
}

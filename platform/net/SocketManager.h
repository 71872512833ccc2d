#pragma once

#include "engine/base/Action.h"
#include "platform/net/DataBuffer.h"
#include "platform/net/NetTypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine::net {
class TcpClient;
}

namespace MallowFramework::NetWork {

/// The older framework's TCP client: connects to an IPv4 address, sends length-prefixed frames, pings the server
/// every `pingloopSec` seconds on the framework timer (MallowFramework::TimerManager, ticked by its owner), and
/// cuts what it receives into frames that go to NetMessageCenter (pings excepted). It never retries by itself.
///
/// The connect attempt runs on a pool thread (MallowLoom::RunAsync: call Connect on the main thread first, so the
/// runner exists to start the ping there); frames are sent, in order, by a sender thread; a receive thread per
/// connection reads. Callbacks are raised on whichever thread sees the event; set them before connecting and hand
/// over to the main thread where they touch its state. A callback that throws is logged.
///
///     auto& client = SocketManager::Instance();
///     client.OnConnected = [] { ... };
///     client.Connect("127.0.0.1", 9000);
///     client.SendMsg(8192, payload);
class SocketManager
{
public:
    /// The process's client, made on first use.
    static SocketManager& Instance();

    /// A client of its own (the game uses Instance()).
    SocketManager();
    /// Closes the connection and waits for the client's threads.
    virtual ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    /// Raised when the connect attempt did not complete within the time-out (a late completion still connects).
    engine::Action<> OnTimeOut;
    /// Raised when the attempt could not start (a malformed address).
    engine::Action<> OnFailed;
    /// Raised once connected.
    engine::Action<> OnConnected;
    /// Raised when the connection is gone (the peer closed it, a frame could not be cut) or a send found no
    /// connection: reconnecting is the handler's business.
    engine::Action<> OnReConnected;
    /// Raised by Close.
    engine::Action<> OnClose;
    /// Raised with the NetErrorEnum value of a failure's stage.
    engine::Action<int> OnErrorCode;

    /// Starts connecting to the numeric IPv4 address `currIP` and `currPort` on a pool thread; nothing while
    /// connected.
    void Connect(const std::string& currIP, int currPort);
    /// Sends one frame; without a connection, closes and raises OnReConnected instead.
    void SendMsg(int protocol, std::span<const uint8_t> byteMsg);
    /// Closes the connection, then raises OnClose.
    void Close();
    /// Closes the connection, then raises OnReConnected.
    void _ReConnect();
    /// How long a connect attempt is waited for, in milliseconds (10 unless set).
    void SetTimeOut(int milliSec) { timeOutMilliSec = milliSec; }
    /// The largest received frame accepted, in bytes (16 MiB unless set); a longer one drops the connection.
    void SetMaxFrameLength(int32_t bytes) { maxFrameLength = bytes; }
    /// Whether connected.
    bool IsConnceted() const { return isConnected.load(); }
    /// Closes the connection and drops OnClose, OnConnected, OnFailed and OnTimeOut.
    virtual void Dispose();
    /// Closes the connection, then raises OnTimeOut.
    void _onConnect_Outtime();
    /// Closes the connection, then raises OnFailed.
    void _onConnect_Fail();

    /// The frame bytes of a payload.
    static std::vector<uint8_t> DataToBytes(int protocol, std::span<const uint8_t> data);
    /// The frame record of a payload.
    static sSocketData BytesToSocketData(int protocol, std::span<const uint8_t> data);
    /// The bytes of a frame record.
    static std::vector<uint8_t> SocketDataToBytes(const sSocketData& data);

private:
    struct Outgoing
    {
        std::shared_ptr<engine::net::TcpClient> client;
        std::vector<uint8_t> bytes;
    };

    void SendMsgBase(int protocol, std::span<const uint8_t> data);
    void _onConnet(std::string ip, int port);
    void _onConnect_Sucess(const std::shared_ptr<engine::net::TcpClient>& client, int status, const std::string& error);
    void StartPingServer(uint64_t connection);
    void PingServer(uint64_t connection);
    void _close();
    void OnReceived(std::span<const uint8_t> bytes);
    void OnReceiveEnded(const std::string& error);
    void SenderLoop();
    // Calls a callback copied under the lock; one that throws is logged.
    template <class... Args> void Raise(engine::Action<Args...> SocketManager::*callback, Args... args)
    {
        engine::Action<Args...> handler;
        {
            std::lock_guard lock(callbackMutex_);
            handler = this->*callback;
        }
        if (!handler) {
            return;
        }
        try {
            handler(args...);
        } catch (...) {
            LogCallbackFailure();
        }
    }
    static void LogCallbackFailure();
    void RaiseErrorCode(NetErrorEnum code);
    void ReapFinished();
    static void DropClients(std::vector<std::shared_ptr<engine::net::TcpClient>>& clients);

    std::string currIP;
    int currPort = 0;
    std::atomic<int> timeOutMilliSec{10};
    float pingloopSec = 5.0f;
    std::atomic<int64_t> pingTimerId{-1};
    std::vector<uint8_t> pingBytes;
    std::atomic<bool> isConnected{false};
    std::atomic<int32_t> maxFrameLength{Constants::MAX_FRAME_LEN};

    // Guards the connection and the lists below; never held while a callback runs.
    std::mutex mutex_;
    std::shared_ptr<engine::net::TcpClient> clientSocket;
    uint64_t connection_ = 0; // grows with each connection, so stale timers and pings stand down
    // Closed connections wait here to be destroyed away from their own receive threads.
    std::vector<std::shared_ptr<engine::net::TcpClient>> retired_;
    struct Attempt
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Attempt> attempts_;
    int attemptsRunning_ = 0;
    std::condition_variable attemptsChanged_;

    // Used by the receive thread only.
    DataBuffer databuffer{1024};
    sSocketData socketData;

    std::mutex callbackMutex_;
    // Work queued for the main thread holds a weak reference: it stands down once the client is gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

    std::mutex sendMutex_;
    std::condition_variable sendReady_;
    std::deque<Outgoing> sendQueue_;
    std::thread sender_;
    bool stopping_ = false;
};

} // namespace MallowFramework::NetWork

/*
 * Runs one TCP connection: it connects with a time-out, cuts received bytes into messages, sends
 * from a queue and pings on a timer. Connect starts an attempt on worker threads; a successful one
 * installs its client, starts receiving and has the main thread start the pings. Received messages
 * go to NetMessageCenter, whose Init must have run, while SendMsg hands framed bytes to a single
 * sender thread. _close only retires a client; ReapFinished or the destructor lets go of it later.
 * mutex_ guards the clients, the attempts and the connection number, sendMutex_ the send queue.
 */
#include "platform/net/SocketManager.h"

#include "core/runners/MallowLoom.h"
#include "core/timers/mallow/Timer.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/device/TcpClient.h"
#include "platform/net/NetMessageCenter.h"

#include <arpa/inet.h>
#include <chrono>
#include <exception>
#include <stdexcept>

namespace MallowFramework::NetWork {

namespace {

using engine::net::TcpClient;
using Loom = MallowFramework::Foundation::MallowLoom;

// How long the connection itself may take once the caller's wait has timed out: the operating system's own limit
// for a connect that the caller no longer waits for.
constexpr std::chrono::seconds kConnectLimit{75};

// The client whose receive handler this thread is running, so that clean-up never destroys it from inside.
thread_local const TcpClient* tInsideReceiveOf = nullptr;

// Writes the lowest byte first whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
// DataBuffer reads the length back in the same order.
void WriteInt32(uint8_t* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

SocketManager& SocketManager::Instance()
{
    static SocketManager* instance = new SocketManager(); // never destroyed: its threads may outlive static clean-up
    return *instance;
}

SocketManager::SocketManager()
{
    const std::string_view ping = "MallowFramework";
    pingBytes.assign(ping.begin(), ping.end());
}

// The order matters: the sender and the connection attempts use this object's members, so their
// threads must have ended before the clients are dropped and the members go.
SocketManager::~SocketManager()
{
    Dispose();
    {
        std::lock_guard lock(sendMutex_);
        stopping_ = true;
    }
    sendReady_.notify_all();
    if (sender_.joinable()) {
        sender_.join();
    }
    std::vector<Attempt> attempts;
    {
        std::unique_lock lock(mutex_);
        // A running task may still add a thread to attempts_, so the list is complete only once
        // the count is zero.
        attemptsChanged_.wait(lock, [this] { return attemptsRunning_ == 0; });
        attempts.swap(attempts_);
    }
    for (Attempt& attempt : attempts) {
        // Joined without holding mutex_, because an attempt that is finishing needs that lock
        // itself.
        attempt.thread.join();
    }
    // An attempt that succeeded after Dispose may have installed a client, so the connection is
    // closed a second time.
    _close();
    std::vector<std::shared_ptr<TcpClient>> clients;
    {
        std::lock_guard lock(mutex_);
        clients.swap(retired_);
        if (clientSocket) {
            clients.push_back(std::move(clientSocket));
        }
    }
    DropClients(clients);
}

// --- frames ---

sSocketData SocketManager::BytesToSocketData(int protocol, std::span<const uint8_t> data)
{
    sSocketData frame;
    // The whole length counts the header: 5 payload bytes give buffLength 13 and dataLength 5.
    frame.buffLength = static_cast<int32_t>(data.size()) + Constants::HEAD_LEN;
    frame.dataLength = static_cast<int32_t>(data.size());
    frame.protocal = protocol;
    frame.data.assign(data.begin(), data.end());
    return frame;
}

std::vector<uint8_t> SocketManager::SocketDataToBytes(const sSocketData& data)
{
    // The storage is sized by buffLength alone, so that must be at least the header's 8 bytes plus
    // data.size(), or the copy below would run past the end.
    std::vector<uint8_t> bytes(static_cast<size_t>(data.buffLength));
    WriteInt32(bytes.data(), data.buffLength);
    WriteInt32(bytes.data() + Constants::HEAD_DATA_LEN, data.protocal);
    std::copy(data.data.begin(), data.data.end(), bytes.begin() + Constants::HEAD_LEN);
    return bytes;
}

std::vector<uint8_t> SocketManager::DataToBytes(int protocol, std::span<const uint8_t> data)
{
    return SocketDataToBytes(BytesToSocketData(protocol, data));
}

// --- callbacks ---

void SocketManager::LogCallbackFailure()
{
    // Must be called from within a catch block; elsewhere there is no current exception to log.
    engine::Log::Exception(std::current_exception());
}

void SocketManager::RaiseErrorCode(NetErrorEnum code)
{
    Raise(&SocketManager::OnErrorCode, static_cast<int>(code));
}

// --- connecting ---

void SocketManager::Connect(const std::string& ip, int port)
{
    // Only a finished connection stops a new attempt. Calls made while one is still under way each
    // start their own, and the first to succeed is kept.
    if (isConnected) {
        return;
    }
    ReapFinished();
    currIP = ip;
    currPort = port;
    {
        std::lock_guard lock(mutex_);
        // Counted before the task is started, so the destructor cannot see zero while a task is
        // still on its way.
        ++attemptsRunning_;
    }
    Loom::RunAsync([this, ip, port] {
        _onConnet(ip, port);
        // Notified under the lock, so the destructor cannot get past its wait and free the
        // condition variable during the call.
        std::lock_guard lock(mutex_);
        --attemptsRunning_;
        attemptsChanged_.notify_all();
    });
}

// Runs on a worker thread and starts a second one for the connect itself. A time-out ends only the
// wait here: the second thread goes on and may still install its client later. Bad arguments and
// failures to start end in the catch below.
void SocketManager::_onConnet(std::string ip, int port)
{
    try {
        in_addr address{};
        // Accepts only a dotted IPv4 address; a host name such as "localhost" is refused, as
        // nothing here resolves names.
        if (::inet_pton(AF_INET, ip.c_str(), &address) != 1) {
            throw std::invalid_argument("An invalid IP address was specified: \"" + ip + "\"");
        }
        // Checked before the cast to 16 bits, which would turn 65536 into port 0.
        if (port < 0 || port > 65535) {
            throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'port' " +
                                    std::to_string(port) + ")");
        }
        auto client = std::make_shared<TcpClient>();
        // The attempt goes on by itself; this thread only waits for it up to the time-out.
        struct Signal
        {
            std::mutex mutex;
            std::condition_variable changed;
            bool completed = false;
        };
        // Shared with the connecting thread, which may outlive this function after a time-out.
        auto signal = std::make_shared<Signal>();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread io([this, client, signal, done, ip, port] {
            std::string error;
            const auto status = client->Connect(ip, static_cast<uint16_t>(port), kConnectLimit, &error, true);
            {
                std::lock_guard lock(signal->mutex);
                // Set before the outcome is handled, so the time-out covers the connect alone and
                // a refused connection counts as completed, not as timed out.
                signal->completed = true;
            }
            signal->changed.notify_all();
            _onConnect_Sucess(client, static_cast<int>(status), error);
            *done = true;
        });
        {
            std::lock_guard lock(mutex_);
            // Destroying a thread that is still joinable ends the program, so it is kept here
            // until ReapFinished or the destructor joins it.
            attempts_.push_back({std::move(io), done});
        }
        std::unique_lock lock(signal->mutex);
        // The predicate also covers a connect that completed before this wait began.
        const bool completed = signal->changed.wait_for(lock, std::chrono::milliseconds(timeOutMilliSec.load()),
                                                        [&] { return signal->completed; });
        lock.unlock();
        if (!completed) {
            _onConnect_Outtime();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SocketManager connect error: ") + e.what());
        RaiseErrorCode(NetErrorEnum::BeginConnectError);
        _close();
        Raise(&SocketManager::OnFailed);
    }
}

void SocketManager::_onConnect_Sucess(const std::shared_ptr<TcpClient>& client, int status, const std::string& error)
{
    if (status != static_cast<int>(TcpClient::ConnectStatus::Connected)) {
        engine::Log::Error("SocketManager connect error: " + error);
        RaiseErrorCode(NetErrorEnum::ConnnectedError);
        _close();
        return;
    }
    uint64_t connection = 0;
    {
        std::lock_guard lock(mutex_);
        if (isConnected) {
            // Another attempt got there first; this one is not needed.
            retired_.push_back(client);
            client->Close();
            return;
        }
        // A fresh buffer, so that half a frame left from the last connection cannot lead the new
        // stream.
        databuffer = DataBuffer(1024, maxFrameLength.load());
        clientSocket = client;
        // Tells this connection from later ones. If it becomes 5, closing makes it 6 and the next
        // connection gets 7, so a ping timer made for 5 no longer matches.
        connection = ++connection_;
    }
    // Marked connected first, so that a connection the peer ends at once is cleaned up by the receive thread.
    isConnected = true;
    client->StartReceiving(
        [this, raw = client.get()](std::span<const uint8_t> bytes) {
            // The mark lets ReapFinished skip this client when a callback raised from here calls
            // Connect. The pointer is only compared, never followed.
            tInsideReceiveOf = raw;
            OnReceived(bytes);
            tInsideReceiveOf = nullptr;
        },
        [this, raw = client.get()](const std::string& endError) {
            tInsideReceiveOf = raw;
            OnReceiveEnded(endError);
            tInsideReceiveOf = nullptr;
        });
    engine::Log::Info("连接成功");
    Loom::QueueOnMainThread([this, alive = std::weak_ptr<int>(lifetime_), connection] {
        // The task may run after the manager is gone; the expired weak pointer then keeps it from
        // touching this object.
        if (alive.lock()) {
            StartPingServer(connection);
        }
    });
    Raise(&SocketManager::OnConnected);
}

void SocketManager::_onConnect_Outtime()
{
    _close();
    Raise(&SocketManager::OnTimeOut);
}

void SocketManager::_onConnect_Fail()
{
    _close();
    Raise(&SocketManager::OnFailed);
}

// --- keep-alive ---

void SocketManager::StartPingServer(uint64_t connection)
{
    {
        std::lock_guard lock(mutex_);
        if (connection != connection_ || !isConnected) {
            return; // closed before the main thread came to it
        }
    }
    const int64_t id = MallowFramework::Timer::RunBySeconds(
        pingloopSec,
        [this, alive = std::weak_ptr<int>(lifetime_), connection] {
            if (alive.lock()) {
                PingServer(connection);
            }
        },
        nullptr);
    pingTimerId = id;
    // Closed meanwhile on another thread, which found no timer to cancel yet.
    std::lock_guard lock(mutex_);
    // The id is stored before this second look, so a close on another thread either finds the
    // timer itself or is noticed here. The exchange gives the id to just one of the two.
    if (connection != connection_ || !isConnected) {
        MallowFramework::Timer::Cancel(pingTimerId.exchange(-1));
    }
}

void SocketManager::PingServer(uint64_t connection)
{
    {
        std::lock_guard lock(mutex_);
        if (connection != connection_) {
            return; // a cancel on its way from another thread
        }
    }
    // A ping also brings a lost connection to light, because SendMsg closes and raises
    // OnReConnected when the client is no longer connected.
    SendMsg(Constants::PING_PROTO_CODE, pingBytes);
    engine::Log::Info("PingServer");
}

// --- sending ---

void SocketManager::SendMsg(int protocol, std::span<const uint8_t> byteMsg)
{
    SendMsgBase(protocol, byteMsg);
}

void SocketManager::SendMsgBase(int protocol, std::span<const uint8_t> data)
{
    std::shared_ptr<TcpClient> client;
    {
        std::lock_guard lock(mutex_);
        client = clientSocket;
    }
    // Without a live connection the message is dropped, not kept for the next one.
    if (!client || !client->IsConnected()) {
        _close();
        Raise(&SocketManager::OnReConnected);
        return;
    }
    {
        std::lock_guard lock(sendMutex_);
        // Each entry holds its own client, so bytes queued for one connection never go out on a
        // later one.
        sendQueue_.push_back({std::move(client), DataToBytes(protocol, data)});
        // The sender starts with the first message; checking under sendMutex_ keeps two callers
        // from starting two.
        if (!sender_.joinable()) {
            sender_ = std::thread([this] { SenderLoop(); });
        }
    }
    sendReady_.notify_one();
}

void SocketManager::SenderLoop()
{
    for (;;) {
        Outgoing next;
        {
            std::unique_lock lock(sendMutex_);
            sendReady_.wait(lock, [this] { return stopping_ || !sendQueue_.empty(); });
            // Empty here means that stopping was asked for. Messages still queued at that point
            // are sent first, since the loop leaves only on an empty queue.
            if (sendQueue_.empty()) {
                return;
            }
            next = std::move(sendQueue_.front());
            sendQueue_.pop_front();
        }
        std::string error;
        // Sent without the lock, so a slow send does not hold up callers of SendMsg. A failure is
        // reported and the loop goes on to the next message.
        if (!next.client->Send(next.bytes, &error)) {
            RaiseErrorCode(NetErrorEnum::SendMsgError);
            engine::Log::Error("send msg exception:" + error);
        }
    }
}

// --- receiving ---

void SocketManager::OnReceived(std::span<const uint8_t> bytes)
{
    try {
        databuffer.AddBuffer(bytes);
        // One read may hold several frames or part of one: 30 bytes with two frames of 12 give two
        // messages and leave 6 bytes for the next read.
        while (databuffer.GetData(socketData)) {
            if (socketData.protocal == Constants::PING_PROTO_CODE) {
                continue;
            }
            // The payload is copied, because the next GetData writes into the same socketData.
            NetMessageCenter::Instance().Enqueue({socketData.protocal, socketData.data});
        }
    } catch (const FrameLengthException& e) {
        // The stream cannot be cut any further: the connection ends.
        engine::Log::Error(std::string("SocketManager receive error: ") + e.what());
        RaiseErrorCode(NetErrorEnum::ReceiveError);
        _close();
        Raise(&SocketManager::OnReConnected);
    } catch (const std::exception& e) {
        // Enqueue's exception for a missing queue arrives here, for example.
        engine::Log::Error(std::string("SocketManager receive error: ") + e.what());
        RaiseErrorCode(NetErrorEnum::ReceiveError);
        std::shared_ptr<TcpClient> client;
        {
            std::lock_guard lock(mutex_);
            client = clientSocket;
        }
        if (client) {
            client->Close();
        }
    }
}

void SocketManager::OnReceiveEnded(const std::string& error)
{
    if (!error.empty()) {
        engine::Log::Error("SocketManager receive error: " + error);
        RaiseErrorCode(NetErrorEnum::ReceiveError);
        return;
    }
    _close();
    Raise(&SocketManager::OnReConnected);
}

// --- closing ---

void SocketManager::_close()
{
    // When several threads close at once, the exchange lets one do the work and the others return.
    if (!isConnected.exchange(false)) {
        return;
    }
    std::shared_ptr<TcpClient> client;
    {
        std::lock_guard lock(mutex_);
        // From here on, a ping still on its way for the old connection is ignored.
        ++connection_;
        client = std::move(clientSocket);
        if (client) {
            // Kept alive, since this may be running on the client's own receive thread, where it
            // must not be destroyed.
            retired_.push_back(client);
        }
    }
    const int64_t timer = pingTimerId.exchange(-1);
    if (timer > 0) {
        // The framework's timers belong to the main thread.
        if (engine::MainThread::IsMainThread()) {
            MallowFramework::Timer::Cancel(timer);
        } else {
            engine::MainThread::Post([timer] { MallowFramework::Timer::Cancel(timer); });
        }
    }
    if (client) {
        client->Close(); // on its own receive thread the loop ends after the current step
    }
}

// Gathers what is finished under the lock but joins and closes after releasing it, as the threads
// being waited for may need mutex_ themselves.
void SocketManager::ReapFinished()
{
    std::vector<std::shared_ptr<TcpClient>> clients;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        for (auto it = retired_.begin(); it != retired_.end();) {
            if (it->get() == tInsideReceiveOf) {
                ++it;
            } else {
                clients.push_back(std::move(*it));
                it = retired_.erase(it);
            }
        }
        for (auto it = attempts_.begin(); it != attempts_.end();) {
            // done is set as the thread's last step, so the join barely waits; a thread must not
            // join itself.
            if (*it->done && it->thread.get_id() != std::this_thread::get_id()) {
                threads.push_back(std::move(it->thread));
                it = attempts_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    DropClients(clients);
}

void SocketManager::DropClients(std::vector<std::shared_ptr<TcpClient>>& clients)
{
    // Closing from this thread joins each receive thread, so none of them still holds its client when the last
    // reference goes (a client must never be destroyed on its own receive thread).
    for (const auto& client : clients) {
        client->Close();
    }
    clients.clear();
}

void SocketManager::Close()
{
    // Does nothing without a connection, yet OnClose is raised all the same.
    _close();
    Raise(&SocketManager::OnClose);
}

// Opens no connection itself: it closes the current one and leaves the new attempt to the
// OnReConnected handler.
void SocketManager::_ReConnect()
{
    _close();
    Raise(&SocketManager::OnReConnected);
}

void SocketManager::Dispose()
{
    // Unlike Close, this ends the connection without raising OnClose.
    _close();
    std::lock_guard lock(callbackMutex_);
    OnClose = nullptr;
    OnConnected = nullptr;
    OnFailed = nullptr;
    OnTimeOut = nullptr;
}

} // namespace MallowFramework::NetWork

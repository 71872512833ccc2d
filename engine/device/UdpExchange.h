#pragma once

#include "engine/device/UdpSocket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::net {

/// One UDP request and its answer, run on a thread of its own (as a time query is): opens a socket, resolves
/// the host, sends, and waits for a datagram from the host's address and port (others are discarded). The wait
/// ends with the answer, at the time-out, or at once when Wake() is called from another thread (for example
/// at quit).
///
/// The thread owns the exchange's state, so nobody has to wait for a name look-up, which no call can cut short:
/// Stop() and the destructor wake the exchange and wait only for a thread that is past its look-up (it then ends
/// at once); a thread still resolving is left to end on its own, sending nothing, once the look-up returns.
class UdpExchange
{
public:
    /// How the exchange ended.
    enum class Status
    {
        Answered,
        /// The socket could not be opened.
        OpenFailed,
        /// Resolving, sending or receiving failed.
        Failed,
        TimedOut,
        /// Wake() ended the wait.
        Woken,
    };

    /// The outcome of a finished exchange.
    struct Result
    {
        Status status = Status::Failed;
        std::vector<uint8_t> answer;
        Endpoint from;
        std::string error;
    };

    /// Turns a host into an address, as Resolve does; runs on the exchange's thread and may block.
    using Resolver = std::function<std::optional<Endpoint>(std::string_view host, uint16_t port, IpFamily family,
                                                           std::string* error)>;

    UdpExchange() = default;
    /// Stop().
    ~UdpExchange();
    UdpExchange(const UdpExchange&) = delete;
    UdpExchange& operator=(const UdpExchange&) = delete;

    /// Starts the exchange; false when one is still running. `timeout` none waits until an answer or Wake().
    /// `resolver` empty looks the host up with Resolve.
    bool Start(std::string host, uint16_t port, std::vector<uint8_t> request,
               std::optional<std::chrono::milliseconds> timeout, IpFamily family = IpFamily::V4,
               Resolver resolver = {});
    /// Whether the exchange's thread is still at work. Once false, Result() is complete.
    bool IsRunning() const { return state_ && state_->running.load(std::memory_order_acquire); }
    /// Ends a pending wait at once (a look-up in progress ends first; nothing is sent after it); safe from any
    /// thread.
    void Wake();
    /// Waits for the thread to end.
    void Join();
    /// Wakes the exchange and waits for its thread unless that is still resolving the host; never blocks on a
    /// look-up. Returns whether the thread has ended (the result is then complete).
    bool Stop();
    /// The outcome, once the exchange has ended; empty while it runs or before the first Start.
    std::optional<Result> GetResult() const;
    /// The local port of the socket while it is open (0 otherwise); lets tests aim at it.
    uint16_t LocalPort() const { return state_ ? state_->socket.LocalPort() : 0; }

private:
    // What the thread works on; shared with it, so that the thread may outlive the exchange.
    struct State
    {
        UdpSocket socket;
        std::atomic<bool> running{false};
        std::atomic<bool> woken{false};
        std::atomic<bool> resolving{false};
        std::mutex mutex;
        std::optional<Result> result;
    };

    static void Run(const std::shared_ptr<State>& state, const std::string& host, uint16_t port,
                    const std::vector<uint8_t>& request, std::optional<std::chrono::milliseconds> timeout,
                    IpFamily family, const Resolver& resolver);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace engine::net

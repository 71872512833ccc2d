#include "engine/device/UdpExchange.h"

namespace engine::net {

UdpExchange::~UdpExchange()
{
    Stop();
}

bool UdpExchange::Start(std::string host, uint16_t port, std::vector<uint8_t> request,
                        std::optional<std::chrono::milliseconds> timeout, IpFamily family, Resolver resolver)
{
    if (IsRunning()) {
        return false;
    }
    Join();
    if (!resolver) {
        resolver = [](std::string_view name, uint16_t p, IpFamily f, std::string* error) {
            return Resolve(name, p, f, false, error);
        };
    }
    // A fresh state each time: a thread left resolving by an earlier Stop still holds its own.
    auto state = std::make_shared<State>();
    state->running.store(true, std::memory_order_release);
    thread_ =
        std::thread([state, host = std::move(host), port, request = std::move(request), timeout, family,
                     resolver = std::move(resolver)] { Run(state, host, port, request, timeout, family, resolver); });
    state_ = std::move(state);
    return true;
}

void UdpExchange::Run(const std::shared_ptr<State>& state, const std::string& host, uint16_t port,
                      const std::vector<uint8_t>& request, std::optional<std::chrono::milliseconds> timeout,
                      IpFamily family, const Resolver& resolver)
{
    Result result;
    std::string error;
    std::optional<Endpoint> peer;
    // The look-up flag is raised before the woken flag is read, and Stop raises the woken flag before it reads the
    // look-up flag: so either this thread sees it was woken and resolves nothing, or Stop sees it resolving.
    state->resolving = true;
    if (!state->socket.Open(family, 0, &error)) {
        state->resolving = false;
        result.status = Status::OpenFailed;
        result.error = error;
    } else if (state->woken) {
        state->resolving = false;
        result.status = Status::Woken;
        result.error = "woken before sending";
    } else {
        peer = resolver(host, port, family, &error);
        state->resolving = false;
        if (!peer) {
            result.status = Status::Failed;
            result.error = error;
        } else if (state->woken) {
            // Woken while the host was looked up: whoever stopped the exchange no longer waits for an answer.
            result.status = Status::Woken;
            result.error = "woken before sending";
        } else if (!state->socket.SendTo(*peer, request, &error)) {
            result.status = state->woken ? Status::Woken : Status::Failed;
            result.error = error;
        } else {
            switch (state->socket.ReceiveFromPeer(*peer, result.answer, timeout, &error)) {
            case UdpSocket::ReceiveStatus::Received:
                result.status = Status::Answered;
                result.from = *peer;
                break;
            case UdpSocket::ReceiveStatus::TimedOut:
                result.status = Status::TimedOut;
                break;
            case UdpSocket::ReceiveStatus::Closed:
                result.status = Status::Woken;
                break;
            case UdpSocket::ReceiveStatus::Failed:
                result.status = Status::Failed;
                break;
            }
            if (result.status != Status::Answered) {
                result.error = error;
            }
        }
    }
    state->socket.Close();
    {
        std::lock_guard lock(state->mutex);
        state->result = std::move(result);
    }
    // Last step: a reader that sees the flag clear also sees the result.
    state->running.store(false, std::memory_order_release);
}

void UdpExchange::Wake()
{
    if (state_) {
        state_->woken = true;
        state_->socket.Close();
    }
}

void UdpExchange::Join()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool UdpExchange::Stop()
{
    Wake();
    if (!thread_.joinable()) {
        return !IsRunning();
    }
    // A thread seen outside its look-up is at most a closed socket's call away from its end.
    if (IsRunning() && state_->resolving) {
        thread_.detach();
        return false;
    }
    thread_.join();
    return true;
}

std::optional<UdpExchange::Result> UdpExchange::GetResult() const
{
    if (!state_ || IsRunning()) {
        return std::nullopt;
    }
    std::lock_guard lock(state_->mutex);
    return state_->result;
}

} // namespace engine::net

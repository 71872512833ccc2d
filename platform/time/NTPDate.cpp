#include "platform/time/NTPDate.h"

#include "engine/base/Log.h"
#include "engine/device/UdpExchange.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Runtime.h"
#include "settings/BuildSettings.h"

#include <chrono>
#include <system_error>

namespace Foundation {

namespace {

const auto kRegistration = engine::RegisterComponent<NTPDate, engine::Behaviour>("Foundation.NTPDate");

struct ServerConfig
{
    std::string host;
    uint16_t port = NTPDate::NTP_SERVER_PORT;
    engine::net::UdpExchange::Resolver resolver;
};

ServerConfig& Server()
{
    static ServerConfig config;
    return config;
}

uint32_t ReadBigEndian32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) | (uint32_t(bytes[offset + 2]) << 8) |
           uint32_t(bytes[offset + 3]);
}

// The transmit timestamp: seconds and a fraction since 1900, the fraction over 2^32 - 1 as the clock was built.
engine::DateTime TransmitTime(const std::vector<uint8_t>& answer)
{
    const uint32_t seconds = ReadBigEndian32(answer, 40);
    const uint32_t fraction = ReadBigEndian32(answer, 44);
    const double total = static_cast<double>(fraction) / 4294967295.0 + static_cast<double>(seconds);
    return engine::DateTime(1900, 1, 1, engine::DateTimeKind::Utc).AddSeconds(total);
}

void LogFailure(const engine::net::UdpExchange::Result& result)
{
    using Status = engine::net::UdpExchange::Status;
    switch (result.status) {
    case Status::Answered:
        if (result.answer.size() < static_cast<size_t>(NTPDate::NTP_BUFFER_SIZE)) {
            engine::Log::Warning("Cannot get time via NTP: the answer has " + std::to_string(result.answer.size()) +
                                 " bytes, fewer than " + std::to_string(NTPDate::NTP_BUFFER_SIZE));
        }
        break;
    case Status::OpenFailed:
        engine::Log::Warning("Cannot open UDP port: " + result.error);
        break;
    case Status::TimedOut:
        engine::Log::Warning("Cannot get time via NTP: no answer within " +
                             std::to_string(static_cast<int>(NTPDate::NTP_RECEIVE_TIMEOUT)) + " s");
        break;
    case Status::Woken:
        engine::Log::Warning("Cannot get time via NTP: " +
                             (result.error.empty() ? std::string("the socket was closed") : result.error));
        break;
    case Status::Failed:
        engine::Log::Warning("Cannot get time via NTP: " + result.error);
        break;
    }
}

} // namespace

std::string NTPDate::NTP_SERVER()
{
    const ServerConfig& config = Server();
    return config.host.empty() ? std::string(settings::NtpHost()) : config.host;
}

uint16_t NTPDate::ServerPort()
{
    return Server().port;
}

void NTPDate::SetServer(std::string host, uint16_t port)
{
    ServerConfig& config = Server();
    config.host = std::move(host);
    config.port = port;
}

void NTPDate::SetResolver(engine::net::UdpExchange::Resolver resolver)
{
    Server().resolver = std::move(resolver);
}

NTPDate::NTPDate() : updateTime(GetSystemUptime()), lastSytemUptime(updateTime) {}

NTPDate::~NTPDate()
{
    StopRequests();
}

float NTPDate::GetSystemUptime()
{
    const engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? static_cast<float>(runtime->ReadRealTime()) : 0.0f;
}

engine::DateTime NTPDate::Date()
{
    const float now = GetSystemUptime();
    lastSytemUptime = now;
    const float elapsed = now - updateTime;
    return ntpDate.AddSeconds(elapsed);
}

void NTPDate::SetIsTimeInitialized(bool value)
{
    if (value == isTimeInitialized) {
        return;
    }
    isTimeInitialized = value;
    if (value) {
        OnTimeInitialized.Invoke();
    }
}

bool NTPDate::ThreadRunning() const
{
    return udpClient && udpClient->IsRunning();
}

void NTPDate::RefreshNetworkTimeAsync()
{
    if (udpClient) {
        CollectResult();
        if (udpClient->IsRunning()) {
            udpClient->Wake();
            retired_.push_back(std::move(udpClient));
        }
        udpClient.reset();
    }
    StopCoroutine(waitRoutine_);
    recivedTimeData.clear();

    std::vector<uint8_t> request(NTP_BUFFER_SIZE, 0);
    request[0] = NTP_HEADER;
    udpClient = std::make_unique<engine::net::UdpExchange>();
    resultCollected_ = false;
    try {
        const auto timeout = std::chrono::milliseconds(static_cast<int64_t>(NTP_RECEIVE_TIMEOUT * 1000.0f));
        udpClient->Start(NTP_SERVER(), ServerPort(), std::move(request), timeout, engine::net::IpFamily::V4,
                         Server().resolver);
    } catch (const std::system_error& e) {
        // No thread could be made: the request ended before it began.
        engine::Log::Warning(std::string("Cannot get time via NTP: ") + e.what());
        udpClient.reset();
        resultCollected_ = true;
    }
    waitRoutine_ = StartCoroutine(WaitForRequest());
}

engine::Coroutine NTPDate::WaitForRequest()
{
    const float start = GetSystemUptime();
    // The answer is taken in a later frame at the earliest, so every read in this frame sees the same clock.
    co_await engine::NextFrame();
    while (ThreadRunning() && GetSystemUptime() - start < NTP_TIMEOUT) {
        co_await engine::NextFrame();
    }
    waitRoutine_ = {};
    if (ThreadRunning()) {
        UseDeviceTime();
        co_return;
    }
    CollectResult();
    if (recivedTimeData.size() < static_cast<size_t>(NTP_BUFFER_SIZE)) {
        UseDeviceTime();
        co_return;
    }
    const engine::DateTime time = TransmitTime(recivedTimeData);
    if (time > initialDate) {
        SetTime(time);
    }
}

void NTPDate::CollectResult()
{
    if (resultCollected_ || !udpClient || udpClient->IsRunning()) {
        return;
    }
    resultCollected_ = true;
    std::optional<engine::net::UdpExchange::Result> result = udpClient->GetResult();
    if (!result) {
        return;
    }
    LogFailure(*result);
    if (result->status == engine::net::UdpExchange::Status::Answered) {
        recivedTimeData = std::move(result->answer);
    }
}

void NTPDate::ReapRetired()
{
    std::erase_if(retired_, [](const std::unique_ptr<engine::net::UdpExchange>& exchange) {
        if (exchange->IsRunning()) {
            return false;
        }
        if (std::optional<engine::net::UdpExchange::Result> result = exchange->GetResult()) {
            LogFailure(*result);
        }
        return true;
    });
}

void NTPDate::SetTime(const engine::DateTime& time)
{
    updateTime = GetSystemUptime();
    ntpDate = time;
    SetIsTimeInitialized(true);
}

void NTPDate::Reset()
{
    isTimeInitialized = false;
    RefreshNetworkTimeAsync();
}

void NTPDate::Dispose()
{
    if (udpClient) {
        udpClient->Wake();
    }
}

void NTPDate::UseDeviceTime()
{
    SetTime(engine::DateTime::UtcNow());
    engine::Log::Warning("NTP is using device time.");
    OnTimeRequestError.Invoke();
}

void NTPDate::StopRequests()
{
    // All are woken first, so that they end together; a request still looking the server up is left to end on its
    // own and is forgotten here (its thread holds what it needs).
    if (udpClient) {
        udpClient->Wake();
    }
    for (const auto& exchange : retired_) {
        exchange->Wake();
    }
    if (udpClient && udpClient->Stop()) {
        CollectResult();
    }
    for (const auto& exchange : retired_) {
        exchange->Stop();
    }
    ReapRetired();
    retired_.clear();
}

void NTPDate::Awake()
{
    MonoSingleton<NTPDate>::Awake();
    if (!ThreadRunning()) {
        RefreshNetworkTimeAsync();
    }
}

void NTPDate::Update()
{
    CollectResult();
    if (!retired_.empty()) {
        ReapRetired();
    }
}

void NTPDate::OnApplicationPause(bool paused)
{
    if (paused || !isTimeInitialized) {
        return;
    }
    if (GetSystemUptime() < lastSytemUptime && !ThreadRunning()) {
        RefreshNetworkTimeAsync();
    }
}

void NTPDate::OnApplicationQuit()
{
    StopRequests();
    MonoSingleton<NTPDate>::OnApplicationQuit();
}

void NTPDate::OnDestroy()
{
    StopRequests();
    MonoSingleton<NTPDate>::OnDestroy();
}

} // namespace Foundation

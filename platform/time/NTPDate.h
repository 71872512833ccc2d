#pragma once

#include "core/base/MonoSingleton.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/device/UdpExchange.h"
#include "engine/scene/Coroutine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Foundation {

/// The network clock that every timed rule of the game reads (`NTPDate::Instance()->Date()`, UTC).
///
/// When made it asks an SNTP server for the time once, on a background thread, while a routine on the main thread
/// waits for the answer for at most NTP_TIMEOUT seconds of real time; without a usable answer it takes the
/// device's UTC clock and logs "NTP is using device time.". From then on it advances the stored time by the
/// engine's real-time counter (engine::Time::RealtimeSinceStartup, which a runtime's SetRealTimeSource replaces),
/// so that changing the device clock while the game runs does not move it. Until the first answer or fallback it
/// reads the device time at its creation plus the real time since then.
///
/// An answer shorter than 48 bytes counts as no answer; one dated 1970 or earlier is ignored (the clock stays as it
/// was, without fallback). The server is a build setting that SetServer replaces (the command line's --ntp-host).
/// The main thread never waits for the network: at quit the request thread is woken and joined, unless it is still
/// looking the server's name up, which nothing can cut short; it then ends on its own once the look-up returns.
class NTPDate : public MonoSingleton<NTPDate>
{
public:
    /// UDP port of the SNTP server.
    static constexpr uint16_t NTP_SERVER_PORT = 123;
    /// Size of the request datagram in bytes.
    static constexpr int NTP_BUFFER_SIZE = 48;
    /// First byte of the request: leap indicator 0, version 4, mode 3 (client).
    static constexpr uint8_t NTP_HEADER = 0x23;
    /// Seconds of real time the main thread waits for the answer.
    static constexpr float NTP_TIMEOUT = 3.0f;
    /// Seconds the request thread waits for an answer before it gives up.
    static constexpr float NTP_RECEIVE_TIMEOUT = 5.0f;

    /// The SNTP server asked (the build setting unless SetServer replaced it).
    static std::string NTP_SERVER();
    /// The UDP port asked (NTP_SERVER_PORT unless SetServer replaced it).
    static uint16_t ServerPort();
    /// Replaces the server of later requests; call before the clock is first used (--ntp-host). An empty host
    /// restores the build setting.
    static void SetServer(std::string host, uint16_t port = NTP_SERVER_PORT);
    /// Replaces the name look-up of later requests (tests); empty restores the system's.
    static void SetResolver(engine::net::UdpExchange::Resolver resolver);

    /// Raised once, on the main thread, when the clock first holds a time.
    engine::Event<> OnTimeInitialized;
    /// Raised on the main thread when a request ends without a usable answer and device time is taken.
    engine::Event<> OnTimeRequestError;

    /// Stamps the provisional time: the device's UTC time now, at the real-time counter now.
    NTPDate();
    ~NTPDate() override;

    /// The current time (UTC): the time stored last plus the real time since it was stored.
    engine::DateTime Date();
    /// Whether the clock holds a time (an answer or the fallback).
    bool IsTimeInitialized() const { return isTimeInitialized; }
    /// Setting true when it was false raises OnTimeInitialized; setting the same value does nothing.
    void SetIsTimeInitialized(bool value);
    /// Whether a request is running.
    bool ThreadRunning() const;
    /// Starts one request and its wait (a running one is woken and replaced).
    void RefreshNetworkTimeAsync();
    /// Stores a time; the first one initialises the clock.
    void SetTime(const engine::DateTime& time);
    /// Forgets that the clock is initialised and starts a new request, replacing a running one.
    void Reset();
    /// Closes the current request's socket (its wait then takes the fallback).
    void Dispose() override;
    /// The engine's real-time counter in seconds (0 without a running engine).
    static float GetSystemUptime();

    /// Creation: starts a request unless one runs.
    void Awake() override;
    /// Collects what finished requests left behind.
    void Update() override;
    /// On resume: asks again when the real-time counter went back since the last read of Date.
    void OnApplicationPause(bool paused) override;
    /// Ends the requests without waiting on a name look-up.
    void OnApplicationQuit() override;
    /// Ends the requests without waiting on a name look-up.
    void OnDestroy() override;

private:
    engine::Coroutine WaitForRequest();
    void CollectResult();
    void ReapRetired();
    void StopRequests();
    void UseDeviceTime();

    bool isTimeInitialized = false;
    engine::DateTime ntpDate = engine::DateTime::UtcNow();
    engine::DateTime initialDate{1970, 1, 1, engine::DateTimeKind::Utc};
    float updateTime;
    float lastSytemUptime;
    // The current request (its thread owns the socket) and the ones it replaced, kept until their threads end.
    std::unique_ptr<engine::net::UdpExchange> udpClient;
    std::vector<std::unique_ptr<engine::net::UdpExchange>> retired_;
    bool resultCollected_ = true;
    engine::CoroutineHandle waitRoutine_;
    std::vector<uint8_t> recivedTimeData;
};

} // namespace Foundation

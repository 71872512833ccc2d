/*
 * Runs the NTPDate clock against a small UDP server on the loopback address and checks the time it
 * reports, the events it raises and when it asks again. Two kinds of time are at work: the
 * engine's counter moves only when the test code changes it, while the server and the clock's
 * request run on threads in real time. StepUntil joins the two by advancing frames while it waits
 * for the threads. A test creates its server before the clock, because the port has to be known
 * before the first request is sent.
 */
#include "platform/time/NTPDate.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "settings/BuildSettings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Foundation::NTPDate;
using namespace std::chrono_literals;

namespace {

// An SNTP server stand-in on 127.0.0.1: records each request and answers as told.
class FakeSntpServer
{
public:
    // Silent records the request but sends nothing, and Short cuts the answer to 20 bytes.
    // DecoyThenAnswer first sends a wrong time from a second socket, then the right one.
    enum class Mode
    {
        Answer,
        Silent,
        Short,
        DecoyThenAnswer,
    };

    FakeSntpServer(Mode mode, uint32_t seconds = 0, uint32_t fraction = 0)
        : mode_(mode), seconds_(seconds), fraction_(fraction)
    {
        // Both sockets are bound before the thread starts, so a request sent right after
        // construction waits in the socket's queue instead of being lost.
        fd_ = Bound();
        decoy_ = Bound();
        // Bound() leaves the port at 0, which lets the system choose a free one. It is read back
        // here so that Port() can tell the clock where to send.
        socklen_t len = sizeof(address_);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &len);
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeSntpServer()
    {
        // The flag ends the loop in Run, and the sockets are closed only after the join, because
        // the thread may use them until then.
        stop_ = true;
        thread_.join();
        ::close(fd_);
        ::close(decoy_);
    }

    uint16_t Port() const { return ntohs(address_.sin_port); }
    std::vector<std::vector<uint8_t>> Requests() const
    {
        // The list is copied under the lock, since the server thread may be adding to it. Callers
        // get a snapshot that later requests do not change.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    static int Bound()
    {
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        return fd;
    }

    // Builds a 48-byte reply that is zero except for the first byte and the transmit time: whole
    // seconds in bytes 40 to 43 and the fraction in bytes 44 to 47, highest byte first. With
    // kHalf, which is 0x80000000, byte 44 becomes 0x80 and the next three stay 0.
    static std::vector<uint8_t> Answer(uint32_t seconds, uint32_t fraction)
    {
        std::vector<uint8_t> out(48, 0);
        out[0] = 0x24; // leap 0, version 4, mode 4 (server)
        for (int i = 0; i < 4; ++i) {
            out[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
            out[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
        }
        return out;
    }

    void Run()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The wait is limited to 20 ms so that the loop keeps coming back to stop_. Without a
            // limit the destructor's join would hang when no further request arrives.
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            std::vector<uint8_t> buffer(512);
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            const ssize_t n =
                ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) {
                continue;
            }
            buffer.resize(static_cast<size_t>(n));
            {
                std::lock_guard lock(mutex_);
                // The request is recorded before any answer leaves, so a test that sees the clock
                // set by an answer also finds the request in the list.
                requests_.push_back(buffer);
            }
            std::vector<uint8_t> answer = Answer(seconds_, fraction_);
            switch (mode_) {
            case Mode::Silent:
                // This continues the while loop and so skips the sendto after the switch; a break
                // would send the answer.
                continue;
            case Mode::Short:
                answer.resize(20);
                break;
            case Mode::DecoyThenAnswer: {
                // Another sender's datagram with another time comes first; the clock must not take it.
                const std::vector<uint8_t> decoy = Answer(seconds_ + 86400, 0);
                ::sendto(decoy_, decoy.data(), decoy.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
                // The pause gives the decoy, dated one day later, time to arrive ahead of the real
                // answer.
                std::this_thread::sleep_for(20ms);
                break;
            }
            default:
                break;
            }
            ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    Mode mode_;
    uint32_t seconds_;
    uint32_t fraction_;
    int fd_ = -1;
    int decoy_ = -1;
    sockaddr_in address_{};
    // Set by the thread that destroys the server and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> requests_;
    std::thread thread_;
};

// 2024-01-01 00:00:00 UTC in SNTP seconds, and half a second as a fraction.
constexpr uint32_t kNewYear2024 = 3913056000u;
// SNTP counts seconds from 1900, which is 2208988800 more than the Unix count: 1704067200 +
// 2208988800 = 3913056000. The fraction counts in units of 1/2^32 second, so half a second is
// 2^31.
constexpr uint32_t kHalf = 2147483648u;

// A runtime whose real-time counter the test moves, a device clock the test sets, and the clock aimed at the fake
// server.
class NTPDateTest : public testing::Test
{
protected:
    NTPDateTest()
    {
        NewRuntime();
        // The lambda reads the member on each call, so a test changes the device clock by
        // assigning to device.
        engine::Clock::SetUtcNowOverride([this] { return device; });
    }

    // A fresh run of the engine (the old one, with its clock, ends first).
    void NewRuntime()
    {
        // Assigning the new runtime directly would construct it while the old one still existed.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetRealTimeSource([this] { return counter; });
    }
    ~NTPDateTest() override
    {
        // The runtime goes first and takes the clock with it, so the clock is gone before its
        // settings are put back. Server, resolver and time override are static and would otherwise
        // carry over into the next test.
        runtime.reset();
        NTPDate::SetServer("");
        NTPDate::SetResolver({});
        engine::Clock::ClearOverride();
    }

    // The server is set before Instance() because that call creates the clock on first use, and
    // the first request has to go to the fake server. The listeners note the events in the order
    // they are raised. They capture the fixture, which outlives the clock.
    NTPDate* StartClock(const FakeSntpServer& server)
    {
        NTPDate::SetServer("127.0.0.1", server.Port());
        NTPDate* clock = NTPDate::Instance();
        clock->OnTimeInitialized.Add([this] { events.push_back("initialized"); });
        clock->OnTimeRequestError.Add([this] { events.push_back("error"); });
        return clock;
    }

    // Runs frames, `dt` of counted real time each, until `done` holds (waiting real time for the server).
    bool StepUntil(const std::function<bool()>& done, double dt = 0.01)
    {
        // The deadline is in real time because the counter may stand still: with a dt of 0, frames
        // run without using up the time the clock allows for an answer.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) {
                return true;
            }
            counter += dt;
            runtime->Step(static_cast<float>(dt));
            // The sleep lets the threads work. At the default dt a frame counts 10 ms but may take
            // little more than 1 ms, so three counted seconds can pass in about 0.3 real seconds.
            std::this_thread::sleep_for(1ms);
        }
        // One last look, as the condition may have come true during the final frame.
        return done();
    }

    double counter = 100.0;
    // The device says 2030 and the server 2024, so the date alone tells which source the clock
    // took.
    engine::DateTime device{2030, 5, 5, 12, 0, 0, engine::DateTimeKind::Utc};
    std::vector<std::string> events;
    std::unique_ptr<engine::Runtime> runtime;
};

} // namespace

TEST_F(NTPDateTest, AnAnswerSetsTheClockWhichThenFollowsTheRealTimeCounter)
{
    FakeSntpServer server(FakeSntpServer::Mode::Answer, kNewYear2024, kHalf);
    engine::LogCapture log;
    NTPDate* clock = StartClock(server);
    EXPECT_EQ(clock->Date(), device) << "provisional in the frame of creation";
    EXPECT_FALSE(clock->IsTimeInitialized());

    ASSERT_TRUE(StepUntil([&] { return clock->IsTimeInitialized(); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].size(), 48u);
    // In bits this is 00 100 011: leap 0, version 4, mode 3 (client). The remaining 47 bytes are
    // zero.
    EXPECT_EQ(requests[0][0], 0x23);
    EXPECT_EQ(std::count(requests[0].begin() + 1, requests[0].end(), 0), 47);

    const engine::DateTime answered(2024, 1, 1, 0, 0, 0, 500, engine::DateTimeKind::Utc);
    // An exact match is possible because StepUntil checks its condition before it moves the
    // counter again, so no counted time has passed since the clock was set.
    EXPECT_EQ(clock->Date(), answered);
    device = engine::DateTime(1999, 1, 1, engine::DateTimeKind::Utc);
    counter += 10.0;
    EXPECT_EQ(clock->Date(), answered.AddSeconds(10)) << "the device clock does not move it";
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});

    clock->SetTime(answered);
    EXPECT_EQ(events.size(), 1u) << "a later time raises no event";
    EXPECT_FALSE(log.Any(engine::LogLevel::Warning));
}

TEST_F(NTPDateTest, WithoutAnAnswerTheDeviceTimeIsTakenAfterThreeSeconds)
{
    FakeSntpServer server(FakeSntpServer::Mode::Silent);
    engine::LogCapture log;
    NTPDate* clock = StartClock(server);
    // A dt of 0 keeps the counter at 100 while the request travels, so the three seconds are
    // measured from there.
    ASSERT_TRUE(StepUntil([&] { return !server.Requests().empty(); }, 0.0));

    // Half-second frames bring the counter to 102.5, where the loop ends because 103 is not below
    // 102.99. The frame after the loop reaches 103, three seconds after the start.
    while (counter + 0.5 < 102.99) {
        counter += 0.5;
        runtime->Step(0.5f);
        ASSERT_FALSE(clock->IsTimeInitialized()) << "still waiting at " << counter - 100.0 << " s";
    }
    counter += 0.5;
    runtime->Step(0.5f);
    EXPECT_TRUE(clock->IsTimeInitialized());
    // The clock is set before the error is reported, so a listener to the error already finds it
    // initialized.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "error"}));
    // Exactly one warning so far. The one about the request itself appears only when the request
    // ends, which Quit brings about below.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{"NTP is using device time."});
    EXPECT_EQ(clock->Date(), device);
    counter += 1.0;
    EXPECT_EQ(clock->Date(), device.AddSeconds(1));
    EXPECT_TRUE(clock->ThreadRunning()) << "the request still waits for its own time-out";

    // Quitting wakes the waiting thread at once.
    const auto start = std::chrono::steady_clock::now();
    runtime->Quit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot get time via NTP: "));
}

TEST_F(NTPDateTest, BadAnswersAreNoAnswers)
{
    struct Case
    {
        const char* what;
        FakeSntpServer::Mode mode;
        uint32_t seconds;
        bool initialized;
        bool fallback;
    };
    // 2208988800 is the distance from 1900 to 1970 in seconds, so that answer names the start of
    // Unix time. A short answer makes the clock fall back to the device time, whereas the
    // implausible dates leave it uninitialized with no event.
    const Case cases[] = {
        {"an answer shorter than 48 bytes", FakeSntpServer::Mode::Short, kNewYear2024, true, true},
        {"an answer dated 1900", FakeSntpServer::Mode::Answer, 0, false, false},
        {"an answer dated 1970", FakeSntpServer::Mode::Answer, 2208988800u, false, false},
        {"a datagram from another sender first", FakeSntpServer::Mode::DecoyThenAnswer, kNewYear2024, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a clock of its own: within one runtime, Instance() would hand back the
        // clock of the case before, already initialized.
        NewRuntime();
        events.clear();
        FakeSntpServer server(c.mode, c.seconds);
        engine::LogCapture log;
        NTPDate* clock = StartClock(server);
        // Waits for the request's thread to end and not for the clock to be set, because two of
        // the cases never set it.
        ASSERT_TRUE(StepUntil([&] { return !clock->ThreadRunning(); }));
        // A few more frames let the clock act on a result that arrived just as the thread ended.
        for (int i = 0; i < 3; ++i) {
            counter += 0.01;
            runtime->Step(0.01f);
        }
        EXPECT_EQ(clock->IsTimeInitialized(), c.initialized);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "NTP is using device time."), c.fallback);
        // The frames after the answer moved the clock on by at most a few hundredths of a second.
        if (c.fallback) {
            EXPECT_EQ(events, (std::vector<std::string>{"initialized", "error"}));
            EXPECT_NEAR((clock->Date() - device).TotalSeconds(), 0.0, 0.1);
        } else if (c.initialized) {
            EXPECT_EQ(events, std::vector<std::string>{"initialized"});
            EXPECT_NEAR((clock->Date() - engine::DateTime(2024, 1, 1, engine::DateTimeKind::Utc)).TotalSeconds(), 0.0,
                        0.1);
        } else {
            EXPECT_TRUE(events.empty()) << "ignored without fallback or event";
        }
    }
}

TEST_F(NTPDateTest, BeforeAnyAnswerTheClockReadsTheDeviceTimeOfItsCreationPlusTheTimeSince)
{
    FakeSntpServer server(FakeSntpServer::Mode::Silent);
    counter = 7.0; // the game has run for 7 s when the clock is first used
    NTPDate* clock = StartClock(server);
    counter = 12.0;
    device = device.AddHours(5); // the device clock is changed meanwhile
    // The counter went from 7 to 12, so the clock shows 5 seconds after 12:00:00. The five hours
    // added to the device clock do not show, since its time was taken at creation.
    EXPECT_EQ(clock->Date(), engine::DateTime(2030, 5, 5, 12, 0, 5, engine::DateTimeKind::Utc));
}

TEST_F(NTPDateTest, ResumingAsksAgainOnlyWhenTheCounterWentBackAndResetAlwaysAsks)
{
    FakeSntpServer server(FakeSntpServer::Mode::Answer, kNewYear2024);
    NTPDate* clock = StartClock(server);
    // Both conditions are needed: a request still running at the pause would blur the count of
    // requests below.
    ASSERT_TRUE(StepUntil([&] { return clock->IsTimeInitialized() && !clock->ThreadRunning(); }));
    clock->Date();

    EXPECT_EQ(NTPDate::Instance(), clock);
    runtime->SetApplicationPaused(true);
    runtime->SetApplicationPaused(false);
    // Long enough in real time for a request, had one been sent, to reach the server.
    for (int frame = 0; frame < 20; ++frame) {
        counter += 0.01;
        runtime->Step(0.01f);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(server.Requests().size(), 1u) << "no second creation, nor a resume with the counter going on";

    counter -= 50.0; // the counter went back while the game was away
    runtime->SetApplicationPaused(true);
    runtime->SetApplicationPaused(false);
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 2u && !clock->ThreadRunning(); }));
    // The second answer raises no event, because the clock was still initialized from the first.
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});

    // Reset makes the clock uninitialized again, so the next answer raises the event a second
    // time, after a third request.
    clock->Reset();
    EXPECT_FALSE(clock->IsTimeInitialized());
    ASSERT_TRUE(StepUntil([&] { return clock->IsTimeInitialized(); }));
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "initialized"}));
}

TEST_F(NTPDateTest, ResetWhileARequestWaitsReplacesIt)
{
    FakeSntpServer silent(FakeSntpServer::Mode::Silent);
    NTPDate* clock = StartClock(silent);
    ASSERT_TRUE(StepUntil([&] { return !silent.Requests().empty(); }, 0.0));

    // The silent server stays alive beside this one, so the first request is still waiting for its
    // answer when Reset is called.
    FakeSntpServer answering(FakeSntpServer::Mode::Answer, kNewYear2024);
    NTPDate::SetServer("127.0.0.1", answering.Port());
    engine::LogCapture log;
    clock->Reset();
    ASSERT_TRUE(StepUntil([&] { return clock->IsTimeInitialized(); }));
    EXPECT_EQ(clock->Date(), engine::DateTime(2024, 1, 1, engine::DateTimeKind::Utc));
    EXPECT_EQ(events, std::vector<std::string>{"initialized"}) << "the replaced request takes no fallback";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "NTP is using device time."));
}

// A name look-up that blocks until the test lets it go, as one does on a network whose name server never answers.
struct LookUpGate
{
    // Runs on the thread doing the look-up: it reports its arrival, then waits. Waiting gives up
    // the mutex, so WaitEntered and Release can get in. If the gate was released earlier, the
    // condition already holds and the call returns at once.
    void Enter()
    {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool WaitEntered()
    {
        std::unique_lock lock(mutex);
        // Returns false after 5 seconds without a look-up, so the test fails instead of hanging.
        return changed.wait_for(lock, 5s, [this] { return entered; });
    }
    /// Lets the look-up go after `delay` unless the test did so before.
    void ReleaseAfter(std::chrono::milliseconds delay)
    {
        std::unique_lock lock(mutex);
        // An earlier Release ends this wait at once, which keeps the join of the watchdog short.
        // Setting the flag a second time changes nothing.
        changed.wait_for(lock, delay, [this] { return released; });
        released = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

TEST_F(NTPDateTest, QuitNeverWaitsForALookUpOfTheServerName)
{
    FakeSntpServer server(FakeSntpServer::Mode::Answer, kNewYear2024);
    // Shared ownership is needed because the look-up may still be inside Enter after the clock is
    // gone. The use count later shows when the others have let go.
    auto gate = std::make_shared<LookUpGate>();
    const uint16_t port = server.Port();
    NTPDate::SetResolver([gate, port](std::string_view, uint16_t, engine::net::IpFamily, std::string*) {
        gate->Enter();
        return std::optional<engine::net::Endpoint>(engine::net::Endpoint{"127.0.0.1", port});
    });
    StartClock(server);
    // Quit has to come while the look-up is blocked; without this wait it might run before the
    // look-up had begun.
    ASSERT_TRUE(gate->WaitEntered());
    // Should quit wait after all, the look-up is let go after a while, so that the test fails rather than hangs.
    std::thread watchdog([gate] { gate->ReleaseAfter(3s); });

    const auto start = std::chrono::steady_clock::now();
    runtime->Quit();
    runtime.reset(); // the clock is destroyed with its scene
    // The limit lies well below the watchdog's 3 seconds, so a quit that waited for the look-up
    // would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "quit waited for the look-up";

    // The resolver holds a copy of gate, and so does the watchdog. Both have to go before the use
    // count can fall to 1.
    NTPDate::SetResolver({});
    gate->Release();
    watchdog.join();
    // The request's thread ends on its own once the look-up returns, and lets go of what it held.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (gate.use_count() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(gate.use_count(), 1) << "the request's thread still runs";
    EXPECT_TRUE(server.Requests().empty()) << "a request stopped at quit sends nothing";
}

TEST(NTPDateServerTest, TheServerIsTheBuildSettingUnlessReplaced)
{
    // The server setting is static, so this relies on the earlier tests having put it back, as the
    // fixture's destructor does. The last SetServer call below does the same for the tests that
    // follow.
    EXPECT_EQ(NTPDate::NTP_SERVER(), settings::NtpHost());
    EXPECT_EQ(NTPDate::ServerPort(), 123);
    NTPDate::SetServer("time.example.org");
    EXPECT_EQ(NTPDate::NTP_SERVER(), "time.example.org");
    NTPDate::SetServer("");
    EXPECT_EQ(NTPDate::NTP_SERVER(), settings::NtpHost());
}

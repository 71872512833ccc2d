// The save store under SIGKILL, the way database engines test atomic commit: a child process saves in a loop
// through the real store and is killed at random moments. Whatever the moment, the next load finds the last save
// that returned, or a newer one written whole; never an older one, never a mix, never nothing.

#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/device/SaveStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SaveStore;
using nlohmann::json;
using testing_support::TempFolder;

namespace {

constexpr const char* kPassword = "0123456789abcdef0123456789abcdef";

// A populated record whose every part follows from its sequence number, so that a record mixing two saves, or a
// torn one that somehow parsed, shows. Its size varies, so that kills fall at many offsets of the file.
json Record(int64_t sequence)
{
    json weapons = json::array();
    for (int i = 0; i < 40; ++i) {
        weapons.push_back({{"Id", 100 + i}, {"attackLv", sequence % (i + 2)}, {"owned", (sequence + i) % 3 == 0}});
    }
    return json{
        {"sequence", sequence},
        {"coins", sequence * 7},
        {"playerName", "Ranger " + std::to_string(sequence)},
        {"weapons", std::move(weapons)},
        {"history", std::string(1500 + static_cast<size_t>(sequence % 997), static_cast<char>('a' + sequence % 26))}};
}

void Put(SaveStore& store, int64_t sequence)
{
    store.Set("Player", Record(sequence));
    store.Set("Settings", json{{"sequence", sequence}});
}

// The sequence number the store holds, checking that both keys come whole from the same save; -1 when empty.
int64_t HeldSequence(const SaveStore& store)
{
    const auto player = store.Get("Player");
    const auto settings = store.Get("Settings");
    EXPECT_EQ(player.has_value(), settings.has_value()) << "the keys of one save came apart";
    if (!player || !settings) {
        return -1;
    }
    const int64_t sequence = player->at("sequence").get<int64_t>();
    EXPECT_EQ(*player, Record(sequence)) << "the record is not the one its save wrote";
    EXPECT_EQ(settings->at("sequence").get<int64_t>(), sequence) << "the keys come from different saves";
    return sequence;
}

// Forks; the child runs `body` (which never returns) and the parent gets its id.
pid_t Fork(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(90);
    }
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
}

bool KilledBySigkill(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// How long a child takes from its fork to its first save returning (the key derivation of a new file included),
// and how long each further save takes, so that kills are spread over whole saves on any machine and disk.
struct SaveTimes
{
    std::chrono::microseconds first;
    std::chrono::microseconds each;
};

SaveTimes MeasureSaves(const fs::path& folder)
{
    using Clock = std::chrono::steady_clock;
    const fs::path file = folder / "timing.esl";
    SaveStore store(file, kPassword);
    EXPECT_TRUE(store.Load());
    auto start = Clock::now();
    WaitFor(Fork([&] {
        Put(store, 0);
        ::_exit(store.Save() ? 0 : 1);
    }));
    const auto first = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    EXPECT_TRUE(store.Load());
    constexpr int kSaves = 8;
    start = Clock::now();
    for (int i = 1; i <= kSaves; ++i) {
        Put(store, i);
        EXPECT_TRUE(store.Save());
    }
    const auto each = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / kSaves;
    EXPECT_TRUE(engine::files::ClearFolder(folder));
    return {first, std::max(each, std::chrono::microseconds(20))};
}

} // namespace

TEST(SaveCrashTest, RandomKillsOfASavingProcessNeverLoseOrTearAnAcknowledgedSave)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    const SaveTimes times = MeasureSaves(dir.Path());
    engine::LogCapture log;

    // One store in the parent for every trial: each child starts as a new run that has just loaded the file.
    SaveStore store(file, kPassword);
    std::mt19937 random(20240310);
    constexpr int kTrials = 300;
    // Every round starts from an empty folder, so that first saves (the riskiest: no other copy) are killed too.
    constexpr int kTrialsPerRound = 50;
    int64_t acknowledged = -1;
    int trialsWithoutAck = 0;
    int trialsWithAcks = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        if (trial % kTrialsPerRound == 0) {
            ASSERT_TRUE(engine::files::ClearFolder(dir.Path()));
            acknowledged = -1;
        }
        ASSERT_TRUE(store.Load()) << "trial " << trial;
        const int64_t held = HeldSequence(store);
        ASSERT_GE(held, acknowledged) << "trial " << trial << ": a save that returned was lost";

        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = Fork([&] {
            ::close(acks[0]);
            for (int64_t n = held + 1;; ++n) {
                Put(store, n);
                if (!store.Save()) {
                    ::_exit(4);
                }
                if (::write(acks[1], &n, sizeof(n)) != static_cast<ssize_t>(sizeof(n))) {
                    ::_exit(5);
                }
            }
        });
        ASSERT_GT(child, 0);
        ::close(acks[1]);
        // Anywhere from the child's start, through its first save, to a few saves later.
        std::uniform_int_distribution<int64_t> delay(0, times.first.count() + 4 * times.each.count());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        const int status = WaitFor(child);
        ASSERT_TRUE(KilledBySigkill(status))
            << "trial " << trial << ": the saving child ended by itself (" << status << ")";
        int64_t n = 0;
        bool any = false;
        while (::read(acks[0], &n, sizeof(n)) == static_cast<ssize_t>(sizeof(n))) {
            acknowledged = n;
            any = true;
        }
        ::close(acks[0]);
        ++(any ? trialsWithAcks : trialsWithoutAck);
    }
    ASSERT_TRUE(store.Load());
    EXPECT_GE(HeldSequence(store), acknowledged);
    EXPECT_FALSE(log.Any(LogLevel::Error)) << "a kill left something the store took for damage";
    // Kills landed both inside the first saves and after saves had returned.
    EXPECT_GT(trialsWithoutAck, 0);
    EXPECT_GT(trialsWithAcks, 0);
}

TEST(SaveCrashTest, AKilledFirstSaveAndAKillAtTheNextSavesFirstWriteLoseNothing)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    const fs::path temp = engine::files::WithSuffix(file, ".tmp");
    auto killAt = [](engine::files::AtomicWriteStep step) {
        return [step](engine::files::AtomicWriteStep reached) {
            if (reached == step) {
                ::raise(SIGKILL);
            }
        };
    };

    // The first run's first save is killed once its temporary is complete: that temporary is the only copy.
    int status = WaitFor(Fork([&] {
        SaveStore store(file, kPassword);
        store.Load();
        Put(store, 1);
        store.SetWriteHook(killAt(engine::files::AtomicWriteStep::TempWritten));
        store.Save();
    }));
    ASSERT_TRUE(KilledBySigkill(status));
    ASSERT_TRUE(fs::exists(temp));
    ASSERT_FALSE(fs::exists(file));

    // The next run loads it and saves again, killed the moment its fresh temporary exists: the instant at which a
    // write into the old temporary would already have emptied the only copy.
    status = WaitFor(Fork([&] {
        SaveStore store(file, kPassword);
        if (!store.Load() || HeldSequence(store) != 1 || !fs::exists(file)) {
            ::_exit(6);
        }
        Put(store, 2);
        store.SetWriteHook(killAt(engine::files::AtomicWriteStep::TempCreated));
        store.Save();
    }));
    ASSERT_TRUE(KilledBySigkill(status)) << "the second run did not find the first save in place (" << status << ")";

    engine::LogCapture log;
    SaveStore store(file, kPassword);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::Loaded);
    EXPECT_EQ(HeldSequence(store), 1);
    EXPECT_FALSE(log.Any(LogLevel::Error));
}

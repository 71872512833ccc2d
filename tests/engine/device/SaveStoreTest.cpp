#include "engine/device/SaveStore.h"
#include "engine/base/Log.h"
#include "engine/device/Crypto.h"
#include "engine/device/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SaveStore;
using nlohmann::json;
using testing_support::TempFolder;

namespace {

constexpr const char* kPassword = "0123456789abcdef0123456789abcdef";

std::vector<fs::path> Siblings(const fs::path& file, const std::string& infix)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(file.filename().string() + infix, 0) == 0) {
            out.push_back(entry.path());
        }
    }
    return out;
}

json Record(int coins)
{
    return json{{"playerName", "Player"}, {"coins", coins}, {"loginTime", 638400000000000000LL}, {"tags", {1, 2, 3}}};
}

// Writes `coins` under "Player" in a new store of `file`.
void SaveCoins(const fs::path& file, int coins)
{
    SaveStore store(file, kPassword);
    ASSERT_TRUE(store.Load());
    store.Set("Player", Record(coins));
    ASSERT_TRUE(store.Save());
}

int LoadCoins(const fs::path& file)
{
    SaveStore store(file, kPassword);
    EXPECT_TRUE(store.Load());
    auto record = store.Get("Player");
    return record ? record->at("coins").get<int>() : -1;
}

// A save file made by hand around any text, with the store's layout and key: lets tests control what lies
// under a valid tag.
std::vector<uint8_t> SealedFile(const std::string& plain)
{
    engine::crypto::Bytes out{'E', 'S', 'L', '1'};
    const engine::crypto::Bytes salt(16, 7);
    const engine::crypto::Bytes nonce(12, 9);
    out.insert(out.end(), salt.begin(), salt.end());
    out.insert(out.end(), nonce.begin(), nonce.end());
    const auto key =
        engine::crypto::Pbkdf2Sha256(engine::crypto::AsBytes(kPassword), salt, SaveStore::kKeyIterations, 32);
    const auto sealed = engine::crypto::AesGcmEncrypt(engine::crypto::AsBytes(plain), key, nonce, out).value();
    out.insert(out.end(), sealed.cipher.begin(), sealed.cipher.end());
    out.insert(out.end(), sealed.tag.begin(), sealed.tag.end());
    return out;
}

// The body of a child process forked by the torn-save test: it saves and is killed at the asked step of the write.
[[noreturn]] void SaveAndDieAt(const fs::path& file, engine::files::AtomicWriteStep killAt)
{
    engine::Log::SetConsoleEnabled(false);
    SaveStore store(file, kPassword);
    store.Load();
    store.Set("Player", Record(2));
    store.SetWriteHook([killAt](engine::files::AtomicWriteStep reached) {
        if (reached == killAt) {
            ::raise(SIGKILL);
        }
    });
    store.Save();
    ::_exit(3); // the kill did not happen
}

} // namespace

TEST(SaveStoreTest, RoundTripsRecordsAndAMissingFileIsAnEmptyStore)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    {
        SaveStore store(file, kPassword);
        EXPECT_TRUE(store.Load());
        EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::NoFile);
        EXPECT_FALSE(store.Has("Player"));
        EXPECT_FALSE(store.Get("Player"));
        store.Set("Player", Record(7));
        store.Set("Other", json{{"text", "日本語 ✓"}});
        store.Set("Gone", 1);
        EXPECT_TRUE(store.Delete("Gone"));
        EXPECT_FALSE(store.Delete("Gone"));
        EXPECT_TRUE(store.Save());
    }
    SaveStore again(file, kPassword);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.LastLoad(), SaveStore::LoadOutcome::Loaded);
    EXPECT_EQ(again.Get("Player").value(), Record(7));
    EXPECT_EQ(again.Get("Other").value()["text"], "日本語 ✓");
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"Other", "Player"}));

    // The file is the magic, then nothing readable.
    const auto bytes = engine::files::ReadBytes(file).value();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ESL1");
    const std::string content(bytes.begin(), bytes.end());
    EXPECT_EQ(content.find("Player"), std::string::npos);
    EXPECT_EQ(content.find("coins"), std::string::npos);
}

TEST(SaveStoreTest, EachSaveKeepsThePreviousFileAsTheBackup)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveCoins(file, 1);
    EXPECT_FALSE(fs::exists(engine::files::WithSuffix(file, ".bak")));
    SaveCoins(file, 2);
    SaveCoins(file, 3);
    EXPECT_EQ(LoadCoins(file), 3);
    EXPECT_EQ(LoadCoins(engine::files::WithSuffix(file, ".bak")), 2);
    EXPECT_FALSE(fs::exists(engine::files::WithSuffix(file, ".tmp")));
}

TEST(SaveStoreTest, AProcessKilledBeforeTheRenameLeavesThePreviousSave)
{
    // Killed after the temporary is complete, and after the backup has been made: in both cases the rename
    // never happens and the file still holds the previous save.
    for (const auto step : {engine::files::AtomicWriteStep::TempWritten, engine::files::AtomicWriteStep::BackupKept}) {
        TempFolder dir;
        const fs::path file = dir / "player.esl";
        SaveCoins(file, 0);
        SaveCoins(file, 1);

        const pid_t child = ::fork();
        if (child == 0) {
            SaveAndDieAt(file, step);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-save";

        EXPECT_TRUE(fs::exists(engine::files::WithSuffix(file, ".tmp"))) << "the torn write left its temporary";
        engine::LogCapture log;
        EXPECT_EQ(LoadCoins(file), 1);
        EXPECT_FALSE(log.Any(LogLevel::Error)) << "a torn temporary is no damage";

        // The next save goes through as usual.
        SaveCoins(file, 5);
        EXPECT_EQ(LoadCoins(file), 5);
        EXPECT_EQ(LoadCoins(engine::files::WithSuffix(file, ".bak")), 1);
    }
}

TEST(SaveStoreTest, ADamagedFileIsReportedKeptAsideAndTheBackupIsRead)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveCoins(file, 1);
    SaveCoins(file, 2); // the backup now holds 1

    auto bytes = engine::files::ReadBytes(file).value();
    bytes[bytes.size() / 2] ^= 0x40;
    ASSERT_TRUE(engine::files::WriteBytes(file, bytes));

    engine::LogCapture log;
    SaveStore store(file, kPassword);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::RestoredFromBackup);
    EXPECT_EQ(store.Get("Player").value()["coins"], 1);

    const auto damaged = Siblings(file, ".damaged-");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(engine::files::ReadBytes(damaged[0]).value(), bytes) << "the damaged file is kept as it was";
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, damaged[0].filename().string()));

    // Saving again does not touch the good backup, which is still the only other copy.
    store.Set("Player", Record(3));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadCoins(file), 3);
    EXPECT_EQ(LoadCoins(engine::files::WithSuffix(file, ".bak")), 1);
    EXPECT_EQ(Siblings(file, ".damaged-").size(), 1u);
}

TEST(SaveStoreTest, EveryKindOfDamageIsCaught)
{
    {
        TempFolder dir;
        ASSERT_TRUE(engine::files::WriteBytes(dir / "check.esl", SealedFile(R"({"Player":{"coins":4}})")));
        ASSERT_EQ(LoadCoins(dir / "check.esl"), 4) << "the hand-made file is a valid save";
    }

    struct Case
    {
        const char* what;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](auto) { return std::vector<uint8_t>{}; }, "too short"},
        {"truncated", [](auto b) { return std::vector<uint8_t>(b.begin(), b.begin() + b.size() / 2); },
         "authentication"},
        {"wrong magic",
         [](auto b) {
             b[0] = 'X';
             return b;
         },
         "does not start like"},
        {"salt changed",
         [](auto b) {
             b[6] ^= 1;
             return b;
         },
         "authentication"},
        {"nonce changed",
         [](auto b) {
             b[25] ^= 1;
             return b;
         },
         "authentication"},
        {"tag changed",
         [](auto b) {
             b.back() ^= 1;
             return b;
         },
         "authentication"},
        {"not JSON", [](auto) { return SealedFile("{\"Player\": "); }, "does not parse"},
        {"trailing garbage", [](auto) { return SealedFile("{\"Player\": 1} x"); }, "does not parse"},
        {"not an object", [](auto) { return SealedFile("[1, 2, 3]"); }, "not a key-value object"},
        {"nested too deep",
         [](auto) { return SealedFile("{\"Player\": " + std::string(300000, '[') + std::string(300000, ']') + "}"); },
         "nests deeper than 256 levels"},
        {"a 48-byte file: a tag and nothing under it", [](auto) { return SealedFile(""); }, "does not parse"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const fs::path file = dir / "player.esl";
        SaveCoins(file, 1);
        ASSERT_TRUE(engine::files::WriteBytes(file, c.damage(engine::files::ReadBytes(file).value())));
        engine::LogCapture log;
        SaveStore store(file, kPassword);
        EXPECT_FALSE(store.Load()) << c.what << ": no backup to fall back on";
        EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::Damaged) << c.what;
        EXPECT_TRUE(store.Keys().empty()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.what;
        EXPECT_EQ(Siblings(file, ".damaged-").size(), 1u) << c.what;
    }
}

TEST(SaveStoreTest, AValueNestedBeyondTheBoundIsNotSetSoTheFileStaysReadable)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveStore store(file, kPassword);
    ASSERT_TRUE(store.Load());
    store.Set("Player", Record(3));
    json deep = 1;
    for (int i = 0; i < 255; ++i) {
        deep = json::array({std::move(deep)});
    }
    store.Set("Deepest", deep); // with the file's own object around it, exactly at the bound
    engine::LogCapture log;
    store.Set("Deeper", json::array({deep}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Deeper\" was not set"));
    EXPECT_FALSE(store.Has("Deeper"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadCoins(file), 3);
    SaveStore again(file, kPassword);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Get("Deepest").value(), deep);
}

TEST(SaveStoreTest, AnotherPasswordCannotReadTheFileAndLosesNothing)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveCoins(file, 9);
    const auto original = engine::files::ReadBytes(file).value();

    engine::LogCapture log;
    SaveStore wrong(file, "ffffffffffffffffffffffffffffffff");
    EXPECT_FALSE(wrong.Load());
    const auto damaged = Siblings(file, ".damaged-");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(LoadCoins(damaged[0]), 9) << "the set-aside file still opens with the right password";
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(kPassword), std::string::npos);
        EXPECT_EQ(entry.text.find("ffffffffffffffffffffffffffffffff"), std::string::npos);
    }
    EXPECT_EQ(engine::files::ReadBytes(damaged[0]).value(), original);
}

TEST(SaveStoreTest, BothCopiesDamagedAreBothKeptAside)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveCoins(file, 1);
    SaveCoins(file, 2);
    for (const fs::path& copy : {file, engine::files::WithSuffix(file, ".bak")}) {
        auto bytes = engine::files::ReadBytes(copy).value();
        bytes[40] ^= 1;
        ASSERT_TRUE(engine::files::WriteBytes(copy, bytes));
    }
    engine::LogCapture log;
    SaveStore store(file, kPassword);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(Siblings(file, ".damaged-").size(), 1u);
    EXPECT_EQ(Siblings(engine::files::WithSuffix(file, ".bak"), ".damaged-").size(), 1u);

    // A fresh start is saved without deleting either damaged copy.
    store.Set("Player", Record(5));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadCoins(file), 5);
    EXPECT_EQ(Siblings(file, ".damaged-").size(), 1u);
    EXPECT_EQ(Siblings(engine::files::WithSuffix(file, ".bak"), ".damaged-").size(), 1u);
}

TEST(SaveStoreTest, AFolderHoldingOnlyATemporaryMovesAFinishedOneIntoPlaceAndDiscardsATornOne)
{
    // What the very first save of a player leaves when it is interrupted: its whole temporary, part of it, or the
    // empty temporary it had just created.
    struct Case
    {
        const char* what;
        size_t keep; // bytes of the finished save kept in the temporary
        bool finished;
    };
    const Case cases[] = {{"finished", SIZE_MAX, true}, {"torn", 100, false}, {"empty", 0, false}};
    for (const Case& c : cases) {
        TempFolder dir;
        const fs::path file = dir / "player.esl";
        const fs::path temp = engine::files::WithSuffix(file, ".tmp");
        SaveCoins(file, 4);
        auto bytes = engine::files::ReadBytes(file).value();
        bytes.resize(std::min(bytes.size(), c.keep));
        ASSERT_TRUE(engine::files::WriteBytes(temp, bytes));
        ASSERT_TRUE(engine::files::DeleteFile(file));

        engine::LogCapture log;
        SaveStore store(file, kPassword);
        EXPECT_TRUE(store.Load()) << c.what;
        EXPECT_FALSE(fs::exists(temp)) << c.what;
        EXPECT_FALSE(log.Any(LogLevel::Error)) << c.what << ": an interrupted save is no damage";
        if (c.finished) {
            EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::RestoredFromBackup);
            EXPECT_EQ(store.Get("Player").value()["coins"], 4);
            EXPECT_EQ(engine::files::ReadBytes(file).value(), bytes) << "the temporary is the file now";
        } else {
            EXPECT_EQ(store.LastLoad(), SaveStore::LoadOutcome::TornTemporaryDiscarded) << c.what;
            EXPECT_TRUE(store.Keys().empty()) << c.what;
            EXPECT_FALSE(fs::exists(file)) << c.what;
        }
    }
}

namespace {

// Every name in a folder with its content ("<folder>" for a folder), to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            out[name] = "<folder>";
        } else {
            out[name] = engine::files::ReadText(entry.path()).value_or("<unreadable>");
        }
    }
    return out;
}

// Runs `probe` in a child process that has no right to read or write what its permissions deny (the user
// "nobody" when the tests run as root, who may read anything), and answers what it returned.
std::string RunUnprivileged(const std::function<std::string()>& probe)
{
    int out[2];
    if (::pipe(out) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const std::string text = probe();
        const bool written = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof(buffer))) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed: " + std::to_string(status);
}

} // namespace

TEST(SaveStoreTest, ACopyThatCannotBeReadOrAFolderThatCannotBeWrittenStopsTheLoadAndTouchesNothing)
{
    struct Case
    {
        const char* what;
        // Arranges the folder (holding a good save and its backup) and answers the store's file.
        std::function<fs::path(const fs::path& folder)> arrange;
        // The path and the reason the problem must name.
        const char* path;
        const char* reason;
        bool unprivileged;
    };
    const auto damage = [](const fs::path& file) { ASSERT_TRUE(engine::files::WriteText(file, "not a save")); };
    const auto folderInPlaceOf = [](const fs::path& file) {
        ASSERT_TRUE(engine::files::DeleteFile(file));
        ASSERT_TRUE(engine::files::MakeFolder(file));
    };
    const Case cases[] = {
        {"the save cannot be opened",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::all);
             fs::permissions(folder / "player.esl", fs::perms::none);
             return folder / "player.esl";
         },
         "player.esl", "Permission denied", true},
        {"the save is a folder",
         [&](const fs::path& folder) {
             folderInPlaceOf(folder / "player.esl");
             return folder / "player.esl";
         },
         "player.esl", "Is a directory", false},
        {"the save is damaged and its backup cannot be read",
         [&](const fs::path& folder) {
             damage(folder / "player.esl");
             folderInPlaceOf(folder / "player.esl.bak");
             return folder / "player.esl";
         },
         "player.esl.bak", "Is a directory", false},
        {"the folder is read-only",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
             return folder / "player.esl";
         },
         "", "Permission denied", true},
        {"the folder is a file",
         [](const fs::path& folder) {
             EXPECT_TRUE(engine::files::WriteText(folder / "data", "a file"));
             return folder / "data" / "player.esl";
         },
         "data", "cannot be used: Not a directory", false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        SaveCoins(dir / "player.esl", 1);
        SaveCoins(dir / "player.esl", 2);
        const fs::path file = c.arrange(dir.Path());
        const auto before = Snapshot(dir.Path());

        const auto probe = [&] {
            engine::LogCapture log;
            SaveStore store(file, kPassword);
            const bool loaded = store.Load();
            store.Set("Player", Record(9));
            const bool saved = store.Save();
            return std::string(loaded ? "loaded" : "refused") + (saved ? " saved " : " unsaved ") +
                   std::to_string(static_cast<int>(store.LastLoad())) + " " + store.LoadProblem();
        };
        const std::string result = c.unprivileged ? RunUnprivileged(probe) : probe();
        fs::permissions(dir.Path(), fs::perms::owner_all);
        const std::string expected =
            "refused unsaved " + std::to_string(static_cast<int>(SaveStore::LoadOutcome::Inaccessible)) + " ";
        EXPECT_EQ(result.substr(0, expected.size()), expected) << c.what << ": " << result;
        const fs::path named = *c.path ? dir / c.path : dir.Path();
        EXPECT_NE(result.find(named.string()), std::string::npos) << c.what << ": " << result;
        EXPECT_NE(result.find(c.reason), std::string::npos) << c.what << ": " << result;
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.what << ": nothing is renamed, written or created";
    }
}

TEST(SaveStoreTest, SavingOverAFileItNeverReadKeepsAGoodOneAsBackupAndSetsADamagedOneAside)
{
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    SaveCoins(file, 1);
    {
        SaveStore blind(file, kPassword);
        blind.Set("Player", Record(2));
        ASSERT_TRUE(blind.Save());
    }
    EXPECT_EQ(LoadCoins(engine::files::WithSuffix(file, ".bak")), 1);

    ASSERT_TRUE(engine::files::WriteText(file, "garbage"));
    engine::LogCapture log;
    SaveStore blind(file, kPassword);
    blind.Set("Player", Record(3));
    ASSERT_TRUE(blind.Save());
    EXPECT_EQ(LoadCoins(file), 3);
    EXPECT_EQ(LoadCoins(engine::files::WithSuffix(file, ".bak")), 1) << "the good backup was not replaced by garbage";
    EXPECT_EQ(Siblings(file, ".damaged-").size(), 1u);
}

TEST(SaveStoreTest, ReadsAnyValidJsonObjectAsWrittenByOtherTools)
{
    // Pretty-printed, escaped keys, braces and quotes inside texts, a repeated key, a number beyond 64 bits.
    const std::string text = R"( {
        "Player" : { "name": "a \"}{\" b", "list": [1, -2, 3.5, true, null, {"x": "]"}] },
        "ke\u0079\"q" : "escaped key",
        "Twice": 1, "Twice": 2,
        "Big": 123456789012345678901234567890,
        "Empty": {}
    } )";
    TempFolder dir;
    const fs::path file = dir / "player.esl";
    ASSERT_TRUE(engine::files::WriteBytes(file, SealedFile(text)));
    SaveStore store(file, kPassword);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Big", "Empty", "Player", "Twice", "key\"q"}));
    const json player = store.Get("Player").value();
    EXPECT_EQ(player, json::parse(R"({ "name": "a \"}{\" b", "list": [1, -2, 3.5, true, null, {"x": "]"}] })"));
    EXPECT_TRUE(player["list"][0].is_number_unsigned()) << "numbers read as the JSON layer's own parser reads them";
    EXPECT_TRUE(player["list"][1].is_number_integer());
    EXPECT_EQ(store.Get("key\"q").value(), "escaped key");
    EXPECT_EQ(store.Get("Twice").value(), 2) << "the later value wins";
    EXPECT_DOUBLE_EQ(store.Get("Big").value().get<double>(), 1.2345678901234568e29);
    EXPECT_EQ(store.Get("Empty").value(), json::object());

    // And it all survives being saved again.
    ASSERT_TRUE(store.Save());
    SaveStore again(file, kPassword);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Get("Player").value(), player);
    EXPECT_EQ(again.Get("key\"q").value(), "escaped key");
}

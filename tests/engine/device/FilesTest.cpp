#include "engine/device/Files.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;
namespace files = engine::files;
using engine::Paths;
using testing_support::TempFolder;

TEST(PathsTest, ConfinedPathKeepsNamesFromDataInsideTheRoot)
{
    const fs::path root = "/data/app";
    const struct
    {
        std::string name;
        const char* expected; // null: refused
    } cases[] = {
        {"player.esl", "/data/app/player.esl"},
        {"a/b/c.txt", "/data/app/a/b/c.txt"},
        {"a\\b\\c.txt", "/data/app/a/b/c.txt"},
        {"a/./b/../c.txt", "/data/app/a/c.txt"},
        {"ImageCache/-12345", "/data/app/ImageCache/-12345"},
        {"", nullptr},
        {".", nullptr},
        {"a/..", nullptr},
        {"/etc/passwd", nullptr},
        {"../secret", nullptr},
        {"a/../../secret", nullptr},
        {"..\\..\\secret", nullptr},
        {std::string("name\0.txt", 9), nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto path = Paths::ConfinedPath(root, c.name, &error);
        if (c.expected) {
            ASSERT_TRUE(path) << c.name << ": " << error;
            EXPECT_EQ(*path, fs::path(c.expected)) << c.name;
        } else {
            EXPECT_FALSE(path) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(PathsTest, PersistentFolderIsTheOneSetElseTheUsersDataFolder)
{
    TempFolder dir;
    Paths::SetPersistentDataPath(dir / "nested/data");
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "nested/data");
    EXPECT_TRUE(fs::is_directory(dir / "nested/data")) << "made on first use";

    // Environment changes are undone at the end, whatever happens.
    struct SavedVariable
    {
        const char* name;
        std::optional<std::string> value;
        explicit SavedVariable(const char* n) : name(n)
        {
            if (const char* v = std::getenv(n)) {
                value = v;
            }
        }
        ~SavedVariable() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
    } xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), dir / "tarnwood");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), fs::path("/home/someone/.local/share/tarnwood"));
    Paths::SetPersistentDataPath({});

    Paths::SetStreamingAssetsPath(dir / "assets/StreamingAssets");
    EXPECT_EQ(Paths::StreamingAssetsPath(), dir / "assets/StreamingAssets");
}

TEST(FilesTest, ListsByPatternSorted)
{
    TempFolder dir;
    for (const char* name : {"b.png", "a.png", "c.PNG", "notes.txt", "sub/d.png", "sub/deeper/e.png", "apng"}) {
        ASSERT_TRUE(files::WriteText(dir / name, name));
    }
    auto names = [&](const std::vector<fs::path>& paths) {
        std::vector<std::string> out;
        for (const auto& p : paths) {
            out.push_back(fs::relative(p, dir.Path()).string());
        }
        return out;
    };
    EXPECT_EQ(names(files::List(dir.Path(), "*.png").value()), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(names(files::List(dir.Path(), "*.png", true).value()),
              (std::vector<std::string>{"a.png", "b.png", "sub/d.png", "sub/deeper/e.png"}));
    EXPECT_EQ(files::List(dir.Path()).value().size(), 5u) << "files only, no folders";
    EXPECT_EQ(names(files::ListFolders(dir.Path(), true).value()), (std::vector<std::string>{"sub", "sub/deeper"}));

    engine::LogCapture log;
    EXPECT_FALSE(files::List(dir / "missing", "*"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing"));
    std::error_code ec;
    log.Clear();
    EXPECT_FALSE(files::List(dir / "missing", "*", false, &ec));
    EXPECT_TRUE(ec);
    EXPECT_FALSE(log.Any(engine::LogLevel::Error)) << "an error code given takes the error instead of the log";
}

TEST(FilesTest, CopyClearDeleteAndSizes)
{
    TempFolder dir;
    ASSERT_TRUE(files::WriteText(dir / "src/a.bin", std::string(1000, 'a')));
    ASSERT_TRUE(files::WriteText(dir / "src/deep/b.bin", std::string(24, 'b')));

    EXPECT_TRUE(files::CopyFile(dir / "src/a.bin", dir / "out/x/a.bin", false)) << "makes the folders above";
    engine::LogCapture log;
    ASSERT_TRUE(files::WriteText(dir / "src/a.bin", "new"));
    EXPECT_FALSE(files::CopyFile(dir / "src/a.bin", dir / "out/x/a.bin", false)) << "no overwrite";
    EXPECT_EQ(files::FileSize(dir / "out/x/a.bin").value(), 1000u);
    EXPECT_TRUE(files::CopyFile(dir / "src/a.bin", dir / "out/x/a.bin", true));
    EXPECT_EQ(files::ReadText(dir / "out/x/a.bin").value(), "new");

    EXPECT_TRUE(files::CopyFolder(dir / "src", dir / "copy"));
    EXPECT_EQ(files::ReadText(dir / "copy/deep/b.bin").value(), std::string(24, 'b'));
    EXPECT_EQ(files::FolderSize(dir / "copy").value(), 3u + 24u);

    EXPECT_TRUE(files::ClearFolder(dir / "copy"));
    EXPECT_TRUE(fs::is_directory(dir / "copy"));
    EXPECT_TRUE(fs::is_empty(dir / "copy"));
    EXPECT_TRUE(files::ClearFolder(dir / "never-made"));

    EXPECT_TRUE(files::DeleteFile(dir / "src/a.bin"));
    EXPECT_TRUE(files::DeleteFile(dir / "src/a.bin")) << "already gone counts as deleted";
    EXPECT_FALSE(files::DeleteFile(dir / "src")) << "not a file";
    EXPECT_TRUE(files::DeleteFolder(dir / "src"));
    EXPECT_FALSE(fs::exists(dir / "src"));
    EXPECT_FALSE(files::ReadBytes(dir / "src/a.bin"));
}

TEST(FilesTest, AtomicWriteKeepsABackupAndMoveAsideNeverOverwrites)
{
    TempFolder dir;
    const fs::path file = dir / "state.json";
    const auto bytes = [](std::string_view s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    std::vector<files::AtomicWriteStep> steps;
    files::AtomicWriteOptions options;
    options.keepBackup = true;
    options.onStep = [&](files::AtomicWriteStep step) { steps.push_back(step); };

    ASSERT_TRUE(files::WriteAtomic(file, bytes("one"), options));
    EXPECT_EQ(steps, (std::vector{files::AtomicWriteStep::TempCreated, files::AtomicWriteStep::TempWritten,
                                  files::AtomicWriteStep::Renamed}));
    steps.clear();
    ASSERT_TRUE(files::WriteAtomic(file, bytes("two"), options));
    EXPECT_EQ(steps, (std::vector{files::AtomicWriteStep::TempCreated, files::AtomicWriteStep::TempWritten,
                                  files::AtomicWriteStep::BackupKept, files::AtomicWriteStep::Renamed}));
    EXPECT_EQ(files::ReadText(file).value(), "two");
    EXPECT_EQ(files::ReadText(files::WithSuffix(file, ".bak")).value(), "one");
    EXPECT_FALSE(fs::exists(files::WithSuffix(file, ".tmp")));

    const auto first = files::MoveAside(file, "damaged").value();
    ASSERT_TRUE(files::WriteText(file, "three"));
    const auto second = files::MoveAside(file, "damaged").value();
    EXPECT_NE(first, second);
    EXPECT_EQ(files::ReadText(first).value(), "two");
    EXPECT_EQ(files::ReadText(second).value(), "three");
    EXPECT_TRUE(first.filename().string().starts_with("state.json.damaged-"));
}

TEST(FilesTest, MatchesShellPatterns)
{
    EXPECT_TRUE(files::Matches("save_01.json", "save_??.json"));
    EXPECT_FALSE(files::Matches("save_1.json", "save_??.json"));
    EXPECT_TRUE(files::Matches("x.png", "*"));
    EXPECT_FALSE(files::Matches("a/x.png", "*.png"));
}

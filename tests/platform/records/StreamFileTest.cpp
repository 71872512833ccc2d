/*
 * Runs StreamFile against two temporary folders that stand for the persistent data and streaming
 * assets paths. Records go in through RecordFile and are checked by deciphering the stored bytes
 * with the table key, while reads go through ReaderFile, whose callback is awaited by stepping a
 * runtime. The constructor sets the two global paths and the destructor empties them, so one
 * test's folders don't reach the next.
 */
#include "platform/records/StreamFile.h"

#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "platform/codec/StringEncryption.h"
#include "settings/BuildSettings.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using Foundation::StreamFile;
using platform_test::ReadFileText;
using platform_test::WriteFile;

namespace {

struct Score
{
    int level = 0;
    std::string name;
    // The record text lists the fields in this order, and the expected string in the first test
    // depends on it.
    ENGINE_FIELDS(Score, level, name)
};

class StreamFileTest : public ::testing::Test
{
protected:
    StreamFileTest()
    {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Paths::SetStreamingAssetsPath(streaming_.Path());
    }
    ~StreamFileTest() override
    {
        engine::Paths::SetPersistentDataPath({});
        engine::Paths::SetStreamingAssetsPath({});
    }

    // Reads through ReaderFile, stepping frames until the callback comes.
    std::optional<std::optional<std::string>> Read(const std::string& name)
    {
        // The outer optional says whether the callback came, the inner one whether it brought
        // text. An empty outer value means 300 frames passed without an answer.
        std::optional<std::optional<std::string>> got;
        auto* host = engine::GameObject::Create("Reader")->AddComponent<engine::Behaviour>();
        StreamFile::ReaderFile(name, host, [&](std::optional<std::string> text) { got = std::move(text); });
        for (int i = 0; i < 300 && !got; ++i) {
            runtime_.Step(1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }

    platform_test::TempFolder data_;
    platform_test::TempFolder streaming_;
    // Declared last, so it is destroyed first, while both folders still exist.
    engine::Runtime runtime_;
};

} // namespace

TEST_F(StreamFileTest, RecordsAreOneEncipheredLineInTheirFolder)
{
    // Backslashes in the name act as folder separators and the folders a/b are made on the way.
    // The line breaks and the tab are dropped but the space after the colon stays.
    StreamFile::RecordFile("{\r\n\t\"level\": 3\n}", "a\\b\\c.txt");
    const std::string stored = ReadFileText(data_.Path() / "a/b/c.txt");
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(StringEncryption::DecryptDES(stored, settings::TableDesKey()), "{\"level\": 3}");

    StreamFile::RecordFile(Score{7, "Robin"}, "score.txt");
    StreamFile::RecordFile(Score{8, "Robin"}, "score.txt");
    const std::string plain =
        StringEncryption::DecryptDES(ReadFileText(data_.Path() / "score.txt"), settings::TableDesKey());
    // Four spaces stand before each field because only the line breaks of the indented text are
    // removed, not its indents.
    EXPECT_EQ(plain, "{    \"level\": 8,    \"name\": \"Robin\"}") << "the second record replaced the first";
    EXPECT_EQ(StreamFile::RecordFilePath("score.txt"), data_.Path().string() + "/score.txt");
    EXPECT_EQ(StreamFile::StringReplace("a\rb\nc\td\ve"), "abcde");
}

TEST_F(StreamFileTest, NamesThatLeaveTheFolderAndFailedCiphersWriteNothing)
{
    // The second name goes down one folder and up two, so it would land beside the data folder
    // just like the first.
    for (const char* name : {"../outside.txt", "a/../../outside.txt", "/tmp/absolute.txt", ""}) {
        EXPECT_THROW(StreamFile::RecordFile("x", name), std::invalid_argument) << name;
    }
    EXPECT_FALSE(fs::exists(data_.Path().parent_path() / "outside.txt"));

    StreamFile::RecordFile("first", "kept.txt");
    const std::string before = ReadFileText(data_.Path() / "kept.txt");
    // DES needs an eight-byte key, so this five-character one fails. The throw has to come before
    // the file is opened for writing, or the earlier record would be lost.
    EXPECT_THROW(StreamFile::RecordFile("secret text", "kept.txt", "short"), std::runtime_error);
    EXPECT_EQ(ReadFileText(data_.Path() / "kept.txt"), before) << "no plain text on the disk";
    EXPECT_THROW(StreamFile::RecordFile("secret text", "new.txt", "short"), std::runtime_error);
    EXPECT_FALSE(fs::exists(data_.Path() / "new.txt"));
}

TEST_F(StreamFileTest, FilesAreReadFromTheDataFolderFirstThenTheStreamingAssets)
{
    WriteFile(streaming_.Path() / "both.txt", "streaming");
    WriteFile(data_.Path() / "both.txt", "persistent\r\n");
    WriteFile(streaming_.Path() / "only.txt", "from\tthe\nstreaming folder");
    EXPECT_EQ(StreamFile::GetFilePath("both.txt"), "file://" + data_.Path().string() + "/both.txt");
    EXPECT_EQ(StreamFile::GetFilePath("only.txt"), "file://" + streaming_.Path().string() + "/only.txt");

    EXPECT_EQ(Read("both.txt"), std::optional<std::optional<std::string>>(std::string("persistent")));
    // Reading strips tabs and line breaks as well, so the words around them join up, while the
    // plain space survives.
    EXPECT_EQ(Read("only.txt"), std::optional<std::optional<std::string>>(std::string("fromthestreaming folder")));

    engine::LogCapture log;
    const auto missing = Read("missing.txt");
    ASSERT_TRUE(missing.has_value()) << "the callback comes";
    EXPECT_FALSE(missing->has_value()) << "with no text";
    const auto outside = Read("../x.txt");
    ASSERT_TRUE(outside.has_value());
    EXPECT_FALSE(outside->has_value());
    // One error for the missing file and one for the name outside the folder.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

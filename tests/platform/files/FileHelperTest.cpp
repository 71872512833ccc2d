/*
 * Exercises both file helpers on a real temporary folder: listing, folder and file operations,
 * hashing, and the colon-separated lists of hashes and versions. The fixture fills a fresh folder
 * before each test, and tests compare paths relative to it so that the folder's own location does
 * not matter. Failures take three forms that callers have to tell apart: an exception, an empty
 * result or a logged error. The last test changes the process-wide number locale and puts it back
 * itself.
 */
#include "platform/files/FileHelper.h"
#include "platform/files/MallowFileHelper.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Helper = Foundation::FileHelper;
using Mallow = MallowFramework::Foundation::FileHelper;
using platform_test::WriteFile;

namespace {

// Every test starts from the same nine files, and each file contains its own relative name as
// text, so its content and size are known from its name.
class FileHelperTest : public ::testing::Test
{
protected:
    FileHelperTest()
    {
        for (const char* file : {"b.png", "a.png", "a.png.meta", "notes.txt", "sub/c.png", "sub/d.jpg",
                                 "sub/deeper/e.png", ".idea/workspace.xml", "sub/.idea/x.png"}) {
            WriteFile(Path(file), file);
        }
    }
    std::string Path(const std::string& relative = "") const
    {
        // The root is returned on its own for an empty argument, because joining a path with an
        // empty one would add a trailing separator.
        return relative.empty() ? root_.Path().string() : (root_.Path() / relative).string();
    }
    std::vector<std::string> Relative(const std::vector<std::string>& paths) const
    {
        std::vector<std::string> out;
        for (const std::string& p : paths) {
            // The generic form uses forward slashes on each platform, so the expected lists can be
            // written once.
            out.push_back(fs::relative(p, root_.Path()).generic_string());
        }
        return out;
    }

    platform_test::TempFolder root_;
};

} // namespace

TEST_F(FileHelperTest, ChildFilesMatchTheSuffixWithOrWithoutItsDot)
{
    const auto dotted = Relative(Helper::GetAllChildFiles(Path(), ".png"));
    EXPECT_EQ(Relative(Helper::GetAllChildFiles(Path(), "png")), dotted);
    for (const std::string& file : dotted) {
        EXPECT_TRUE(file.ends_with(".png")) << file;
    }
    // The five are a.png, b.png, sub/c.png, sub/deeper/e.png and sub/.idea/x.png. Unlike
    // Recursive, this search does go into .idea folders; a.png.meta drops out only because its
    // name ends differently.
    EXPECT_EQ(dotted.size(), 5u);
    EXPECT_EQ(Relative(Helper::GetAllChildFiles(Path(), "png", Foundation::SearchOption::TopDirectoryOnly)),
              (std::vector<std::string>{"a.png", "b.png"}));
    // An empty suffix filters nothing, so the .meta file and both .idea files are counted as well.
    EXPECT_EQ(Helper::GetAllChildFiles(Path(), "").size(), 9u) << "every file";
}

TEST_F(FileHelperTest, RecursiveListsAFoldersFilesBeforeItsSubfoldersAndSkipsMetaAndIdea)
{
    std::vector<std::string> files;
    std::vector<std::string> paths;
    Helper::Recursive(Path(), &files, &paths);
    // The comparison is order-sensitive: names are sorted within a folder, and sub's own files
    // come before those of sub/deeper.
    EXPECT_EQ(Relative(files),
              (std::vector<std::string>{"a.png", "b.png", "notes.txt", "sub/c.png", "sub/d.jpg", "sub/deeper/e.png"}));
    EXPECT_EQ(Relative(paths), (std::vector<std::string>{"sub", "sub/deeper"}));

    engine::LogCapture log;
    // A missing output list and an empty folder name are both refused with one logged error each
    // and no exception, which makes the two expected lines.
    Helper::Recursive(Path(), nullptr, &paths);
    Helper::Recursive("", &files, &paths);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>(2, "Recursive 传入的参数错误!")));
}

TEST_F(FileHelperTest, FoldersAreMadeCopiedClearedAndTrimmed)
{
    // Backslashes become forward slashes, and then every trailing slash is removed, not just one.
    // The path "/" therefore ends up empty, so a caller cannot pass the file system root through
    // this method and get it back.
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {{"a\\b\\", "a/b"}, {"a/b//", "a/b"}, {"/", ""}, {"plain", "plain"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::FormatPath(c.in), c.out) << c.in;
    }

    // The steps from here build on each other: sub must still hold its files when it is copied,
    // and is emptied only afterwards.
    Helper::Mkdir(Path("sub"));
    EXPECT_TRUE(Helper::IsFileExist(Path("sub/c.png"))) << "kept without isOverride";
    Helper::CopyDir(Path("sub"), Path("copy"));
    EXPECT_TRUE(Helper::IsFileExist(Path("copy/deeper/e.png")));
    // The copy leaves .idea out although sub contains one.
    EXPECT_FALSE(Helper::IsDirectoryExist(Path("copy/.idea")));
    // With the override flag an existing folder is replaced by an empty one, so its files are
    // lost.
    Helper::Mkdir(Path("sub"), true);
    EXPECT_TRUE(Helper::IsDirectoryExist(Path("sub")));
    EXPECT_FALSE(Helper::IsFileExist(Path("sub/c.png")));
    // ClearDir keeps the folder itself, while RmDir removes it too.
    Helper::ClearDir(Path("copy"));
    EXPECT_TRUE(fs::is_empty(Path("copy")));
    Helper::RmDir(Path("copy"));
    EXPECT_FALSE(Helper::IsDirectoryExist(Path("copy")));

    // The missing parents new/dir are created on the way. The false forbids overwriting, so the
    // second copy onto the same target throws.
    Helper::CopyFile(Path("notes.txt"), Path("new/dir/notes.txt"), false);
    EXPECT_EQ(Helper::ReadString(Path("new/dir/notes.txt")).value(), "notes.txt");
    EXPECT_THROW(Helper::CopyFile(Path("a.png"), Path("new/dir/notes.txt"), false), fs::filesystem_error);
    // The file holds its own name, "notes.txt", which is 9 bytes.
    EXPECT_EQ(Helper::GetFileSize(Path("notes.txt")), 9);
    EXPECT_FLOAT_EQ(Helper::GetFileSizeKB(Path("notes.txt")), 9.0f / 1024.0f);
    // For a missing file the size query throws, whereas reading and hashing return an empty
    // optional; callers need to handle both styles.
    EXPECT_THROW(Helper::GetFileSize(Path("missing")), fs::filesystem_error);
    EXPECT_FALSE(Helper::ReadBytes(Path("missing")));
    EXPECT_FALSE(Helper::GetMD5Hash(std::string_view(Path("missing"))));
    EXPECT_EQ(Helper::GetMD5Hash(std::string_view(Path("notes.txt"))).value(), "a5d5286f1e67b6cd6876223e53f999c4");

    // Files the reference folder lacks go; subfolders stay. Without a reference the folder is emptied.
    WriteFile(Path("ref/a.png"), "a");
    WriteFile(Path("sub/kept.txt"), "k");
    // The reference folder comes first and the folder to be thinned second. Only a.png exists in
    // both, so b.png goes; sub/kept.txt survives because subfolders are not entered.
    Helper::RidOfUnNecessaryFile(Path("ref"), Path());
    EXPECT_TRUE(Helper::IsFileExist(Path("a.png")));
    EXPECT_FALSE(Helper::IsFileExist(Path("b.png")));
    EXPECT_TRUE(Helper::IsFileExist(Path("sub/kept.txt")));
    // A reference that does not exist counts as one with no files, so the target loses all its
    // files but remains as a folder.
    Helper::RidOfUnNecessaryFile(Path("no such folder"), Path("ref"));
    EXPECT_TRUE(Helper::IsDirectoryExist(Path("ref")));
    EXPECT_TRUE(fs::is_empty(Path("ref")));
}

TEST_F(FileHelperTest, ListsKeepCarriageReturnsSkipOddLinesAndRefuseDuplicateKeys)
{
    // Lines are split at the line feed alone, so a carriage return stays at the end of the hash.
    // The blank line, the line without a colon and the line with two colons do not give exactly
    // two fields and are passed over silently.
    const auto md5 = Helper::ReadMD5FromText("a.png:1111\r\nb.png:2222\r\n\nodd line\nc:d:e\n");
    ASSERT_EQ(md5.Count(), 2u);
    EXPECT_EQ(*md5.Find("a.png"), "1111\r");
    EXPECT_EQ(*md5.Find("b.png"), "2222\r");
    EXPECT_TRUE(Helper::ReadMD5FromText(std::nullopt).empty());
    EXPECT_TRUE(Helper::ReadMD5Info(Path("missing")).empty());
    // Duplicates are treated more strictly than malformed lines: a repeated key throws and does
    // not replace the first value.
    EXPECT_THROW(Helper::ReadMD5FromText("a:1\na:2\n"), std::invalid_argument);

    // A valid line has exactly four fields. Sizes may be written with an exponent, as in 1e+07,
    // and the hash field is taken as it is, whatever its length.
    const auto versions =
        Mallow::ReadABVersionFromText("x.ab:0123:12.5:3\ny.ab:4567:1:2:extra\nz:ab:4567:1:2\nw.ab:89:1e+07:0.001\n");
    ASSERT_EQ(versions.Count(), 2u) << "five fields, or a name holding ':', is skipped";
    EXPECT_FLOAT_EQ(versions.Find("x.ab")->rawSize, 12.5f);
    EXPECT_EQ(versions.Find("w.ab")->md5, "89");
    EXPECT_THROW(Mallow::ReadABVersionFromText("x:1:2:3\nx:1:2:3\n"), std::invalid_argument);
}

TEST_F(FileHelperTest, VersionListsRoundTripWhateverTheMachinesNumberFormat)
{
    std::vector<MallowFramework::ABFileInfo> list = {{"ui.ab", "d41d8cd98f00b204e9800998ecf8427e", 1234.567f, 0.5f},
                                                     {"big.ab", "900150983cd24fb0d6963f7d28e17f72", 12345678.0f, 3.0f}};
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the text behind the pointer may be overwritten by the next setlocale
    // call.
    const std::string saved = previous ? previous : "C";
    // If the locale is not installed the call returns null and changes nothing; the test then runs
    // with the old format and still holds.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a decimal comma, where the machine has it
    // Sizes carry at most seven significant digits with a point, so 12345678 is written as
    // 1.234568E+07. A comma from the locale would make the list unreadable on another machine.
    EXPECT_EQ(Mallow::GenVersionInfoString(list), "ui.ab:d41d8cd98f00b204e9800998ecf8427e:1234.567:0.5\n"
                                                  "big.ab:900150983cd24fb0d6963f7d28e17f72:1.234568E+07:3\n");
    Mallow::WriteVersionInfo(Path("v/version.txt"), list);
    const auto back = Mallow::ReadABVersionInfo(Path("v/version.txt"));
    // Restored ahead of the ASSERT, which could otherwise leave the test with the foreign locale
    // still set for later ones.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_FLOAT_EQ(back.Find("ui.ab")->rawSize, 1234.567f);
    EXPECT_FLOAT_EQ(back.Find("big.ab")->rawSize, 12345680.0f) << "7 significant digits";
    // Writing the list again gives the same text: the rounding happens once, and the entries keep
    // their order.
    EXPECT_EQ(Mallow::GenVersionInfoString(back), Mallow::GenVersionInfoString(list));
}

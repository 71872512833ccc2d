/*
 * Drives FTPUtil against a local FTP server and compares the effect on both sides, through the
 * client's answers and through the files in the served folder. Each test makes its own client,
 * moves it into a folder and then uses names relative to that folder. Because the server and its
 * folder are shared by the suite, each test that writes works in a folder of its own. The settings
 * test needs no server, since it only reads back what was set.
 */
#include "platform/ftp/FTPUtil.h"

#include "tests/common/LoopbackServers.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Foundation::FTPException;
using Foundation::FTPUtil;
using platform_test::ReadFileText;
using platform_test::WriteFile;

namespace {

// pyftpdlib serving a temporary folder, started once for these tests.
class FTPUtilTest : public loopback::FtpSuite
{
protected:
    // The port travels inside the host text, so the port setting of the client can stay at its
    // default.
    static std::string Host() { return "127.0.0.1:" + std::to_string(server_->Port()); }
    static FTPUtil Client(const std::string& password = "secret") { return FTPUtil(Host(), "tester", password); }

    platform_test::TempFolder local_;
};

} // namespace

TEST(FTPUtilSettingsTest, HostsAndRemotePathsAreNormalised)
{
    // The scheme is put in front only when it is absent. It is recognised in any letter case, and
    // a host that has it is kept exactly as given, trailing slash included.
    EXPECT_EQ(FTPUtil("example.test", "u", "p").Host(), "ftp://example.test");
    EXPECT_EQ(FTPUtil("FTP://Example.test/", "u", "p").Host(), "FTP://Example.test/");
    FTPUtil ftp("ftp://h", "u", "p");
    EXPECT_EQ(ftp.Port(), 21);
    EXPECT_TRUE(ftp.UseBinary());
    EXPECT_TRUE(ftp.UsePassive());
    EXPECT_FALSE(ftp.EnableSsl());
    // A remote path is stored with exactly one slash at each end: "a/b" gains both, "//x//" loses
    // the extra ones and becomes "/x/", and an empty path is the root "/".
    struct Case
    {
        const char* set;
        const char* reads;
    } cases[] = {{"a/b", "/a/b/"}, {"", "/"}, {"/", "/"}, {"//x//", "/x/"}, {"/pub", "/pub/"}};
    for (const Case& c : cases) {
        ftp.SetRemotePath(c.set);
        EXPECT_EQ(ftp.RemotePath(), c.reads) << c.set;
    }
}

TEST_F(FTPUtilTest, UploadsDownloadsResumesAndAppends)
{
    // The letters repeat every 26 bytes, and 1000 is no multiple of 26. The byte at offset 1000 is
    // 'm' (1000 % 26 = 12), so resuming from a wrong offset would generally show in the content as
    // well as in the length.
    std::string content;
    for (int i = 0; i < 3000; ++i) {
        content.push_back(static_cast<char>('a' + i % 26));
    }
    WriteFile(local_.Path() / "up.bin", content);
    FTPUtil ftp = Client();
    EXPECT_TRUE(ftp.MakeDirectory("transfers"));
    // From here on the remote names are relative to transfers, which is why the files are looked
    // up under that folder on the server.
    ftp.ChangeDirectory("transfers");
    EXPECT_TRUE(ftp.Upload(local_.Path() / "up.bin", "data.bin"));
    EXPECT_EQ(ReadFileText(ServerFile("transfers/data.bin")), content);
    EXPECT_EQ(ftp.GetFileSize("data.bin"), 3000);

    // A local file of 1000 bytes asks for the rest only, and gets it appended.
    WriteFile(local_.Path() / "partial.bin", content.substr(0, 1000));
    EXPECT_TRUE(ftp.Download("data.bin", local_.Path() / "partial.bin"));
    EXPECT_EQ(ReadFileText(local_.Path() / "partial.bin"), content);
    // With no local file there is nothing to resume, so the whole content is fetched.
    EXPECT_TRUE(ftp.Download("data.bin", local_.Path() / "fresh.bin"));
    EXPECT_EQ(ReadFileText(local_.Path() / "fresh.bin"), content);

    WriteFile(local_.Path() / "line.txt", "one\n");
    // The first append creates the remote file and the second extends it, one from a path and one
    // from a stream.
    EXPECT_TRUE(ftp.Append(local_.Path() / "line.txt", "log.txt"));
    std::istringstream more("two\n");
    EXPECT_TRUE(ftp.Append(&more, "log.txt"));
    EXPECT_EQ(ReadFileText(ServerFile("transfers/log.txt")), "one\ntwo\n");
    // The cast selects the stream overload. A null stream is answered with false, unlike a missing
    // local file, which raises.
    EXPECT_FALSE(ftp.Append(static_cast<std::istream*>(nullptr), "log.txt"));

    // Caught by hand and not with EXPECT_THROW, because the message has to name the local path
    // that was not found.
    try {
        ftp.Upload(local_.Path() / "missing.bin", "x.bin");
        FAIL() << "a missing local file raises";
    } catch (const FTPException& e) {
        EXPECT_EQ(std::string(e.what()), "本地文件不存在,文件路径:" + (local_.Path() / "missing.bin").string());
    }
    EXPECT_THROW(ftp.Append(local_.Path() / "missing.bin", "x.bin"), FTPException);
    try {
        ftp.Download("no such file", local_.Path() / "nothing.bin");
        FAIL() << "a missing remote file raises";
    } catch (const FTPException& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

TEST_F(FTPUtilTest, FoldersListingsRenamesAndDeletes)
{
    FTPUtil ftp = Client();
    ASSERT_TRUE(ftp.MakeDirectory("pub"));
    ftp.SetRemotePath("pub");
    // The current directory is reported without the trailing slash that RemotePath adds.
    EXPECT_EQ(ftp.CurrentDirectory(), "/pub");
    std::istringstream a("A");
    std::istringstream b("B");
    ASSERT_TRUE(ftp.Append(&a, "readme.txt"));
    ASSERT_TRUE(ftp.Append(&b, "other.txt"));
    ASSERT_TRUE(ftp.MakeDirectory("inner"));

    auto names = ftp.GetFileList();
    // Sorted first, since the order in which a server lists its folder is not guaranteed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inner", "other.txt", "readme.txt"}));
    EXPECT_EQ(ftp.GetFileDetails().size(), 3u);
    // The name is trimmed and compared without regard to case. One that is blank after trimming is
    // reported as absent.
    EXPECT_TRUE(ftp.CheckFileExist("  Readme.TXT "));
    EXPECT_FALSE(ftp.CheckFileExist("   "));
    EXPECT_FALSE(ftp.CheckFileExist("absent.txt"));
    // This server marks folders with a leading "d", not "<DIR>", so no line qualifies.
    EXPECT_TRUE(ftp.GetDirectorys().empty());
    EXPECT_TRUE(ftp.GetDirectorys("inner").empty());

    EXPECT_TRUE(ftp.Rename("other.txt", "renamed.txt"));
    EXPECT_TRUE(fs::exists(ServerFile("pub/renamed.txt")));
    EXPECT_TRUE(ftp.DeleteFile("renamed.txt"));
    EXPECT_THROW(ftp.DeleteFile("renamed.txt"), FTPException) << "already gone";
    EXPECT_TRUE(ftp.DeleteDirectory("inner"));
    EXPECT_FALSE(fs::exists(ServerFile("pub/inner")));
    // A line break ends a command in FTP, so this name would be sent as two commands; it raises
    // instead.
    EXPECT_THROW(ftp.DeleteFile("readme.txt\r\nDELE x"), FTPException) << "no smuggled commands";
}

TEST_F(FTPUtilTest, RefusedLoginsAndUnofferedEncryptionRaise)
{
    EXPECT_THROW(Client("wrong").GetFileList(), FTPException);
    // Building the client does not contact the server, so the settings can be read first and the
    // refusal comes with the first real operation.
    FTPUtil tls(Host(), "tester", "secret", 21, "", true, true, true);
    EXPECT_TRUE(tls.EnableSsl());
    EXPECT_THROW(tls.GetFileList(), FTPException) << "the plain server offers no TLS, so nothing goes in the clear";
}

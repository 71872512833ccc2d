#include "platform/ftp/FTPUtil.h"

#include "engine/base/Log.h"
#include "engine/device/FtpClient.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <system_error>

namespace Foundation {

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The result of a successful operation; a failed one raises.
engine::net::FtpResult Checked(engine::net::FtpResult result)
{
    if (!result.ok) {
        throw FTPException(result.error, result.replyCode);
    }
    return result;
}

std::string WithScheme(std::string host)
{
    if (!Lower(host).starts_with("ftp://")) {
        host.insert(0, "ftp://");
    }
    return host;
}

void RequireLocalFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw FTPException("本地文件不存在,文件路径:" + std::filesystem::absolute(file, ec).string());
    }
}

} // namespace

FTPUtil::FTPUtil(std::string host, std::string userId, std::string password)
    : FTPUtil(std::move(host), std::move(userId), std::move(password), 21, {}, false, true, true)
{}

FTPUtil::FTPUtil(std::string host, std::string userId, std::string password, int port, std::string proxy,
                 bool enableSsl, bool useBinary, bool usePassive)
    : host(WithScheme(std::move(host))), userId(std::move(userId)), password(std::move(password)),
      proxy(std::move(proxy)), port(port), enableSsl(enableSsl), usePassive(usePassive), useBinary(useBinary)
{}

void FTPUtil::SetRemotePath(std::string_view value)
{
    while (!value.empty() && value.front() == '/') {
        value.remove_prefix(1);
    }
    while (!value.empty() && value.back() == '/') {
        value.remove_suffix(1);
    }
    remotePath.assign(1, '/');
    if (!value.empty()) {
        remotePath.append(value).push_back('/');
    }
}

std::string FTPUtil::FolderUrl() const
{
    std::string base = host;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + remotePath;
}

engine::net::FtpClient FTPUtil::Client() const
{
    engine::net::FtpOptions options;
    // A login only when both parts are given; otherwise the server's anonymous one.
    if (!userId.empty() && !password.empty()) {
        options.user = userId;
        options.password = password;
    }
    options.proxy = proxy;
    options.passive = usePassive;
    options.binary = useBinary;
    options.useTls = enableSsl;
    return engine::net::FtpClient(options);
}

bool FTPUtil::Upload(const std::filesystem::path& localFile, std::string_view remoteFileName)
{
    RequireLocalFile(localFile);
    Checked(Client().Upload(FolderUrl(), remoteFileName, localFile));
    return true;
}

bool FTPUtil::Download(std::string_view serverName, const std::filesystem::path& localName)
{
    Checked(Client().Download(FolderUrl(), serverName, localName, true));
    return true;
}

bool FTPUtil::Append(const std::filesystem::path& localFile, std::string_view remoteFileName)
{
    RequireLocalFile(localFile);
    Checked(Client().Append(FolderUrl(), remoteFileName, localFile));
    return true;
}

bool FTPUtil::Append(std::istream* stream, std::string_view remoteFileName)
{
    if (stream == nullptr || !*stream) {
        return false;
    }
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    if (stream->bad()) {
        return false;
    }
    Checked(Client().AppendData(FolderUrl(), remoteFileName, data));
    return true;
}

bool FTPUtil::Rename(std::string_view oldFileName, std::string_view newFileName)
{
    Checked(Client().Rename(FolderUrl(), oldFileName, newFileName));
    return true;
}

bool FTPUtil::DeleteFile(std::string_view fileName)
{
    Checked(Client().Delete(FolderUrl(), fileName));
    return true;
}

bool FTPUtil::MakeDirectory(std::string_view dirName)
{
    Checked(Client().MakeDirectory(FolderUrl(), dirName));
    return true;
}

bool FTPUtil::DeleteDirectory(std::string_view dirName)
{
    Checked(Client().RemoveDirectory(FolderUrl(), dirName));
    return true;
}

int64_t FTPUtil::GetFileSize(std::string_view fileName)
{
    return Checked(Client().FileSize(FolderUrl(), fileName)).size;
}

std::string FTPUtil::CurrentDirectory()
{
    return Checked(Client().CurrentDirectory(FolderUrl())).text;
}

std::vector<std::string> FTPUtil::GetFileList()
{
    return Checked(Client().ListNames(FolderUrl())).lines;
}

std::vector<std::string> FTPUtil::GetFileDetails()
{
    return Checked(Client().ListDetails(FolderUrl())).lines;
}

std::vector<std::string> FTPUtil::GetDirectorys(std::string_view dirName)
{
    const std::string url = dirName.empty() ? FolderUrl() : FolderUrl() + std::string(dirName) + "/";
    std::vector<std::string> lines = Checked(Client().ListDetails(url)).lines;
    std::erase_if(lines, [](const std::string& line) { return line.find("DIR") == std::string::npos; });
    return lines;
}

bool FTPUtil::CheckFileExist(std::string_view fileName)
{
    const std::string wanted = Lower(Trim(fileName));
    if (wanted.empty()) {
        return false;
    }
    const std::vector<std::string> names = GetFileList();
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return Lower(name) == wanted; });
}

} // namespace Foundation

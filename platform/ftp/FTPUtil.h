#pragma once

#include "engine/device/FtpClient.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

/// Raised by FTPUtil when the server or the transfer fails (a refused login, a missing remote file, a network
/// failure, a TLS connection the server does not offer) or a local file to send is missing.
class FTPException : public std::runtime_error
{
public:
    /// An error with the server's last reply code (0 when none came).
    FTPException(const std::string& message, long replyCode = 0) : std::runtime_error(message), replyCode_(replyCode) {}
    /// The server's last reply code, or 0.
    long ReplyCode() const { return replyCode_; }

private:
    long replyCode_ = 0;
};

/// A small synchronous FTP client over engine::net::FtpClient: each operation opens one request within the remote
/// folder it keeps, waits for the server's answer and closes it; operations that succeed answer true (or their
/// result) and every failure raises FTPException. Names that hold line breaks are refused (they would smuggle
/// commands to the server).
///
///     Foundation::FTPUtil ftp("ftp://127.0.0.1:2121", "user", "secret");
///     ftp.SetRemotePath("logs");
///     ftp.Upload("/tmp/today.log", "today.log");
class FTPUtil
{
public:
    /// A client with port 21, no proxy, no encryption, binary and passive transfers.
    FTPUtil(std::string host, std::string userId, std::string password);
    /// A client with every setting; "ftp://" is put in front of a host that does not start with it (in any case).
    FTPUtil(std::string host, std::string userId, std::string password, int port, std::string proxy, bool enableSsl,
            bool useBinary, bool usePassive);

    /// The server address, beginning with "ftp://".
    const std::string& Host() const { return host; }
    /// The login name.
    const std::string& UserId() const { return userId; }
    /// The login password.
    const std::string& Password() const { return password; }
    /// The proxy of every request ("" for none).
    const std::string& Proxy() const { return proxy; }
    void SetProxy(std::string value) { proxy = std::move(value); }
    /// Kept for the caller: requests use the address's own port.
    int Port() const { return port; }
    void SetPort(int value) { port = value; }
    /// Whether TLS with verified certificates is asked for on the control and data connections.
    bool EnableSsl() const { return enableSsl; }
    /// Whether data connections are passive.
    bool UsePassive() const { return usePassive; }
    void SetUsePassive(bool value) { usePassive = value; }
    /// Whether transfers are binary (else ASCII).
    bool UseBinary() const { return useBinary; }
    void SetUseBinary(bool value) { useBinary = value; }
    /// The remote folder, beginning and ending with "/".
    const std::string& RemotePath() const { return remotePath; }
    /// Sets the remote folder: "" or "/" is the root; other text loses its outer slashes and gains one at each end.
    void SetRemotePath(std::string_view value);
    /// SetRemotePath.
    void ChangeDirectory(std::string_view dirName) { SetRemotePath(dirName); }

    /// Uploads a local file as `remoteFileName`, replacing it.
    bool Upload(const std::filesystem::path& localFile, std::string_view remoteFileName);
    /// Downloads `serverName` into `localName`, going on from the end of a local file that exists already.
    bool Download(std::string_view serverName, const std::filesystem::path& localName);
    /// Appends a local file to `remoteFileName`.
    bool Append(const std::filesystem::path& localFile, std::string_view remoteFileName);
    /// Appends what the stream holds to `remoteFileName`; false for an absent or unreadable stream.
    bool Append(std::istream* stream, std::string_view remoteFileName);
    /// Renames a remote file.
    bool Rename(std::string_view oldFileName, std::string_view newFileName);
    /// Deletes a remote file.
    bool DeleteFile(std::string_view fileName);
    /// Makes a remote folder.
    bool MakeDirectory(std::string_view dirName);
    /// Removes an empty remote folder.
    bool DeleteDirectory(std::string_view dirName);
    /// The size of a remote file, as the server reports it.
    int64_t GetFileSize(std::string_view fileName);
    /// The server's current folder (the text between the first and last double quote of its 257 answer).
    std::string CurrentDirectory();
    /// The names in the remote folder, in the server's order.
    std::vector<std::string> GetFileList();
    /// The detailed listing of the remote folder, one entry a line.
    std::vector<std::string> GetFileDetails();
    /// The lines of the listing of the remote folder (or of `dirName` in it) that contain "DIR", as servers that
    /// write "<DIR>" mark folders.
    std::vector<std::string> GetDirectorys(std::string_view dirName = {});
    /// Whether the remote folder lists `fileName` (blanks around it and letter case ignored).
    bool CheckFileExist(std::string_view fileName);

private:
    std::string FolderUrl() const;
    engine::net::FtpClient Client() const;

    std::string host;
    std::string userId;
    std::string password;
    std::string proxy;
    int port = 21;
    bool enableSsl = false;
    bool usePassive = true;
    bool useBinary = true;
    std::string remotePath = "/";
};

} // namespace Foundation

#pragma once

// Servers that tests start on 127.0.0.1 and stop again: a TCP listener, a small HTTP server and the local FTP
// server (python3-pyftpdlib). No test talks to any other host.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace loopback {

/// A TCP listener on 127.0.0.1 on a free port.
class Listener
{
public:
    explicit Listener(int backlog = 4)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(fd_, backlog);
        socklen_t length = sizeof(addr);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t Port() const { return port_; }
    /// The next connection, waiting for it.
    int Accept() { return ::accept(fd_, nullptr, nullptr); }
    /// The next connection, or -1 when none came within `limit`.
    int AcceptFor(std::chrono::milliseconds limit)
    {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(limit.count())) != 1) {
            return -1;
        }
        return Accept();
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

/// A port on 127.0.0.1 where nobody listens (just now).
inline uint16_t FreePort()
{
    Listener probe;
    return probe.Port();
}

/// Reads from `fd` until `end` has been received (or the peer closed).
inline std::string ReadUntil(int fd, std::string_view end)
{
    std::string got;
    char c;
    while (got.find(end) == std::string::npos && ::recv(fd, &c, 1, 0) == 1) {
        got.push_back(c);
    }
    return got;
}

/// Sends every byte.
inline bool SendAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

/// An HTTP/1.1 server on 127.0.0.1 answering GET requests from a table of paths (404 for the rest), one
/// connection at a time, each closed after its answer.
class HttpServer
{
public:
    HttpServer() : thread_([this] { Serve(); }) {}
    ~HttpServer()
    {
        stopping_ = true;
        thread_.join();
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Serves `body` at `path` ("/pic.png").
    void Set(const std::string& path, std::string body)
    {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(body);
    }
    /// The address of a path.
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
    }
    /// Requests answered so far, by path.
    int Requests(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }

private:
    void Serve()
    {
        while (!stopping_) {
            const int fd = listener_.AcceptFor(std::chrono::milliseconds(20));
            if (fd < 0) {
                continue;
            }
            const std::string head = ReadUntil(fd, "\r\n\r\n");
            const size_t start = head.find(' ') + 1;
            const std::string path = head.substr(start, head.find(' ', start) - start);
            std::string status = "404 Not Found";
            std::string body = "missing";
            {
                std::lock_guard lock(mutex_);
                ++counts_[path];
                if (auto it = routes_.find(path); it != routes_.end()) {
                    status = "200 OK";
                    body = it->second;
                }
            }
            SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
            ::close(fd);
        }
    }

    Listener listener_{16};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> routes_;
    std::map<std::string, int> counts_;
    std::thread thread_;
};

/// pyftpdlib serving a folder on 127.0.0.1 with one login, writable. Start() answers false (and the tests skip)
/// when the module is not installed.
class FtpServer
{
public:
    FtpServer() = default;
    ~FtpServer() { Stop(); }
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    /// Whether a Python with pyftpdlib exists.
    static bool Available() { return !Python().empty(); }

    /// Starts serving `folder`; true once it accepts connections.
    bool Start(const std::filesystem::path& folder, const std::string& user, const std::string& password)
    {
        const std::string python = Python();
        if (python.empty()) {
            return false;
        }
        port_ = FreePort();
        std::vector<std::string> args = {python, "-m", "pyftpdlib",     "-i", "127.0.0.1", "-p", std::to_string(port_),
                                         "-w",   "-d", folder.string(), "-u", user,        "-P", password};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Ready once it accepts connections.
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(port_);
            const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
            ::close(fd);
            if (up) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// Starts serving a fresh temporary folder (Root()), deleted again by Stop.
    bool StartInTempFolder(const std::string& user, const std::string& password)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwood-ftp-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        root_ = pattern;
        return Start(root_, user, password);
    }

    /// Stops the server (and deletes the folder of StartInTempFolder).
    void Stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (!root_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(root_, ec);
            root_.clear();
        }
    }

    /// The folder of StartInTempFolder.
    const std::filesystem::path& Root() const { return root_; }

    uint16_t Port() const { return port_; }

private:
    // Debian's own interpreter first: the package installs the module for it.
    static std::string Python()
    {
        static const std::string found = [] {
            for (const char* candidate : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
                if (::access(candidate, X_OK) != 0) {
                    continue;
                }
                char c[] = "-c";
                char code[] = "import pyftpdlib";
                char* argv[] = {const_cast<char*>(candidate), c, code, nullptr};
                pid_t pid = 0;
                if (posix_spawn(&pid, candidate, nullptr, nullptr, argv, environ) != 0) {
                    continue;
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                    return std::string(candidate);
                }
            }
            return std::string();
        }();
        return found;
    }

    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::filesystem::path root_;
};

/// Base of FTP test suites: one server on a temporary folder for the suite, login "tester" / "secret". Its tests
/// are skipped when pyftpdlib is not installed.
class FtpSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (FtpServer::Available()) {
            server_ = std::make_unique<FtpServer>();
            ready_ = server_->StartInTempFolder("tester", "secret");
        }
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override
    {
        if (!FtpServer::Available()) {
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        }
        ASSERT_TRUE(ready_) << "the local FTP server did not start";
    }

    /// A file in the served folder.
    static std::filesystem::path ServerFile(const std::string& name) { return server_->Root() / name; }

    static inline std::unique_ptr<FtpServer> server_;
    static inline bool ready_ = false;
};

} // namespace loopback

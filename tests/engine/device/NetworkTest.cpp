#include "engine/device/Network.h"
#include "engine/device/Files.h"
#include "engine/device/FtpClient.h"
#include "engine/device/Http.h"
#include "engine/device/TcpClient.h"
#include "engine/device/UdpExchange.h"
#include "engine/device/UdpSocket.h"

#include "TempFolder.h"
#include "tests/common/LoopbackServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
namespace net = engine::net;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::TempFolder;

namespace {

std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A time-server stand-in on 127.0.0.1: answers each request after an optional decoy from another socket.
class FakeUdpServer
{
public:
    explicit FakeUdpServer(bool answer, bool decoyFirst = false)
    {
        EXPECT_TRUE(socket_.Open());
        port_ = socket_.LocalPort();
        thread_ = std::thread([this, answer, decoyFirst] {
            std::vector<uint8_t> data;
            net::Endpoint from;
            while (socket_.ReceiveFrom(data, from, std::nullopt) == net::UdpSocket::ReceiveStatus::Received) {
                {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(data);
                }
                received_.notify_all();
                if (!answer) {
                    continue;
                }
                if (decoyFirst) {
                    net::UdpSocket decoy;
                    decoy.Open();
                    decoy.SendTo(from, Bytes("decoy"));
                    std::this_thread::sleep_for(20ms); // let the decoy arrive first
                }
                std::vector<uint8_t> reply(48, 0);
                reply[0] = 0x24;
                reply[40] = data.empty() ? 0 : data[0];
                socket_.SendTo(from, reply);
            }
        });
    }
    ~FakeUdpServer()
    {
        socket_.Close();
        thread_.join();
    }
    uint16_t Port() const { return port_; }
    bool WaitForRequest(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return received_.wait_for(lock, limit, [this] { return !requests_.empty(); });
    }

private:
    net::UdpSocket socket_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable received_;
    std::vector<std::vector<uint8_t>> requests_;
};

std::vector<uint8_t> TimeRequest()
{
    std::vector<uint8_t> request(48, 0);
    request[0] = 0x23;
    return request;
}

using loopback::FreePort;
using loopback::Listener;
using loopback::ReadUntil;

} // namespace

TEST(UdpExchangeTest, GetsTheAnswerOfTheAskedServerOnly)
{
    FakeUdpServer server(true, true);
    net::UdpExchange exchange;
    ASSERT_TRUE(exchange.Start("127.0.0.1", server.Port(), TimeRequest(), 5s));
    EXPECT_FALSE(exchange.Start("127.0.0.1", server.Port(), TimeRequest(), 5s)) << "one at a time";
    exchange.Join();
    EXPECT_FALSE(exchange.IsRunning());
    const auto result = exchange.GetResult().value();
    EXPECT_EQ(result.status, net::UdpExchange::Status::Answered) << result.error;
    ASSERT_EQ(result.answer.size(), 48u) << "the decoy from another port was discarded";
    EXPECT_EQ(result.answer[40], 0x23);
    EXPECT_EQ(result.from, (net::Endpoint{"127.0.0.1", server.Port()}));
}

TEST(UdpExchangeTest, ASilentServerEndsInTheTimeOut)
{
    FakeUdpServer server(false);
    net::UdpExchange exchange;
    const auto start = Clock::now();
    ASSERT_TRUE(exchange.Start("127.0.0.1", server.Port(), TimeRequest(), 300ms));
    exchange.Join();
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(exchange.GetResult()->status, net::UdpExchange::Status::TimedOut);
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 5s);
}

TEST(UdpExchangeTest, AWaitWithoutTimeOutEndsAtOnceWhenWokenAtQuit)
{
    FakeUdpServer server(false);
    net::UdpExchange exchange;
    ASSERT_TRUE(exchange.Start("127.0.0.1", server.Port(), TimeRequest(), std::nullopt));
    ASSERT_TRUE(server.WaitForRequest(5s)) << "the request was sent";
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(exchange.IsRunning()) << "still waiting for an answer that never comes";
    EXPECT_FALSE(exchange.GetResult()) << "no result while running";

    const auto start = Clock::now();
    std::thread quitter([&] { exchange.Wake(); });
    exchange.Join();
    quitter.join();
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(exchange.GetResult()->status, net::UdpExchange::Status::Woken);

    // Woken before it even started sending, and woken by destruction: neither hangs.
    {
        net::UdpExchange early;
        early.Wake();
        ASSERT_TRUE(early.Start("127.0.0.1", server.Port(), TimeRequest(), std::nullopt));
        net::UdpExchange dropped;
        ASSERT_TRUE(dropped.Start("127.0.0.1", server.Port(), TimeRequest(), std::nullopt));
        early.Wake();
    }
}

TEST(TcpClientTest, SendsReceivesAndReportsThePeerClosing)
{
    Listener listener;
    std::string serverGot;
    std::thread server([&] {
        const int fd = listener.Accept();
        ::send(fd, "hel", 3, 0);
        std::this_thread::sleep_for(20ms);
        ::send(fd, "lo", 2, 0);
        serverGot = ReadUntil(fd, "ping");
        ::close(fd);
    });

    std::mutex mutex;
    std::condition_variable changed;
    std::string received;
    bool ended = false;
    std::string endError = "not called";
    net::TcpClient client;
    std::string error;
    ASSERT_EQ(client.Connect("127.0.0.1", listener.Port(), 2s, &error, true), net::TcpClient::ConnectStatus::Connected)
        << error;
    EXPECT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.StartReceiving(
        [&](std::span<const uint8_t> data) {
            std::lock_guard lock(mutex);
            received.append(data.begin(), data.end());
            changed.notify_all();
        },
        [&](const std::string& why) {
            std::lock_guard lock(mutex);
            ended = true;
            endError = why;
            changed.notify_all();
        }));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return received == "hello"; })) << received;
    }
    ASSERT_TRUE(client.Send(Bytes("ping"), &error)) << error;
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return ended; }));
    }
    server.join();
    EXPECT_EQ(serverGot, "ping");
    EXPECT_EQ(endError, "") << "the peer closed in order";
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Send(Bytes("late"), &error));
}

TEST(TcpClientTest, CloseStopsABlockedReceiveWithoutReportingAnEnd)
{
    Listener listener;
    int peer = -1;
    std::thread server([&] { peer = listener.Accept(); });
    net::TcpClient client;
    ASSERT_EQ(client.Connect("localhost", listener.Port(), 2s), net::TcpClient::ConnectStatus::Connected);
    server.join();
    std::atomic<bool> ended{false};
    ASSERT_TRUE(client.StartReceiving({}, [&](const std::string&) { ended = true; }));
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    std::thread([&] { client.Close(); }).join();
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(client.IsConnected());
    ::close(peer);
}

TEST(TcpClientTest, ConnectingWhereNobodyListensFails)
{
    net::TcpClient client;
    std::string error;
    EXPECT_EQ(client.Connect("127.0.0.1", FreePort(), 2s, &error), net::TcpClient::ConnectStatus::Failed);
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_EQ(client.Connect("not an address", 80, 2s, &error, true), net::TcpClient::ConnectStatus::Failed);
}

TEST(HttpTest, FetchesFromALocalServerAndFromFiles)
{
    Listener listener;
    std::string request;
    std::thread server([&] {
        for (const char* reply : {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello",
                                  "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\ngone"}) {
            const int fd = listener.Accept();
            const std::string head = ReadUntil(fd, "\r\n\r\n");
            if (request.empty()) {
                request = head;
            }
            ::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
            ::close(fd);
        }
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
    net::HttpRequest get;
    get.url = base + "/test/echo?x=1";
    get.headers = {{"X-Probe", "yes"}};
    auto operation = net::Http::Start(get);
    const auto& ok = operation->Wait();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(ok.Ok()) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Text(), "hello");
    EXPECT_NE(request.find("GET /test/echo?x=1 HTTP/1.1"), std::string::npos) << request;
    EXPECT_NE(request.find("X-Probe: yes"), std::string::npos) << request;

    const auto missing = net::Http::Get(base + "/missing", 5s);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.error.empty()) << "the transfer itself worked";
    server.join();

    TempFolder dir;
    ASSERT_TRUE(engine::files::WriteText(dir / "record.txt", "local text"));
    const auto file = net::Http::Get("file://" + (dir / "record.txt").string());
    EXPECT_TRUE(file.Ok()) << file.error;
    EXPECT_EQ(file.Text(), "local text");
    EXPECT_FALSE(net::Http::Get("file://" + (dir / "none.txt").string()).Ok());
    ASSERT_TRUE(engine::files::WriteText(dir / "a b#1 金.txt", "odd name"));
    EXPECT_EQ(net::FileUrl("/x/a b#1 金.txt"), "file:///x/a%20b%231%20%E9%87%91.txt");
    EXPECT_EQ(net::Http::Get(net::FileUrl((dir / "a b#1 金.txt").string())).Text(), "odd name");
    EXPECT_FALSE(net::Http::Get("dict://127.0.0.1/").error.empty()) << "only web and file addresses";

    // A server that never answers: the time-out ends the request.
    Listener silent;
    const auto start = Clock::now();
    const auto late = net::Http::Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", 300ms);
    EXPECT_FALSE(late.Ok());
    EXPECT_LT(Clock::now() - start, 5s);
}

namespace {

// pyftpdlib serving a temporary folder on 127.0.0.1, started once for the FTP tests.
class FtpTest : public loopback::FtpSuite
{
protected:
    static net::FtpClient Client(std::string password = "secret")
    {
        net::FtpOptions options;
        options.user = "tester";
        options.password = std::move(password);
        options.timeout = 10s;
        return net::FtpClient(options);
    }

    static std::string Url(const std::string& path = "")
    {
        return "ftp://127.0.0.1:" + std::to_string(server_->Port()) + "/" + path;
    }
};

} // namespace

TEST_F(FtpTest, UploadsAndDownloadsFilesAgainstALocalServer)
{
    TempFolder local;
    std::string content;
    for (int i = 0; i < 3000; ++i) {
        content.push_back(static_cast<char>('a' + i % 26));
    }
    ASSERT_TRUE(engine::files::WriteText(local / "upload.bin", content));
    const auto client = Client();

    auto up = client.Upload(Url(), "file one.bin", local / "upload.bin");
    ASSERT_TRUE(up.ok) << up.error;
    EXPECT_EQ(engine::files::ReadText(ServerFile("file one.bin")).value(), content);

    auto down = client.Download(Url(), "file one.bin", local / "fresh/down.bin", false);
    ASSERT_TRUE(down.ok) << down.error;
    EXPECT_EQ(engine::files::ReadText(local / "fresh/down.bin").value(), content);

    // A partial local copy is completed from where it stops.
    ASSERT_TRUE(engine::files::WriteText(local / "partial.bin", content.substr(0, 1000)));
    auto resumed = client.Download(Url(), "file one.bin", local / "partial.bin", true);
    ASSERT_TRUE(resumed.ok) << resumed.error;
    EXPECT_EQ(resumed.size, 2000);
    EXPECT_EQ(engine::files::ReadText(local / "partial.bin").value(), content);

    auto size = client.FileSize(Url(), "file one.bin");
    ASSERT_TRUE(size.ok) << size.error;
    EXPECT_EQ(size.size, 3000);

    ASSERT_TRUE(client.UploadData(Url(), "log.txt", Bytes("one\n")).ok);
    ASSERT_TRUE(client.AppendData(Url(), "log.txt", Bytes("two\n")).ok);
    EXPECT_EQ(engine::files::ReadText(ServerFile("log.txt")).value(), "one\ntwo\n");

    EXPECT_FALSE(client.Upload(Url(), "x.bin", local / "missing.bin").ok);
    EXPECT_FALSE(client.Download(Url(), "no such file", local / "nothing.bin", false).ok);
}

TEST_F(FtpTest, FoldersListingsRenameAndDelete)
{
    const auto client = Client();
    ASSERT_TRUE(client.MakeDirectory(Url(), "sub").ok);
    ASSERT_TRUE(client.UploadData(Url("sub/"), "a.txt", Bytes("A")).ok);
    ASSERT_TRUE(client.UploadData(Url("sub"), "b.txt", Bytes("BB")).ok) << "a folder URL without its final slash";

    auto names = client.ListNames(Url("sub/"));
    ASSERT_TRUE(names.ok) << names.error;
    std::sort(names.lines.begin(), names.lines.end());
    EXPECT_EQ(names.lines, (std::vector<std::string>{"a.txt", "b.txt"}));
    auto details = client.ListDetails(Url());
    ASSERT_TRUE(details.ok) << details.error;
    EXPECT_TRUE(std::any_of(details.lines.begin(), details.lines.end(),
                            [](const std::string& l) { return l.find("sub") != std::string::npos && l[0] == 'd'; }));

    auto pwd = client.CurrentDirectory(Url("sub/"));
    ASSERT_TRUE(pwd.ok) << pwd.error;
    EXPECT_EQ(pwd.text, "/sub");
    EXPECT_EQ(client.CurrentDirectory(Url()).text, "/");

    ASSERT_TRUE(client.Rename(Url("sub/"), "a.txt", "c.txt").ok);
    EXPECT_TRUE(fs::exists(ServerFile("sub/c.txt")));
    EXPECT_FALSE(fs::exists(ServerFile("sub/a.txt")));
    ASSERT_TRUE(client.Delete(Url("sub/"), "c.txt").ok);
    ASSERT_TRUE(client.Delete(Url("sub/"), "b.txt").ok);
    EXPECT_FALSE(client.Delete(Url("sub/"), "b.txt").ok) << "already gone";
    ASSERT_TRUE(client.RemoveDirectory(Url(), "sub").ok);
    EXPECT_FALSE(fs::exists(ServerFile("sub")));
}

TEST_F(FtpTest, RefusesBadLoginsAndNamesThatWouldSmuggleCommands)
{
    auto refused = Client("wrong").ListNames(Url());
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());

    const auto client = Client();
    ASSERT_TRUE(client.UploadData(Url(), "keep.txt", Bytes("k")).ok);
    for (const char* name : {"keep.txt\r\nDELE keep.txt", "x\nRMD /", ""}) {
        EXPECT_FALSE(client.Delete(Url(), name).ok) << name;
        EXPECT_FALSE(client.UploadData(Url(), name, Bytes("y")).ok) << name;
    }
    EXPECT_TRUE(fs::exists(ServerFile("keep.txt")));
    EXPECT_FALSE(client.ListNames("http://127.0.0.1/").ok) << "FTP URLs only";
}

TEST(NetworkTest, ResolvesNumericAddressesAndReachabilityCanBeOverridden)
{
    EXPECT_EQ(net::Resolve("127.0.0.1", 123, net::IpFamily::V4, true).value(), (net::Endpoint{"127.0.0.1", 123}));
    EXPECT_EQ(net::Resolve("::1", 9, net::IpFamily::V6, true).value().ToString(), "[::1]:9");
    std::string error;
    EXPECT_FALSE(net::Resolve("example.com", 80, net::IpFamily::V4, true, &error));
    EXPECT_FALSE(error.empty());

    net::SetReachabilityOverride(net::Reachability::ViaCarrierData);
    EXPECT_EQ(net::InternetReachability(), net::Reachability::ViaCarrierData);
    net::SetReachabilityOverride(std::nullopt);
    const auto real = net::InternetReachability();
    EXPECT_TRUE(real == net::Reachability::NotReachable || real == net::Reachability::ViaLocalAreaNetwork);
}

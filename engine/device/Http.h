#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

/// One web request. http, https and file addresses are accepted; redirects may lead to http and https only.
/// Certificates are always checked.
struct HttpRequest
{
    std::string url;
    /// "GET", "POST", "PUT", "DELETE", "HEAD"...
    std::string method = "GET";
    /// Extra header lines, as name and value.
    std::vector<std::pair<std::string, std::string>> headers;
    /// The request body (for POST and PUT).
    std::string body;
    /// Limit for the whole request.
    std::chrono::milliseconds timeout{30000};
    bool followRedirects = true;
};

/// The answer to a web request.
struct HttpResponse
{
    /// The HTTP status code; 0 for file addresses and when no answer came.
    long status = 0;
    std::vector<uint8_t> body;
    /// Empty when the transfer itself succeeded; otherwise what went wrong.
    std::string error;

    /// The transfer succeeded and the status is a success (2xx, or none for a file).
    bool Ok() const { return error.empty() && (status == 0 || (status >= 200 && status < 300)); }
    /// The body as text.
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

/// A request running on the shared thread pool.
class HttpOperation
{
public:
    /// Whether the response is ready.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    /// Blocks until the response is ready, and answers it.
    const HttpResponse& Wait();
    /// The response; only meaningful once IsDone().
    const HttpResponse& Response() const { return response_; }
    /// Asks the transfer to stop; it then ends with an error.
    void Cancel() { cancelled_ = true; }

private:
    friend class Http;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable doneSignal_;
    HttpResponse response_;
};

/// The file address of a local path: "file://" followed by the path, with every byte that an address cannot hold as
/// it is (blanks, '%', '#', '?', non-ASCII bytes...) percent-encoded; "/" stays.
std::string FileUrl(std::string_view path);

/// Web requests through libcurl. Safe from any thread.
class Http
{
public:
    /// Runs a request and waits for its response.
    static HttpResponse Perform(const HttpRequest& request);
    /// Runs a GET request and waits for its response.
    static HttpResponse Get(const std::string& url, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    /// Starts a request on the shared thread pool; poll the operation (for example from a coroutine).
    static std::shared_ptr<HttpOperation> Start(HttpRequest request);

private:
    static HttpResponse Run(const HttpRequest& request, const std::atomic<bool>* cancelled);
};

} // namespace engine::net

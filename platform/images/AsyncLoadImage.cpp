/*
 * Fetches an image through the HTTP client, be it from the network, a local path or an earlier PNG
 * copy, and decodes it into a texture that the caller shares. Load makes a texture, runs the
 * address form of LoadTexture2D on it and wraps the result in a sprite; that form picks the
 * source, polls once per frame and writes the copy. The other form only decodes bytes already in
 * memory. Init and the loads share one folder path, worked out on first use.
 */
#include "platform/images/AsyncLoadImage.h"

#include "core/log/DebugUtil.h"
#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/device/Http.h"
#include "engine/device/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include <filesystem>
#include <system_error>

namespace {

// FNV-1a over the address's bytes: the same value in every run, on every machine.
uint32_t Fnv1a(std::string_view text)
{
    uint32_t hash = 2166136261u;
    // Read as unsigned char, since a signed char would spread its sign bit over the hash for bytes
    // above 127.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

void AsyncLoadImage::Init()
{
    std::error_code ec;
    // With an error code this overload reports failure instead of throwing, and a folder that
    // already exists is no error.
    std::filesystem::create_directories(CachePath(), ec);
    if (ec) {
        engine::Log::Error("AsyncLoadImage: cannot make the cache folder " + CachePath() + ": " + ec.message());
    }
}

const std::string& AsyncLoadImage::CachePath()
{
    if (_imageCachePath.empty()) {
        _imageCachePath = engine::Paths::PersistentDataPath().string() + "/ImageCache/";
    }
    return _imageCachePath;
}

std::string AsyncLoadImage::CacheName(std::string_view url)
{
    // Hashes from 2147483648 up turn negative: 2166136261 becomes "-2128831035".
    return std::to_string(static_cast<int32_t>(Fnv1a(url)));
}

// The address and the texture pointer are taken by value, so the coroutine keeps its own across
// each wait.
engine::Coroutine AsyncLoadImage::LoadTexture2D(engine::Behaviour* host, std::string url,
                                                std::shared_ptr<engine::Texture2D> tex2d, engine::Action<> callback)
{
    if (url.empty() || !tex2d) {
        co_return;
    }
    const std::string cacheFile = CachePath() + CacheName(url);
    const bool fromCache = std::filesystem::exists(cacheFile);
    std::string path = fromCache ? cacheFile : url;
    if (path.find("file://") == std::string::npos && path.find("http://") == std::string::npos &&
        path.find("https://") == std::string::npos) {
        // Leading slashes are cut and a single one put back, so "data/a.png" and "//data/a.png"
        // both become "/data/a.png".
        path.erase(0, path.find_first_not_of('/'));
        path = engine::net::FileUrl("/" + path);
    }
    DebugUtil::Info("filePath:" + path, true);

    engine::net::HttpRequest request;
    request.url = path;
    std::shared_ptr<engine::net::HttpOperation> operation = engine::net::Http::Start(std::move(request));
    while (!operation->IsDone()) {
        co_await engine::NextFrame();
    }
    const engine::net::HttpResponse& response = operation->Response();
    if (response.Ok()) {
        // Only an image that decoded goes to the cache: anything else would stand for the address from then on.
        if (tex2d->LoadImage(response.body) && !fromCache) {
            // Encoded again from the decoded pixels, so a JPEG source is stored as PNG too.
            const std::vector<uint8_t> png = tex2d->EncodeToPNG();
            std::error_code ec;
            if (!engine::files::WriteBytes(cacheFile, png, &ec)) {
                engine::Log::Error("AsyncLoadImage: cannot write the cache file " + cacheFile + ": " + ec.message());
            }
        }
    } else {
        // Without an error text the status is reported, as in "HTTP/1.1 404 Error".
        const std::string error =
            response.error.empty() ? "HTTP/1.1 " + std::to_string(response.status) + " Error" : response.error;
        DebugUtil::Error("LoadFileError:" + error + ", URL:" + path, true);
    }
    operation.reset();
    co_await engine::NextFrame();
    engine::InvokeIfSet(callback);
}

engine::Coroutine AsyncLoadImage::Load(engine::Behaviour* host, std::string url, engine::Image* image,
                                       engine::Action<> callback)
{
    if (url.empty() || image == nullptr) {
        co_return;
    }
    const engine::Ref<engine::Image> target(image);
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    // The inner load gets an empty callback, so the caller's runs once, after the sprite is set.
    co_await LoadTexture2D(host, std::move(url), texture, {});
    // The image may have gone during the load; then no sprite is made, but the callback still
    // runs.
    if (engine::Image* shown = target.Get()) {
        const engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()),
                                 static_cast<float>(texture->Height()));
        shown->SetSprite(engine::Sprite::Create(texture, whole, engine::Vector2(0.0f, 0.0f)));
    }
    co_await engine::NextFrame();
    engine::InvokeIfSet(callback);
}

engine::Coroutine AsyncLoadImage::LoadTexture2D(engine::Behaviour* host, std::vector<uint8_t> data,
                                                std::shared_ptr<engine::Texture2D> tex2d, engine::Action<> callback)
{
    if (data.empty() || !tex2d) {
        co_return;
    }
    // The result is not passed on: the callback means that decoding was tried, not that it worked.
    tex2d->LoadImage(data);
    co_await engine::NextFrame();
    engine::InvokeIfSet(callback);
}

/*
 * Loads images through AsyncLoadImage from a local HTTP server, from disk and from memory, and
 * checks the texture or sprite together with the cache file left behind. Run starts the load as a
 * coroutine and steps the runtime until it ends, so a test can assert straight after it. A fetched
 * image is stored under a name computed from its address, and the next load of that address reads
 * the file and sends no request. The request count, calls_ and the log show which way a load took.
 * The loader is a singleton, so the fixture initialises it for each test and releases it
 * afterwards.
 */
#include "platform/images/AsyncLoadImage.h"

#include "engine/base/Log.h"
#include "engine/device/Http.h"
#include "engine/device/Paths.h"
#include "engine/device/ThreadPool.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "tests/common/LoopbackServers.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A 3 × 2 PNG with a red bottom-left pixel.
std::string Png()
{
    // One pixel differs from the rest, so a picture decoded upside down or mirrored would have
    // another colour at index 0.
    engine::Texture2D picture(3, 2, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.SetPixel(x, y, engine::Color(0.0f, 0.5f, 1.0f, 1.0f));
        }
    }
    picture.SetPixel(0, 0, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const auto bytes = picture.EncodeToPNG();
    // Built from an iterator range because PNG data contains zero bytes, at which a C string would
    // end.
    return std::string(bytes.begin(), bytes.end());
}

class AsyncLoadImageTest : public ::testing::Test
{
protected:
    AsyncLoadImageTest()
    {
        // The data path is set before the loader is initialised, so its cache lies in the
        // temporary folder where CacheFile looks for it.
        engine::Paths::SetPersistentDataPath(data_.Path());
        AsyncLoadImage::Instance().Init();
        host_ = engine::GameObject::Create("Host")->AddComponent<engine::Behaviour>();
    }
    ~AsyncLoadImageTest() override
    {
        // Released in the destructor body, while runtime_, server_ and data_ still exist; the
        // members are destroyed only after it.
        AsyncLoadImage::Release();
        engine::Paths::SetPersistentDataPath({});
    }

    // Runs `routine` to its end, stepping frames; answers the callbacks counted.
    void Run(engine::Coroutine routine)
    {
        const auto handle = host_->StartCoroutine(std::move(routine));
        // The step limit turns a load that hangs into a failed expectation and not an endless
        // test. The short sleep gives the server and the worker threads time to make progress
        // between frames.
        for (int i = 0; i < 500 && runtime_.RoutineRunning(handle.id); ++i) {
            runtime_.Step(1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(runtime_.RoutineRunning(handle.id)) << "the load ended";
    }
    std::string CacheFile(const std::string& url) const
    {
        return (data_.Path() / "ImageCache" / AsyncLoadImage::CacheName(url)).string();
    }

    platform_test::TempFolder data_;
    engine::Runtime runtime_;
    engine::Behaviour* host_ = nullptr;
    loopback::HttpServer server_;
    int calls_ = 0;
};

} // namespace

TEST_F(AsyncLoadImageTest, AFetchedImageIsCachedAndTheCacheIsReadNextTime)
{
    const std::string url = server_.Url("/pic.png");
    server_.Set("/pic.png", Png());
    // The loader fills the texture object it is given, so the caller's pointer stays valid and the
    // size changes from 1 × 1 to 3 × 2.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, url, texture, [this] { ++calls_; }));
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixels32()[0], engine::Color32(255, 0, 0, 255));
    ASSERT_TRUE(fs::exists(CacheFile(url)));
    const auto cached = platform_test::ReadFileText(CacheFile(url));
    EXPECT_TRUE(cached.starts_with("\x89PNG"));

    auto again = std::make_shared<engine::Texture2D>(1, 1);
    // Taken before the second load, so that rewriting the file with equal content would still be
    // noticed.
    const auto written = fs::last_write_time(CacheFile(url));
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, url, again, [this] { ++calls_; }));
    // Still one request in total after two loads, while the callback has run for both.
    EXPECT_EQ(server_.Requests("/pic.png"), 1) << "the second load read the cache";
    EXPECT_EQ(again->Width(), 3);
    EXPECT_EQ(fs::last_write_time(CacheFile(url)), written) << "and wrote nothing";
    EXPECT_EQ(calls_, 2);
}

TEST_F(AsyncLoadImageTest, LocalPathsAreReadAsFilesAndCacheNamesAreSignedHashes)
{
    const fs::path local = data_.Path() / "local pics" / "pic.png";
    platform_test::WriteFile(local, Png());
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    engine::LogCapture log;
    // The path is already absolute, so the text begins with three slashes. The empty callback is
    // allowed and simply not called.
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, "//" + local.string(), texture, {}));
    engine::ThreadPool::Shared().WaitIdle(); // the framework logger writes on the pool
    EXPECT_EQ(texture->Width(), 3);
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("filePath:" + engine::net::FileUrl(local.string())) != std::string::npos;
    })) << "leading slashes dropped, file:/// in front, the blank encoded";

    // Names are the hash as a signed decimal: the same in every run, negative ones with their minus sign.
    EXPECT_EQ(AsyncLoadImage::CacheName(""), "-2128831035");
    // The expected names are written out because they have to stay stable: with a different hash,
    // images already on disk would no longer be found under their addresses.
    EXPECT_EQ(AsyncLoadImage::CacheName("a"), "-468965076");
    EXPECT_EQ(AsyncLoadImage::CacheName("https://example.test/a.png"),
              AsyncLoadImage::CacheName("https://example.test/a.png"));
}

TEST_F(AsyncLoadImageTest, AFailedFetchIsLoggedCallsBackOnceAndCachesNothing)
{
    server_.Set("/page.html", "<html>not an image</html>");
    // Two different failures: an address the server does not know, and a request that succeeds but
    // whose body is no image. Caching the second would make every later load of that address fail
    // as well.
    for (const std::string path : {"/missing.png", "/page.html"}) {
        const std::string url = server_.Url(path);
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        engine::LogCapture log;
        // Reset for each path, so the count of one below belongs to this load alone.
        calls_ = 0;
        Run(AsyncLoadImage::Instance().LoadTexture2D(host_, url, texture, [this] { ++calls_; }));
        engine::ThreadPool::Shared().WaitIdle();
        EXPECT_EQ(calls_, 1) << path;
        // A failure still runs the callback, so callers cannot take it as a sign of success; the
        // unchanged 1 × 1 size is what tells them apart here.
        EXPECT_EQ(texture->Width(), 1) << "the texture keeps its content";
        EXPECT_FALSE(fs::exists(CacheFile(url))) << path << ": nothing stands for the address";
        EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty()) << path;
    }
    // A fresh capture holds only this load's lines, so the first error must carry both the status
    // line and the address.
    engine::LogCapture log;
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, server_.Url("/missing.png"),
                                                 std::make_shared<engine::Texture2D>(1, 1), {}));
    engine::ThreadPool::Shared().WaitIdle();
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("LoadFileError:HTTP/1.1 404"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(", URL:" + server_.Url("/missing.png")), std::string::npos) << errors[0];
}

TEST_F(AsyncLoadImageTest, LoadShowsTheImageAsASpriteThenCallsBackOnce)
{
    server_.Set("/pic.png", Png());
    auto* image = engine::GameObject::CreateWithRectTransform("Picture")->AddComponent<engine::Image>();
    // Recorded inside the callback, because a look at the sprite after Run could not tell whether
    // it was set before or after the call.
    bool spriteSetAtCallback = false;
    Run(AsyncLoadImage::Instance().Load(host_, server_.Url("/pic.png"), image, [&] {
        ++calls_;
        spriteSetAtCallback = image->GetSprite() != nullptr;
    }));
    EXPECT_EQ(calls_, 1);
    EXPECT_TRUE(spriteSetAtCallback);
    const auto& sprite = image->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect().width, 3.0f);
    EXPECT_EQ(sprite->GetRect().height, 2.0f);
    EXPECT_EQ(sprite->NormalizedPivot(), engine::Vector2(0.0f, 0.0f));

    // A failed load still shows the 1 × 1 texture; no address or no image ends at once without a callback.
    Run(AsyncLoadImage::Instance().Load(host_, server_.Url("/missing.png"), image, [&] { ++calls_; }));
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(image->GetSprite()->GetRect().width, 1.0f);
    // Three inputs with nothing to do: an empty address, a null image and an empty byte list. None
    // of them runs the callback, so the count stays at 2.
    Run(AsyncLoadImage::Instance().Load(host_, "", image, [&] { ++calls_; }));
    Run(AsyncLoadImage::Instance().Load(host_, server_.Url("/pic.png"), nullptr, [&] { ++calls_; }));
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, std::vector<uint8_t>{},
                                                 std::make_shared<engine::Texture2D>(1, 1), [&] { ++calls_; }));
    EXPECT_EQ(calls_, 2);

    // Encoded bytes can be decoded directly, without an address and so without a request or a
    // cache name.
    const std::string png = Png();
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    Run(AsyncLoadImage::Instance().LoadTexture2D(host_, std::vector<uint8_t>(png.begin(), png.end()), texture,
                                                 [&] { ++calls_; }));
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(calls_, 3);
}

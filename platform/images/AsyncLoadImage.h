#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Action.h"
#include "engine/scene/Coroutine.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Behaviour;
class Image;
class Texture2D;
} // namespace engine

/// Loads images from web addresses or local files into textures or onto UI images, keeping a PNG copy of every
/// image fetched in the cache folder ("ImageCache/" in the persistent data folder), so that the next load of the
/// same address reads the copy. A cache file is named by a stable 32-bit hash of the address (FNV-1a) written as
/// a signed decimal; there is no index, no expiry and no size limit. Call Init once to make the folder. The loads
/// are routines: start them on a component of your own. Main thread only.
///
///     host->StartCoroutine(AsyncLoadImage::Instance().Load(host, "https://example.test/a.png", image, done));
class AsyncLoadImage : public Singleton<AsyncLoadImage>
{
public:
    /// Makes the cache folder when it does not exist.
    void Init() override;

    /// Loads `url` into a new texture and shows it on `image` as a sprite of the whole texture (pivot at the
    /// bottom left), also when the load failed (the image then shows a 1 × 1 texture); then, one frame later,
    /// calls `callback` once. Ends at once, without callback, for an empty address or no image.
    engine::Coroutine Load(engine::Behaviour* host, std::string url, engine::Image* image, engine::Action<> callback);
    /// Loads `url` into `tex2d`: the cache file when there is one, else the address itself (a path without a
    /// scheme is read as a local file). A fetched image is written to the cache. A failed fetch, or data that is
    /// not an image, is logged and leaves the texture as it was. Calls back one frame after the fetch; ends at
    /// once, without callback, for an empty address or no texture.
    engine::Coroutine LoadTexture2D(engine::Behaviour* host, std::string url, std::shared_ptr<engine::Texture2D> tex2d,
                                    engine::Action<> callback);
    /// Decodes PNG or JPEG bytes into `tex2d`, then calls back one frame later; ends at once, without callback,
    /// for no bytes or no texture.
    engine::Coroutine LoadTexture2D(engine::Behaviour* host, std::vector<uint8_t> data,
                                    std::shared_ptr<engine::Texture2D> tex2d, engine::Action<> callback);

    /// The cache folder, ending in "/".
    const std::string& CachePath();
    /// The cache file name of an address.
    static std::string CacheName(std::string_view url);

private:
    friend class Singleton<AsyncLoadImage>;
    AsyncLoadImage() = default;

    std::string _imageCachePath;
};

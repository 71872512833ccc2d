#include "engine/resources/Resources.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

struct LoaderEntry
{
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

struct CacheKey
{
    std::string path;
    std::type_index type;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash
{
    size_t operator()(const CacheKey& k) const { return std::hash<std::string>()(k.path) ^ k.type.hash_code(); }
};

struct ResourceState
{
    std::filesystem::path root = "assets";
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::unordered_map<CacheKey, std::weak_ptr<Asset>, CacheKeyHash> cache;
    // Assets added in code are held strongly: nothing else may hold them.
    std::unordered_map<CacheKey, std::shared_ptr<Asset>, CacheKeyHash> added;
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

} // namespace

void Asset::SetPath(std::string path)
{
    path_ = std::move(path);
    if (name_.empty()) {
        size_t slash = path_.rfind('/');
        name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
}

void Resources::SetRoot(const std::filesystem::path& root)
{
    State().root = root;
    State().cache.clear();
}

const std::filesystem::path& Resources::Root() { return State().root; }

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader)
{
    State().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

void Resources::RegisterDataAssetLoader(std::type_index type, Loader loader)
{
    if (!HasLoader(type)) {
        RegisterLoader(type, {".asset.json"}, std::move(loader));
    }
}

bool Resources::HasLoader(std::type_index type) { return State().loaders.count(type) != 0; }

bool Resources::IsSafePath(std::string_view assetPath)
{
    bool bad = assetPath.empty() || assetPath.front() == '/' || assetPath.find('\\') != std::string_view::npos ||
               assetPath.find('\0') != std::string_view::npos || assetPath.find(':') != std::string_view::npos;
    if (!bad) {
        size_t start = 0;
        while (start <= assetPath.size()) {
            size_t slash = assetPath.find('/', start);
            std::string_view seg = assetPath.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                          : slash - start);
            if (seg == "..") {
                bad = true;
                break;
            }
            if (slash == std::string_view::npos) {
                break;
            }
            start = slash + 1;
        }
    }
    if (bad && !assetPath.empty()) {
        Log::Error("Refused asset path '" + std::string(assetPath) + "': it leaves the assets folder.");
    }
    return !bad;
}

namespace {

std::optional<std::filesystem::path> ExistingFile(std::string_view assetPath, std::string_view extension)
{
    std::filesystem::path file = State().root / (std::string(assetPath) + std::string(extension));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return file;
}

} // namespace

std::optional<std::filesystem::path> Resources::ResolveFile(std::string_view assetPath, std::string_view extension)
{
    if (!IsSafePath(assetPath)) {
        return std::nullopt;
    }
    std::filesystem::path file = State().root / (std::string(assetPath) + std::string(extension));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path, std::type_index type)
{
    auto it = State().loaders.find(type);
    if (it == State().loaders.end() || !IsSafePath(path)) {
        return std::nullopt;
    }
    for (const std::string& ext : it->second.extensions) {
        if (auto file = ExistingFile(path, ext)) {
            return file;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, std::type_index type)
{
    ResourceState& state = State();
    CacheKey key{std::string(path), type};
    if (auto it = state.added.find(key); it != state.added.end()) {
        return it->second;
    }
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        if (std::shared_ptr<Asset> alive = it->second.lock()) {
            return alive;
        }
        state.cache.erase(it); // a dead entry is replaced by a fresh load
    }
    auto loaderIt = state.loaders.find(type);
    if (loaderIt == state.loaders.end()) {
        Log::Error("No loader is registered for assets of type " + std::string(type.name()) + " (asked for '" +
                   std::string(path) + "').");
        return nullptr;
    }
    std::optional<std::filesystem::path> file = FindFile(path, type);
    if (!file) {
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        asset = loaderIt->second.loader(*file, key.path);
    } catch (const std::exception& e) {
        Log::Error("Loading '" + key.path + "' failed: " + e.what());
        return nullptr;
    }
    if (!asset) {
        return nullptr;
    }
    if (asset->Path().empty()) {
        asset->SetPath(key.path);
    }
    state.cache[key] = asset;
    return asset;
}

void Resources::Add(std::string_view path, std::type_index type, const std::shared_ptr<Asset>& asset)
{
    if (asset && asset->Path().empty()) {
        asset->SetPath(std::string(path));
    }
    State().added[CacheKey{std::string(path), type}] = asset;
}

int Resources::UnloadUnusedAssets()
{
    int dropped = 0;
    auto& cache = State().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.expired()) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

int Resources::CachedCount()
{
    const ResourceState& state = State();
    const auto alive = std::count_if(state.cache.begin(), state.cache.end(),
                                     [](const auto& entry) { return !entry.second.expired(); });
    return static_cast<int>(alive + static_cast<std::ptrdiff_t>(state.added.size()));
}

void Resources::Clear()
{
    State().cache.clear();
    State().added.clear();
}

std::optional<std::string> Resources::ReadText(std::string_view assetPathWithExtension)
{
    if (!IsSafePath(assetPathWithExtension)) {
        return std::nullopt;
    }
    return detail::ReadWholeFile(State().root / std::string(assetPathWithExtension));
}

namespace detail {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace detail

namespace {

// Texts: tables and other plain files, tried as ".json", ".txt" and ".bytes".
const bool kTextLoader = [] {
    Resources::RegisterLoader(std::type_index(typeid(TextAsset)), {".json", ".txt", ".bytes"},
                              [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
                                  auto text = detail::ReadWholeFile(file);
                                  if (!text) {
                                      return nullptr;
                                  }
                                  return std::make_shared<TextAsset>(std::move(*text));
                              });
    return true;
}();

} // namespace

} // namespace engine

#pragma once

#include "engine/resources/Asset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Loads assets by extension-less path below the assets folder ("Prefabs/UI/UITips"), keeps them in a weak cache
/// and refuses paths that leave the folder. Modules register a loader per asset type.
class Resources
{
public:
    /// Makes an asset of type T from a file; `assetPath` is the extension-less path asked for.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& assetPath)>;

    /// Sets the assets folder.
    static void SetRoot(const std::filesystem::path& root);
    /// The assets folder.
    static const std::filesystem::path& Root();

    /// Registers how assets of a type are read: the file extensions tried in order (".png"), and the loader.
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    /// Whether a loader for the type exists.
    static bool HasLoader(std::type_index type);

    /// The asset at `path` of type T, or null when there is none (no log line: callers decide).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path)
    {
        EnsureLoader<T>();
        return std::dynamic_pointer_cast<T>(Load(path, std::type_index(typeid(T))));
    }
    /// The asset at `path` of the given type, or null.
    static std::shared_ptr<Asset> Load(std::string_view path, std::type_index type);
    /// Whether an asset of type T exists at `path`.
    template <class T>
    static bool Exists(std::string_view path)
    {
        EnsureLoader<T>();
        return FindFile(path, std::type_index(typeid(T))).has_value();
    }

    /// Adds an asset made in code to the cache under a path (tests, generated content).
    static void Add(std::string_view path, std::type_index type, const std::shared_ptr<Asset>& asset);

    /// Drops cache entries whose assets nobody holds any more; returns how many were dropped.
    static int UnloadUnusedAssets();
    /// Number of assets in the cache that are still alive (loaded ones somebody holds, and added ones).
    static int CachedCount();
    /// Empties the cache.
    static void Clear();

    /// The file of an asset path with an extension, or none when the path is refused or the file is missing.
    static std::optional<std::filesystem::path> ResolveFile(std::string_view assetPath, std::string_view extension);
    /// Reads a whole file below the assets folder as text (asset path with extension), or none.
    static std::optional<std::string> ReadText(std::string_view assetPathWithExtension);
    /// Whether a path stays inside the assets folder (no absolute paths, no "..", no NUL). Logs when refused.
    static bool IsSafePath(std::string_view assetPath);

private:
    template <class T>
    static void EnsureLoader();
    static void RegisterDataAssetLoader(std::type_index type, Loader loader);
    static std::optional<std::filesystem::path> FindFile(std::string_view path, std::type_index type);
};

} // namespace engine

#include "engine/resources/ResourcesImpl.h"

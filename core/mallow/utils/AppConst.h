#pragma once

#include <cstdint>

namespace MallowFramework {

/// Keys of the older framework's values in the preferences store.
struct AppConst
{
    /// The installed package's version.
    static constexpr const char* KEY_BASE_APK_VERSION = "__PACKAGE_VERSION__";
    /// The version after the last hot update.
    static constexpr const char* KEY_APP_CURRENT_VERSION = "__CURRENT_VERSION__";
    static constexpr const char* KEY_APK_BUILD_VERSION = "__PACKAGE_BUILD_VERSION__";
    static constexpr const char* KEY_CACHE_HOTFIX_VERSION = "__CACHE_HOTFIX_VERSION__";
};

/// Whether a feature is open, and why not.
enum class CheckFuncResult : uint8_t
{
    False = 0,
    True = 1,
    LevelLimit = 2,
    TimeLimit = 3,
    None = 4,
};

} // namespace MallowFramework

#pragma once

#include "engine/base/Color.h"

#include <string>

namespace MallowFramework {

/// The older framework's constants: colours (red, green, blue, alpha from 0 to 1), tags and the folders its tools
/// and loaders use.
struct Constants
{
    static inline const engine::Color ColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const engine::Color ColorRed{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color ColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static inline const engine::Color ColorBlue{0.0f, 0.0f, 1.0f, 1.0f};
    static inline const engine::Color ColorBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color ColorYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static inline const engine::Color ColorGray{0.5f, 0.5f, 0.5f, 1.0f};
    /// The full-screen mask behind framework dialogs.
    static inline const engine::Color ColorUIMask{0.0f, 0.0f, 0.0f, 125.0f / 255.0f};

    static inline const std::string UIViewTag = "UIView";
    static inline const std::string UIIgnoreTag = "UIIgnore";
    static inline const std::string UIPropertyTag = "UIProperty";

    static inline const std::string AssetRoot = "Assets/";
    static inline const std::string GameAssetBasePath = "Assets/GameAssets/";
    static inline const std::string RawAssetBasePath = "Assets/RawAssets/";
    static inline const std::string AppearanceDataPath = "AppearanceData/";
    static inline const std::string UIModelSettingPath = AppearanceDataPath + "UIModelSettingData/";
    static inline const std::string ModelAnimClipsPath = "Arts/AnimationClips/";
    /// Where the animator controllers of scene characters are: ModelAnimatorPath + entity name + ".controller".
    static inline const std::string ModelAnimatorPath = "Arts/Animator/";
    static inline const std::string LutifyTexturePath = "Arts/Luts/";
    static inline const std::string UIExportPrefabReltaPath = "Arts/UI/Prefabs/";
    static inline const std::string UIExportPrefabPath = GameAssetBasePath + UIExportPrefabReltaPath;
    /// Where the UI tools put generated view code.
    static inline const std::string UIExportScriptPath = "Assets/Scripts/_UIViews/";
    static inline const std::string UIExportLuaViewPath = "Assets/Lua/UIBindViews/";
    static inline const std::string UIExportLuaAtlasCfgPath = "Assets/Lua/Common/";
};

} // namespace MallowFramework

#pragma once

#include "engine/base/Fields.h"
#include "engine/base/OrderedMap.h"
#include "engine/resources/Asset.h"

#include <cstdint>
#include <string>

namespace MallowFramework::Foundation {

/// The version asset: the four version numbers, their text, the lowest and the recommended versions, what the
/// update brings and further named values, all set when the asset is authored ("GameData/AppVersion").
class AppVersion : public engine::ScriptableObject
{
public:
    int32_t MainVersion = 0;
    int32_t StoreVersion = 0;
    int32_t HotUpdateVersion = 0;
    int32_t BuildVersion = 0;
    /// The four numbers joined with "." (kept in step by OnValueChanged).
    std::string Version;
    /// The lowest version still accepted.
    std::string MinVersion;
    /// The version recommended to update to.
    std::string RecommandVersion;
    /// What the update brings.
    std::string UpdateContent;
    /// Further named values.
    engine::OrderedMap<std::string, std::string> Data;

    /// Version = "{0}.{1}.{2}.{3}" of the four numbers.
    void OnValueChanged();

    ENGINE_FIELDS(AppVersion, MainVersion, StoreVersion, HotUpdateVersion, BuildVersion, Version, MinVersion,
                  RecommandVersion, UpdateContent, Data)
};

} // namespace MallowFramework::Foundation

#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

/// One named sprite of a SpriteAsset.
struct SpriteAssetInfo
{
    int32_t id = 0;
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;

    ENGINE_FIELDS(SpriteAssetInfo, id, name, sprite)
};

/// A list of sprites looked up by name, set on a template.
class SpriteAsset : public engine::Behaviour
{
public:
    /// The sprites.
    std::vector<SpriteAssetInfo> SpriteAssetInfos;

    /// The sprite of the first entry named exactly `name`; null (with a warning) when there is none.
    std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view name) const;

    ENGINE_FIELDS_DERIVED(SpriteAsset, engine::Behaviour, SpriteAssetInfos)
};

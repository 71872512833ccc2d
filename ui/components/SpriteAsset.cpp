#include "ui/components/SpriteAsset.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"

namespace {

const auto kRegistration = engine::RegisterComponent<SpriteAsset, engine::Behaviour>("SpriteAsset");

} // namespace

std::shared_ptr<engine::Sprite> SpriteAsset::GetSpriteByName(std::string_view name) const
{
    for (const SpriteAssetInfo& info : SpriteAssetInfos) {
        if (info.name == name) {
            return info.sprite;
        }
    }
    engine::Log::Warning(engine::Format("没有找到Name为:{0}对应的Sprite!", std::string(name)));
    return nullptr;
}

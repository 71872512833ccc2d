/*
 * Gives each pool a function that makes containers and one that empties them, so a recycled
 * container keeps no asset, template or tracker alive or referenced.
 */
#include "platform/tracker/ContainerPool.h"

namespace MallowFramework::Foundation {

ContainerPool::ContainerPool()
    : assetPool_([] { return std::make_shared<AssetContainer>(); }, nullptr,
                 [](const std::shared_ptr<AssetContainer>& c) { c->Dispose(); }),
      gameObjectPool_([] { return std::make_shared<GameObjectContainer>(); }, nullptr,
                      [](const std::shared_ptr<GameObjectContainer>& c) { c->Dispose(); })
{}

} // namespace MallowFramework::Foundation

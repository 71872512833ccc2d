#pragma once

#include "core/pool/ObjectPool.h"
#include "platform/tracker/AssetContainer.h"
#include "platform/tracker/GameObjectContainer.h"

#include <memory>

namespace MallowFramework::Foundation {

/// Recycles the tracker's containers: a pool per kind, each with 4 made in advance and at most 16 kept; a
/// container handed back is disposed first.
class ContainerPool
{
public:
    ContainerPool();

    std::shared_ptr<AssetContainer> GetAssetContainer() { return assetPool_.Get(); }
    void ReleaseAssetContainer(std::shared_ptr<AssetContainer> container) { assetPool_.Release(std::move(container)); }
    std::shared_ptr<GameObjectContainer> GetGameObjectContainer() { return gameObjectPool_.Get(); }
    void ReleaseGameObjectContainer(std::shared_ptr<GameObjectContainer> container)
    {
        gameObjectPool_.Release(std::move(container));
    }

    /// Idle containers of each kind.
    int IdleAssetContainers() const { return assetPool_.Count(); }
    int IdleGameObjectContainers() const { return gameObjectPool_.Count(); }

private:
    MallowFramework::ObjectPool<AssetContainer> assetPool_;
    MallowFramework::ObjectPool<GameObjectContainer> gameObjectPool_;
};

} // namespace MallowFramework::Foundation

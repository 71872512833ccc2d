#pragma once

#include "core/mallow/roles/IAssetTrackMgr.h"
#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Ref.h"
#include "platform/tracker/ContainerPool.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace MallowFramework::Foundation {

class ContainerMapChecker;

/// Makes an instance of a template.
using InstantiateAction = engine::Func<engine::GameObject*, const std::shared_ptr<engine::Prefab>&>;

/// Keeps loaded assets and instances of templates cached by resource path and lets them go after idle times set
/// per group (a path prefix): assets are held strongly while in use and for an idle time afterwards, then only
/// weakly; idle instances are reused, trimmed one by one after an idle time, and a template's container dies once
/// none of its instances is out. A ContainerMapChecker on the root object ages the containers about once a second
/// of real time. Errors of the callers go to the log as errors unless called warnings. Main thread only.
class AssetTrackMgr : public IAssetTrackMgr
{
public:
    /// Default idle time, seconds.
    static constexpr int DISPOSE_TIME_VALUE = 15;
    /// Seconds between two trimming steps of a template container.
    static constexpr int DISPOSE_CHECK_INTERVAL = 5;
    /// Default number of idle instances kept.
    static constexpr int CAPCITY_SIZE = 15;
    /// Marks an unset global value.
    static constexpr int ILLEGAL_VALUE = -1;

    /// A tracker whose idle instances wait under `rootTransform` (a new object "AssetTrackRoot" when null), made
    /// with `action` (the engine's instantiation when empty). The root is kept across scene loads and gets the
    /// checker.
    explicit AssetTrackMgr(engine::Transform* rootTransform = nullptr, InstantiateAction action = nullptr);
    ~AssetTrackMgr() override;
    AssetTrackMgr(const AssetTrackMgr&) = delete;
    AssetTrackMgr& operator=(const AssetTrackMgr&) = delete;

    void SetCapcitySize(std::string_view group, int capcity) override;
    void SetDisposeInterval(std::string_view group, int disposeTimeInterval) override;
    void Release() override;
    engine::GameObject* GetGameObject(std::string_view path, engine::Transform* parent) override;
    void ReleaseGameObject(std::string_view path, engine::GameObject* gameObject) override;
    void DiscardGameObject(std::string_view path, engine::GameObject* gameObject) override;
    std::shared_ptr<engine::Asset> GetAsset(std::string_view path, std::type_index type) override;
    using IAssetTrackMgr::GetAsset;
    void ReleaseAsset(std::string_view path, const std::shared_ptr<engine::Asset>& obj) override;
    void ReleaseAsset(std::string_view path, engine::Object* obj) override;

    /// The parent of idle instances.
    engine::Transform* rootTF() const { return rootTF_.Get(); }
    void SetRootTF(engine::Transform* value);
    /// The maker of instances.
    const InstantiateAction& instantiateAction() const { return instantiateAction_; }
    void SetInstantiateAction(InstantiateAction value);

    /// The idle time a path gets: the first group (in the order added) the path begins with, else the global
    /// value, else 15.
    int CalcDisposeTime(std::string_view path) const;
    /// The number of idle instances a path keeps, found the same way.
    int CalcCapcitySize(std::string_view path) const;

    /// Ages the asset containers by `dt` and recycles the dead ones.
    void CheckAssetContainers(float dt);
    /// Ages the template containers by `dt` and recycles the dead ones.
    void CheckGameObjectContainers(float dt);

    /// The container of an asset path or a template path, or null.
    AssetContainer* FindAssetContainer(std::string_view path) const;
    GameObjectContainer* FindGameObjectContainer(std::string_view path) const;
    /// Numbers of containers.
    size_t AssetContainerCount() const { return assetContainerMap.Count(); }
    size_t GameObjectContainerCount() const { return gameObjectContainerMap.Count(); }
    /// The global values (-1: unset).
    int G_Capcity = ILLEGAL_VALUE;
    int G_DisposeTime = ILLEGAL_VALUE;

private:
    static void SetGroup(engine::OrderedMap<std::string, int>& map, int& global, std::string_view group, int value);
    static int Lookup(const engine::OrderedMap<std::string, int>& map, int global, int unset, std::string_view path);
    template <class Map, class Release> void CheckContainers(Map& map, float dt, Release&& release);

    engine::Ref<engine::Transform> rootTF_;
    InstantiateAction instantiateAction_;
    ContainerPool containerPool;
    engine::OrderedMap<std::string, std::shared_ptr<AssetContainer>> assetContainerMap;
    engine::OrderedMap<std::string, std::shared_ptr<GameObjectContainer>> gameObjectContainerMap;
    engine::OrderedMap<std::string, int> capcityValueMap;
    engine::OrderedMap<std::string, int> disposeTimeMap;
    engine::Ref<ContainerMapChecker> checker_;
    std::vector<std::string> removeKeyList;
};

} // namespace MallowFramework::Foundation

/*
 * Serves assets and template instances from one container per resource path, with a separate map
 * for each kind. A request finds or makes the container and loads through AssetLoader where
 * needed; a release finds the container by path again, so callers must hand things back under the
 * path they asked for. Group settings feed the containers their limits. The checker on the root
 * object drives the two Check methods, which take dead containers out of their map and return them
 * to containerPool.
 */
#include "platform/tracker/AssetTrackMgr.h"

#include "engine/base/Log.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "platform/assets/AssetLoader.h"
#include "platform/tracker/ContainerMapChecker.h"

#include <stdexcept>

namespace MallowFramework::Foundation {

namespace {

engine::GameObject* EngineInstantiate(const std::shared_ptr<engine::Prefab>& prefab)
{
    return engine::Instantiate(prefab);
}

bool InLoadedScene(const engine::GameObject* go)
{
    const engine::Scene* scene = go->GetScene();
    return scene != nullptr && scene->IsLoaded();
}

} // namespace

// A checker already on the root is reused and pointed at this tracker, so a root ages the
// containers of the last tracker built on it.
AssetTrackMgr::AssetTrackMgr(engine::Transform* rootTransform, InstantiateAction action)
{
    if (rootTransform == nullptr) {
        rootTransform = engine::GameObject::Create("AssetTrackRoot")->GetTransform();
    }
    rootTF_ = rootTransform;
    SetInstantiateAction(std::move(action));
    engine::GameObject* root = rootTransform->GetGameObject();
    engine::Object::DontDestroyOnLoad(root);
    ContainerMapChecker* checker = root->GetComponent<ContainerMapChecker>();
    if (checker == nullptr) {
        checker = root->AddComponent<ContainerMapChecker>();
    }
    checker->assetTrackMgr = this;
    checker_ = checker;
}

// The checker can outlive the tracker, since the root object is not destroyed here; its raw
// pointer is cleared only if no later tracker has taken the checker over.
AssetTrackMgr::~AssetTrackMgr()
{
    if (ContainerMapChecker* checker = checker_.Get(); checker && checker->assetTrackMgr == this) {
        checker->assetTrackMgr = nullptr;
    }
}

void AssetTrackMgr::SetRootTF(engine::Transform* value)
{
    rootTF_ = value;
}

void AssetTrackMgr::SetInstantiateAction(InstantiateAction value)
{
    instantiateAction_ = value ? std::move(value) : InstantiateAction(&EngineInstantiate);
}

// The first matching prefix wins, not the longest: with "ui/" = 30 added before "ui/icons/" = 5,
// the path "ui/icons/a" gets 30, so narrow groups must be added before wide ones. A negative
// global counts as unset.
int AssetTrackMgr::Lookup(const engine::OrderedMap<std::string, int>& map, int global, int unset, std::string_view path)
{
    const int fallback = global < 0 ? unset : global;
    if (path.empty()) {
        return fallback;
    }
    for (const auto& [group, value] : map) {
        if (path.starts_with(group)) {
            return value;
        }
    }
    return fallback;
}

int AssetTrackMgr::CalcDisposeTime(std::string_view path) const
{
    return Lookup(disposeTimeMap, G_DisposeTime, DISPOSE_TIME_VALUE, path);
}

int AssetTrackMgr::CalcCapcitySize(std::string_view path) const
{
    return Lookup(capcityValueMap, G_Capcity, CAPCITY_SIZE, path);
}

// A value of 0 or less removes a setting instead of storing it: paths of a named group fall back
// to the next match or the global value, and an empty group name resets the global to
// ILLEGAL_VALUE.
void AssetTrackMgr::SetGroup(engine::OrderedMap<std::string, int>& map, int& global, std::string_view group, int value)
{
    if (group.empty()) {
        global = value <= 0 ? ILLEGAL_VALUE : value;
    } else if (value <= 0) {
        map.Remove(std::string(group));
    } else {
        map.Set(std::string(group), value);
    }
}

// Containers hold a copy of their limit, so each is recalculated after a change. A lower limit
// destroys nothing at once; it takes effect when an instance is next handed back.
void AssetTrackMgr::SetCapcitySize(std::string_view group, int capcity)
{
    SetGroup(capcityValueMap, G_Capcity, group, capcity);
    for (auto& [path, container] : gameObjectContainerMap) {
        container->Capcaity = CalcCapcitySize(path);
    }
}

// A countdown already running keeps its remaining time; the new value applies when a container
// next restarts its timer from DisposeTime.
void AssetTrackMgr::SetDisposeInterval(std::string_view group, int disposeTimeInterval)
{
    SetGroup(disposeTimeMap, G_DisposeTime, group, disposeTimeInterval);
    for (auto& [path, container] : assetContainerMap) {
        container->DisposeTime = CalcDisposeTime(path);
    }
    for (auto& [path, container] : gameObjectContainerMap) {
        container->DisposeTime = CalcDisposeTime(path);
    }
}

// The containers stay in their maps until a later check finds them dead; a template container with
// instances still out survives and can take them back.
void AssetTrackMgr::Release()
{
    for (auto& [path, container] : assetContainerMap) {
        container->ReleaseHold();
    }
    for (auto& [path, container] : gameObjectContainerMap) {
        container->ReleaseAll();
    }
}

AssetContainer* AssetTrackMgr::FindAssetContainer(std::string_view path) const
{
    const std::shared_ptr<AssetContainer>* found = assetContainerMap.Find(std::string(path));
    return found ? found->get() : nullptr;
}

GameObjectContainer* AssetTrackMgr::FindGameObjectContainer(std::string_view path) const
{
    const std::shared_ptr<GameObjectContainer>* found = gameObjectContainerMap.Find(std::string(path));
    return found ? found->get() : nullptr;
}

std::shared_ptr<engine::Asset> AssetTrackMgr::GetAsset(std::string_view path, std::type_index type)
{
    if (path.empty()) {
        engine::Log::Error("AssetTrackMgr GetAsset param path is null or empty!");
        return nullptr;
    }
    std::shared_ptr<engine::Asset> asset;
    AssetContainer* container = FindAssetContainer(path);
    if (container != nullptr) {
        asset = container->GetObject();
    } else {
        std::shared_ptr<AssetContainer> made = containerPool.GetAssetContainer();
        made->DisposeTime = CalcDisposeTime(path);
        container = made.get();
        assetContainerMap.Set(std::string(path), std::move(made));
    }
    // A new container and one whose asset has been freed both arrive here with null and share this
    // load. If it fails, Mark stores nothing, so the next check drops the empty container, and a
    // later request tries the load again.
    if (!asset) {
        asset = AssetLoader::Load(path, type);
        container->Mark(asset);
    }
    return asset;
}

void AssetTrackMgr::ReleaseAsset(std::string_view path, const std::shared_ptr<engine::Asset>& obj)
{
    if (path.empty()) {
        engine::Log::Error("AssetTrackMgr ReleaseAsset param path is null or empty!");
        return;
    }
    if (!obj) {
        engine::Log::Error("AssetTrackMgr ReleaseAsset param Obj is null! " + std::string(path));
        return;
    }
    // Users are not counted: a release restarts the idle time and puts the strong reference back
    // if the container had gone weak.
    if (AssetContainer* container = FindAssetContainer(path)) {
        container->Mark(obj);
        return;
    }
    // An untracked asset is still taken in after the error, so it stays cached for its idle time
    // and GetAsset can find it.
    engine::Log::Error("AssetTrackMgr ReleaseAsset param obj is not created by container pool! " + std::string(path));
    std::shared_ptr<AssetContainer> adopted = containerPool.GetAssetContainer();
    adopted->DisposeTime = CalcDisposeTime(path);
    adopted->Mark(obj);
    assetContainerMap.Set(std::string(path), std::move(adopted));
}

// Takes nothing back: every path ends in a logged error or an exception. The IsAlive test comes
// before the casts, which need a living object, and a component is judged by the GameObject it
// sits on.
void AssetTrackMgr::ReleaseAsset(std::string_view path, engine::Object* obj)
{
    if (path.empty()) {
        engine::Log::Error("AssetTrackMgr ReleaseAsset param path is null or empty!");
        return;
    }
    if (!engine::Object::IsAlive(obj)) {
        engine::Log::Error("AssetTrackMgr ReleaseAsset param Obj is null! " + std::string(path));
        return;
    }
    const engine::GameObject* go = dynamic_cast<engine::GameObject*>(obj);
    if (go == nullptr) {
        if (auto* component = dynamic_cast<engine::Component*>(obj)) {
            go = component->GetGameObject();
        }
    }
    if (go != nullptr && InLoadedScene(go)) {
        throw std::invalid_argument(
            "AssetTrackMgr ReleaseAsset: '" + obj->Name() +
            "' lies in a loaded scene and is no asset; hand it back with ReleaseGameObject: " + std::string(path));
    }
    engine::Log::Error("AssetTrackMgr ReleaseAsset param obj is no asset: " + std::string(path));
}

engine::GameObject* AssetTrackMgr::GetGameObject(std::string_view path, engine::Transform* parent)
{
    if (path.empty()) {
        engine::Log::Error("AssetTrackMgr GetGameObject param path is null or empty!");
        return nullptr;
    }
    GameObjectContainer* container = FindGameObjectContainer(path);
    if (container == nullptr) {
        // The template is loaded before a container is taken, so a failed load leaves no map entry
        // and the next call tries again.
        std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>(path);
        if (!prefab) {
            engine::Log::Error("AssetTrackMgr GetGameObject load prefab failed!The path is:" + std::string(path));
            return nullptr;
        }
        std::shared_ptr<GameObjectContainer> made = containerPool.GetGameObjectContainer();
        // A recycled container comes back with cleared fields and default limits; without the
        // tracker and prefab set here, GetObject could make no instance.
        made->assetTrackMgr = this;
        made->path = std::string(path);
        made->prefab = std::move(prefab);
        made->DisposeTime = CalcDisposeTime(path);
        made->Capcaity = CalcCapcitySize(path);
        container = made.get();
        gameObjectContainerMap.Set(std::string(path), std::move(made));
    }
    return container->GetObject(parent);
}

void AssetTrackMgr::ReleaseGameObject(std::string_view path, engine::GameObject* gameObject)
{
    if (path.empty()) {
        engine::Log::Error("AssetTrackMgr ReleaseGameObject param path is null or empty!");
        return;
    }
    if (!engine::Object::IsAlive(gameObject)) {
        engine::Log::Error("AssetTrackMgr ReleaseGameObject param Obj is null! " + std::string(path));
        return;
    }
    if (!InLoadedScene(gameObject)) {
        throw std::invalid_argument("AssetTrackMgr ReleaseGameObject: '" + gameObject->Name() +
                                    "' lies in no loaded scene, so it is no instance of " + std::string(path));
    }
    GameObjectContainer* container = FindGameObjectContainer(path);
    if (container == nullptr) {
        engine::Log::Error("AssetTrackMgr ReleaseGameObject param obj is not created by container pool! " +
                           std::string(path));
        engine::Object::Destroy(gameObject);
        return;
    }
    container->Release(gameObject);
}

// Destroys the instance even when the container has room for it; going through the container keeps
// its refCount in step.
void AssetTrackMgr::DiscardGameObject(std::string_view path, engine::GameObject* gameObject)
{
    if (GameObjectContainer* container = FindGameObjectContainer(path)) {
        container->Discard(gameObject);
        return;
    }
    engine::Log::Error("AssetTrackMgr gameobject is not created by container pool,just destory it! " +
                       std::string(path));
    engine::Object::Destroy(gameObject);
}

// Dead paths are collected first and removed in a second pass, so the map does not change while it
// is being walked.
template <class Map, class ReleaseFn> void AssetTrackMgr::CheckContainers(Map& map, float dt, ReleaseFn&& release)
{
    removeKeyList.clear();
    for (auto& [path, container] : map) {
        if (!container->IsAlive(dt)) {
            removeKeyList.push_back(path);
        }
    }
    for (const std::string& path : removeKeyList) {
        if (auto* found = map.Find(path)) {
            // Moved out before Remove, so the container outlives its map entry and can go back to
            // the pool.
            auto container = std::move(*found);
            map.Remove(path);
            release(std::move(container));
        }
    }
    removeKeyList.clear();
}

void AssetTrackMgr::CheckAssetContainers(float dt)
{
    CheckContainers(assetContainerMap, dt,
                    [this](std::shared_ptr<AssetContainer> c) { containerPool.ReleaseAssetContainer(std::move(c)); });
}

void AssetTrackMgr::CheckGameObjectContainers(float dt)
{
    CheckContainers(gameObjectContainerMap, dt, [this](std::shared_ptr<GameObjectContainer> c) {
        containerPool.ReleaseGameObjectContainer(std::move(c));
    });
}

} // namespace MallowFramework::Foundation

#pragma once

#include <memory>
#include <string_view>
#include <typeindex>

namespace engine {
class Asset;
class GameObject;
class Object;
class Transform;
} // namespace engine

namespace MallowFramework::Foundation {

/// What the older framework asks of its asset tracker: assets and template instances cached by resource path and
/// let go after idle times set per group (a path prefix). The platform layer implements it.
class IAssetTrackMgr
{
public:
    virtual ~IAssetTrackMgr() = default;

    /// Sets how many idle instances a group keeps (an empty group: the global value; 0 or less removes the group,
    /// or unsets the global value).
    virtual void SetCapcitySize(std::string_view group, int capcity) = 0;
    /// Sets a group's idle time in seconds (an empty group: the global value; 0 or less removes or unsets it).
    virtual void SetDisposeInterval(std::string_view group, int disposeTimeInterval) = 0;
    /// Lets go of everything held idle.
    virtual void Release() = 0;
    /// An instance of the template at `path`, active and under `parent`; null when the template cannot be loaded.
    virtual engine::GameObject* GetGameObject(std::string_view path, engine::Transform* parent) = 0;
    /// Hands an instance back for reuse; throws std::invalid_argument (naming the path) for an object that lies
    /// in no loaded scene.
    virtual void ReleaseGameObject(std::string_view path, engine::GameObject* gameObject) = 0;
    /// Destroys an instance made for `path`.
    virtual void DiscardGameObject(std::string_view path, engine::GameObject* gameObject) = 0;
    /// The asset at `path` of the given type, loaded when the tracker does not hold it; null when it cannot be.
    virtual std::shared_ptr<engine::Asset> GetAsset(std::string_view path, std::type_index type) = 0;
    /// GetAsset of type T.
    template <class T> std::shared_ptr<T> GetAsset(std::string_view path)
    {
        return std::dynamic_pointer_cast<T>(GetAsset(path, std::type_index(typeid(T))));
    }
    /// Hands an asset back (its idle time starts again); an asset the tracker never gave out is adopted.
    virtual void ReleaseAsset(std::string_view path, const std::shared_ptr<engine::Asset>& obj) = 0;
    /// Scene objects are no assets: throws std::invalid_argument (naming the path) for one in a loaded scene.
    virtual void ReleaseAsset(std::string_view path, engine::Object* obj) = 0;
};

} // namespace MallowFramework::Foundation

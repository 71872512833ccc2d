#pragma once

#include "core/mallow/roles/UIEventHandlers.h"
#include "core/mallow/utils/CommonHelper.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/TypeRegistry.h"

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Asset;
class Camera;
class Canvas;
class Component;
class GameObject;
class Image;
class Object;
class RawImage;
class Transform;
struct TypeInfo;
} // namespace engine

namespace MallowFramework {

class ISceneMgr;

namespace Foundation {
class IAssetTrackMgr;
}

/// The older framework's facade: path lookups and component helpers, the UI roots and cameras of the UI-root
/// builder, blur and mask layers behind panels, and the one asset tracker. Main thread only.
class CommonUtil
{
public:
    // --- scene objects and components ---

    /// "." answers obj, ".." its parent (none at a root), anything else the descendant at that slash-separated
    /// path; null with the warning "FindChildByPath方法传入的根节点为空！" for a null obj.
    static engine::GameObject* FindChildByPath(engine::GameObject* obj, std::string_view childPath);
    /// The first object of go's subtree named exactly `childName`, or null.
    static engine::GameObject* GetGameObjectByName(engine::GameObject* go, std::string_view childName);
    /// The component of `type` on FindChildByPath(obj, childPath); null when the child is missing, and with the
    /// warning "没有在路径:{0}上找到组件:{1}!" when it lacks the component.
    static engine::Component* GetComponentByPath(engine::GameObject* obj, std::string_view childPath,
                                                 const engine::TypeInfo& type);
    /// GetComponentByPath for a C++ type.
    template <class T> static T* GetComponentByPath(engine::GameObject* obj, std::string_view childPath);
    /// One entry per object of obj's subtree: its component of `type`, or null. Inactive objects always count.
    static std::vector<engine::Component*> GetComponentsInChildren(engine::GameObject* obj,
                                                                   const engine::TypeInfo& type, bool includeInactive);
    /// Number of direct children (0 for null).
    static int ChildCount(engine::GameObject* obj);
    /// The index-th child's object (null for a null obj or a bad index).
    static engine::GameObject* GetChild(engine::GameObject* obj, int index);
    /// Number of direct children whose own active flag is set.
    static int ActivedChildCount(engine::Transform* transform);
    /// The object's component of `type`, else a new one (null with a warning for a null object).
    static engine::Component* AddSingleComponent(engine::GameObject* go, const engine::TypeInfo& type);
    /// The object's component of the type named `typeName`, else AddCustomComponent.
    static engine::Component* AddSingleComponent(engine::GameObject* go, std::string_view typeName);
    /// Adds a new component by name, even when one exists: "ParticleOrderAutoSorter", "SorterTag",
    /// "UGUIMsgHandler", "Canvas", "GraphicRaycaster", "RectTransform" (the object's own, which cannot be added
    /// twice), "Image", "RawImage", "Button". Another name logs "期望添加的类型{0}未做处理!" and answers null.
    static engine::Component* AddCustomComponent(engine::GameObject* go, std::string_view typeName);

    // --- forwarded to CommonHelper ---

    static std::string GetDeviceInfo() { return CommonHelper::GetDeviceInfo(); }
    static float GetBatteryLevel() { return CommonHelper::GetBatteryLevel(); }
    static int GetBatteryStatus() { return CommonHelper::GetBatteryStatus(); }
    static int GetNetworkStatus() { return CommonHelper::GetNetworkStatus(); }
    static std::string GetHostIp() { return CommonHelper::GetHostIp(); }
    static bool CheckLocalFileExist(const std::string& filePath) { return CommonHelper::CheckLocalFileExist(filePath); }
    static void AddBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*> callback)
    {
        CommonHelper::AddBtnMsg(go, std::move(callback));
    }
    static void RemoveBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*> callback = nullptr)
    {
        CommonHelper::RemoveBtnMsg(go, std::move(callback));
    }
    template <class T> static T* AddSingleComponent(engine::GameObject* go)
    {
        return CommonHelper::AddSingleComponent<T>(go);
    }
    /// Whether a network is reachable.
    static bool NetAvailable() { return GetNetworkStatus() != 0; }
    /// Whether it is reached through a local network.
    static bool IsWifi() { return GetNetworkStatus() == 2; }
    /// The persistent data folder.
    static std::string GetAssetPath();
    /// A world point seen by `gameCamera` as a local point of the canvas's rectangle ((0, 0) when it cannot be).
    static engine::Vector2 WorldToUIPoint(engine::Camera* gameCamera, engine::Canvas* canvas,
                                          const engine::Vector3& worldPos);
    /// CommonHelper::GetTerrainHeight from three coordinates.
    static float GetTerrainHeight(float x, float y, float z, float fRadius)
    {
        return CommonHelper::GetTerrainHeight(engine::Vector3(x, y, z), fRadius);
    }

    // --- UI roots and cameras (made on first use by the UI-root builder; null while it is not installed) ---

    static engine::GameObject* GetUIRootObj();
    static engine::Transform* GetUIRootTransform();
    static engine::GameObject* GetUICameraObj();
    static engine::Canvas* GetUIRoot();
    static engine::Camera* GetUICamera();
    static engine::Camera* GetMainCamera();
    static engine::GameObject* GetMainGameObj();
    static engine::GameObject* GetEffectCameraObj();
    static engine::Camera* GetEffectCamera();

    // --- blur and mask layers behind a panel ---

    /// Refreshes the panel's child "blur_{panelName}", creating it first when missing.
    static void ShowUIBlur(engine::GameObject* uiPanel, const std::string& panelName);
    /// A full-size first child with a raw image of the blurred backdrop and a button without transition that
    /// swallows touches behind the panel.
    static engine::RawImage* CreateUIBlur(engine::GameObject* uiPanel, const std::string& blurName);
    /// Hides the layer, gives it the effect camera's blurred picture when there is one, and shows it again.
    static void SetBlurRawImage(engine::RawImage* rawImage);
    /// Activates the panel's child "mask_{panelName}", creating it first when missing.
    static void ShowUIMask(engine::GameObject* uiPanel, const std::string& panelName);
    /// A full-size first child with an image in the mask colour and a button without transition.
    static engine::Image* CreateUIMask(engine::GameObject* uiPanel, const std::string& maskName);
    /// Forgets the effect camera's blurred picture.
    static void DestroyUIBlur();
    /// Makes a full-screen object's drags turn and zoom the main camera.
    static void HandleMainCameraEvent(engine::GameObject* fullMask);

    // --- the asset tracker ---

    /// The tracker, or null before Initialize.
    static std::shared_ptr<Foundation::IAssetTrackMgr> AssetTrackMgr();
    /// Makes the tracker when there is none.
    static void Initialize();
    /// Asks the tracker to let go of everything.
    static void Dispose();
    static engine::GameObject* InstantiatePrefab(std::string_view path, engine::Transform* parent);
    static engine::GameObject* GetGameObject(std::string_view path, engine::Transform* parent);
    static void ReleaseGameObject(std::string_view path, engine::GameObject* gameObject);
    static void DiscardGameObject(std::string_view path, engine::GameObject* gameObject);
    static std::shared_ptr<engine::Asset> GetAsset(std::string_view path, std::type_index type);
    static void ReleaseAsset(std::string_view path, const std::shared_ptr<engine::Asset>& obj);
    static void SetCapcitySize(std::string_view group, int capcity);
    static void SetDisposeInterval(std::string_view group, int disposeTimeInterval);
    /// The bytes of the text asset at `path`, or none when it is missing.
    static std::optional<std::vector<uint8_t>> LoadTextWithBytes(std::string_view path);

    /// Whether a value is a live engine object: false for none and for destroyed objects. Values that are no
    /// engine objects throw std::invalid_argument "InVaild Asset Type:{0}".
    static bool IsNull(const std::any& asset);
    static bool IsNull(const engine::Object* asset);
    static bool IsNull(const std::shared_ptr<engine::Asset>& asset) { return asset != nullptr; }

    /// The framework game manager's scene manager (null with a warning while there is none).
    static ISceneMgr* GetSceneMgr();
    /// Kept for callers of the older framework; does nothing.
    static void DelayInvokeNextFrame(const engine::Action<>&) {}

private:
    static engine::GameObject* MakeBackdropLayer(engine::GameObject* uiPanel, const std::string& name);
};

template <class T> T* CommonUtil::GetComponentByPath(engine::GameObject* obj, std::string_view childPath)
{
    return dynamic_cast<T*>(GetComponentByPath(obj, childPath, engine::detail::TypeOf<T>()));
}

} // namespace MallowFramework

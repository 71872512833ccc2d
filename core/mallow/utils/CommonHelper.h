#pragma once

#include "core/mallow/utils/AppConst.h"
#include "engine/base/Action.h"
#include "engine/base/TypeName.h"
#include "engine/base/Vector3.h"
#include "engine/scene/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Prefab;
class Sprite;
class Text;
class Texture2D;
class TmpText;
} // namespace engine

namespace MallowFramework {

class ISceneCharacter;
class ISceneMgr;
class IViewManager;

/// The older framework's general utilities: object and component lookup, button wiring, device information,
/// version texts in the preferences store, byte sizes, ground height, texture slicing and a typewriter effect.
/// Misuse is logged as a warning (in the framework's fixed texts) and answered with nothing. Main thread only.
class CommonHelper
{
public:
    // --- scene objects and components (a subtree is the object and all below it, inactive ones included, in
    // depth-first pre-order) ---

    /// Calls `fn` for every object of the subtree of `go`; nothing for a null object.
    static void ForEachInSubtree(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn);
    /// Every object of the subtree whose name contains `childName`.
    static std::vector<engine::GameObject*> GetGameObjectsByName(engine::GameObject* go, std::string_view childName);
    /// The first T of the subtree on an object named exactly `name`, or null.
    template <class T> static T* GetComponentByName(engine::GameObject* go, std::string_view name)
    {
        T* found = nullptr;
        ForEachInSubtree(go, [&](engine::GameObject* o) {
            if (!found && o->Name() == name) {
                found = o->GetComponent<T>();
            }
        });
        return found;
    }
    /// Every T of the subtree.
    template <class T> static std::vector<T*> GetComponentsByName(engine::GameObject* go)
    {
        std::vector<T*> all;
        ForEachInSubtree(go, [&](engine::GameObject* o) {
            for (T* c : o->GetComponents<T>()) {
                all.push_back(c);
            }
        });
        return all;
    }
    /// The object's T, else a new one; null with the warning "要添加组件的物体为空！" for a null object.
    template <class T> static T* AddSingleComponent(engine::GameObject* go)
    {
        if (go == nullptr) {
            WarnNoObjectToAddTo();
            return nullptr;
        }
        return go->GetOrAddComponent<T>();
    }
    /// A copy of a template under `parent` (world position not kept) with the template's name and local pose;
    /// null for a null template or a failed copy.
    static engine::GameObject* InstantiateGoByPrefab(const std::shared_ptr<engine::Prefab>& prefab,
                                                     engine::Transform* parent);
    /// A copy of a live object used as template, the same way.
    static engine::GameObject* InstantiateGoByPrefab(const engine::GameObject* prefab, engine::Transform* parent);

    // --- buttons ---

    /// Removes every click listener of the object's button and adds one that calls `callback` with the object.
    /// Warnings: "ButtonObj为空！" (no object), "该按钮没有挂载button组件！" (no button).
    static void AddBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*> callback);
    /// Removes every click listener of the object's button (the callback is not consulted); the same warnings.
    static void RemoveBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*> callback = nullptr);

    // --- device and platform ---

    /// The device report: a head line and sixteen "Label: value \r\n" lines of device and graphics information.
    static std::string GetDeviceInfo();
    /// The battery's charge 0..1 on a phone, 1 elsewhere.
    static float GetBatteryLevel();
    /// The platform's battery status code.
    static int GetBatteryStatus();
    /// Reachability: 0 none, 1 carrier data, 2 a local network.
    static int GetNetworkStatus();
    /// -1 off phones; on a phone 1 for 8-byte pointers, 2 otherwise.
    static int GetNotSystemArchType();
    /// The device's public address from the echo service, or "未获取到外网ip" when there is none or it fails.
    static std::string GetHostIp();
    /// The echo service as "host" or "host:port" (port 8100 unless given); empty: no request is made.
    static const std::string& HostIpService();
    /// Replaces the echo service (by default the build setting).
    static void SetHostIpService(std::string service);
    /// Whether a path names a file; false for an empty path, and a missing folder is made (answering false).
    static bool CheckLocalFileExist(const std::string& filePath);

    // --- versions in the preferences store ---

    /// The text under "__PACKAGE_VERSION__" (empty when absent).
    static std::string PackageVersion();
    static void SetPackageVersion(const std::string& value);
    /// The text under "__CURRENT_VERSION__", or PackageVersion() when that is empty.
    static std::string HotUpdateVersion();
    static void SetHotUpdateVersion(const std::string& value);
    /// PackageVersion() split at '.' into decimal numbers (a part that is none counts 0; an empty text: none).
    static std::vector<int> PackageVersionInt();
    /// HotUpdateVersion() split the same way.
    static std::vector<int> HotUpdateVersionInt();
    /// Always "0.0.0.0".
    static std::string APKBuildVersion() { return "0.0.0.0"; }
    /// -1, 0 or 1 comparing the parts of baseV with those of newV in order; a missing part or one that is not a
    /// decimal number counts 0, and parts of newV beyond those of baseV are not looked at.
    static int CompareVersion(std::string_view baseV, std::string_view newV);
    /// Whether the stored text of `key` (empty when absent) equals `value`; logs both.
    static bool IsValueEqualPrefs(const std::string& key, const std::string& value);

    // --- formatting ---

    /// "1023B", "1.50KB", "1.00MB": bytes, KB below 1,048,576, MB above.
    static std::string FormatByte(int64_t bytes);
    /// "512.25KB" below 1024, else "2.00MB".
    static std::string FormatKB(float kb);

    // --- geometry ---

    /// The height of the ground (the "Terrain" layer) under a point: a ray (fRadius 0) or a sphere cast straight
    /// down from 300 above it; 0 when nothing is hit.
    static float GetTerrainHeight(const engine::Vector3& vPos, float fRadius);
    /// GetTerrainHeight(vPos, 0).
    static float GetNavMeshHeight(const engine::Vector3& vPos) { return GetTerrainHeight(vPos, 0.0f); }

    // --- others ---

    /// Shows `content` one character more on every tick of a framework timer of period `delta` seconds, and calls
    /// `onComplete` on the tick that shows it whole. Nothing for a null widget or empty content. It advances only
    /// while the framework timer manager is ticked.
    static void TextTyperEffect(engine::Text* textCommponent, const std::string& content, float delta,
                                engine::Action<> onComplete = nullptr);
    /// The same for a distance-field text.
    static void TextTyperEffect(engine::TmpText* textCommponent, const std::string& content, float delta,
                                engine::Action<> onComplete = nullptr);
    /// A sprite over a rectangle of the texture with a centred pivot; the rectangle is cut to the texture (with a
    /// log line); null (logged) for a null texture.
    static std::shared_ptr<engine::Sprite> SliceTextureToSprite(const std::shared_ptr<engine::Texture2D>& texture2D,
                                                                float x, float y, float width, float height);
    /// Unloads every asset nothing holds any more.
    static void ClearMemory();
    /// Whether the list exists and holds `key`.
    static bool IsArrayContainString(const std::string& key, const std::vector<std::string>* strList);
    /// Every feature counts as open.
    static CheckFuncResult CheckFuncOpen(const std::string& funcName, bool isTips) { return CheckFuncResult::True; }
    /// Whether the character exists and its IsValid flag is set.
    static bool isNotNull(const ISceneCharacter* character);
    /// The framework game manager's UI manager slot (null with a warning when empty).
    static std::shared_ptr<IViewManager> GetUIMgr();
    /// Kept for callers of the older framework; starting and stopping routines here does nothing.
    static void StartCoroutine(const std::function<void()>&) {}
    static void StopCoroutine(const std::function<void()>&) {}
    static void StopAllCoroutines() {}

    /// Logs the warning for a missing object to add a component to.
    static void WarnNoObjectToAddTo();

private:
    template <class TextWidget>
    static void TypeInto(TextWidget* widget, const std::string& content, float delta, engine::Action<> onComplete);
    static void TypeText(engine::Component* owner, std::function<void(const std::string&)> set,
                         const std::string& content, float delta, engine::Action<> onComplete);
};

} // namespace MallowFramework

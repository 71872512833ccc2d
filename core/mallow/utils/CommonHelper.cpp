/*
 * Collects stateless helpers for scene objects, buttons, device reports, versions, size texts,
 * terrain probes and typed-out text. Almost nothing is stored here: versions live in the
 * preferences store, and the host service setting is a function-local static. Version getters read
 * the stored text and split it into numbers, with the hot-update version falling back to the
 * package version. The typing effect is the one helper that outlives its call; it runs on a timer
 * and checks on each tick that its widget still exists.
 */
#include "core/mallow/utils/CommonHelper.h"

#include "core/mallow/character/ISceneCharacter.h"
#include "core/mallow/game/GameManager.h"
#include "core/timers/mallow/Timer.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/base/Utf8.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/device/Network.h"
#include "engine/device/Preferences.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/controls/Button.h"
#include "settings/BuildSettings.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace MallowFramework {

namespace {

constexpr const char* kNoHostIp = "未获取到外网ip";
constexpr uint16_t kHostIpDefaultPort = 8100;

// Filled from the build settings on first use and returned by reference, so SetHostIpService can
// overwrite it for later requests.
std::string& HostIpServiceSetting()
{
    static std::string service(settings::HostIpService());
    return service;
}

// A version part as a number; parts that are not plain decimal numbers count 0.
int VersionPart(std::string_view part)
{
    int value = 0;
    return engine::TryParse(part, value) ? value : 0;
}

// Empty text gives an empty list rather than a single 0. "1.2.10" gives 1, 2, 10 and "1.x.3" gives
// 1, 0, 3.
std::vector<int> SplitVersion(const std::string& text)
{
    std::vector<int> parts;
    if (text.empty()) {
        return parts;
    }
    for (const std::string& p : engine::Split(text, U'.')) {
        parts.push_back(VersionPart(p));
    }
    return parts;
}

// Without a render system, the details come from a temporary null device, so GetDeviceInfo can
// still build its full report.
engine::GraphicsDeviceInfo GraphicsDevice()
{
    if (engine::RenderSystem* rs = engine::RenderSystem::Current()) {
        return rs->Device().Info();
    }
    return engine::CreateNullRenderDevice()->Info();
}

void CopyLocalPose(const engine::Transform* from, engine::Transform* to)
{
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
}

} // namespace

// Visits an object before its children, depth first. The child count is read again at each step,
// so children that fn appends are visited too. fn must not destroy the object it is given, because
// its children are read afterwards.
void CommonHelper::ForEachInSubtree(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn)
{
    if (go == nullptr) {
        return;
    }
    fn(go);
    for (int i = 0; i < go->ChildCount(); ++i) {
        ForEachInSubtree(go->Child(i), fn);
    }
}

std::vector<engine::GameObject*> CommonHelper::GetGameObjectsByName(engine::GameObject* go, std::string_view childName)
{
    std::vector<engine::GameObject*> found;
    ForEachInSubtree(go, [&](engine::GameObject* o) {
        // Matches any part of the name, and the root counts as well: "Btn" finds both "Btn" and
        // "BtnClose". An empty childName matches the whole subtree.
        if (o->Name().find(childName) != std::string::npos) {
            found.push_back(o);
        }
    });
    return found;
}

void CommonHelper::WarnNoObjectToAddTo()
{
    engine::Log::Warning("要添加组件的物体为空！");
}

engine::GameObject* CommonHelper::InstantiateGoByPrefab(const std::shared_ptr<engine::Prefab>& prefab,
                                                        engine::Transform* parent)
{
    if (!prefab) {
        return nullptr;
    }
    // A template's pose is local to the parent it is made under.
    return engine::Instantiate(prefab, parent, false);
}

engine::GameObject* CommonHelper::InstantiateGoByPrefab(const engine::GameObject* prefab, engine::Transform* parent)
{
    if (prefab == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab, parent, false);
    if (copy == nullptr) {
        return nullptr;
    }
    // The copy takes the template's own name and local pose, so lookups by name find it and it
    // sits under the new parent as the template sat under its own.
    copy->SetName(prefab->Name());
    CopyLocalPose(prefab->GetTransform(), copy->GetTransform());
    return copy;
}

void CommonHelper::AddBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*> callback)
{
    if (go == nullptr) {
        engine::Log::Warning("ButtonObj为空！");
        return;
    }
    engine::Button* button = go->GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::Warning("该按钮没有挂载button组件！");
        return;
    }
    // Drops all listeners of the button, including those added elsewhere, so that repeated calls
    // leave one callback and a click does not fire twice.
    button->onClick.Clear();
    // The listener holds a Ref instead of the raw pointer, and the object is looked up at click
    // time.
    engine::Ref<engine::GameObject> target(go);
    button->onClick.Add([target, callback] {
        if (callback) {
            callback(target.Get());
        }
    });
}

// The callback argument is ignored: all click listeners go, not just the one passed in.
void CommonHelper::RemoveBtnMsg(engine::GameObject* go, engine::Action<engine::GameObject*>)
{
    if (go == nullptr) {
        engine::Log::Warning("ButtonObj为空！");
        return;
    }
    engine::Button* button = go->GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::Warning("该按钮没有挂载button组件！");
        return;
    }
    button->onClick.Clear();
}

std::string CommonHelper::GetDeviceInfo()
{
    const engine::GraphicsDeviceInfo gpu = GraphicsDevice();
    // Each entry ends with a space before the line break, as in "SystemMemorySize: 4096 \r\n"; a
    // parser of the report has to allow for it.
    auto line = [](std::string_view label, const std::string& value) {
        return std::string(label) + ": " + value + " \r\n";
    };
    std::string report = "Device And Sysinfo:\r\n";
    report += line("DeviceModel", engine::Device::Model());
    report += line("DeviceName", engine::Device::Name());
    report += line("DeviceType", std::string(engine::DeviceTypeName(engine::Device::Type())));
    report += line("BatteryLevel", engine::ToString(engine::Device::BatteryLevel()));
    report += line("DeviceUniqueIdentifier", engine::Device::UniqueIdentifier());
    report += line("SystemMemorySize", engine::ToString(engine::Device::SystemMemoryMegabytes()));
    report += line("OperatingSystem", engine::Device::OperatingSystem());
    report += line("GraphicsDeviceID", engine::ToString(gpu.id));
    report += line("GraphicsDeviceName", gpu.name);
    report += line("GraphicsDeviceType", gpu.type);
    report += line("GraphicsDeviceVendor", gpu.vendor);
    report += line("GraphicsDeviceVendorID", engine::ToString(gpu.vendorId));
    report += line("GraphicsDeviceVersion", gpu.version);
    report += line("GraphicsMemorySize", engine::ToString(gpu.memorySize));
    report += line("GraphicsMultiThreaded", gpu.multiThreaded ? "True" : "False");
    report += line("SupportedRenderTargetCount", engine::ToString(gpu.supportedRenderTargetCount));
    return report;
}

float CommonHelper::GetBatteryLevel()
{
    // Platforms that are not mobile count as fully charged, without asking the device.
    // GetDeviceInfo does not go through here and reports the device's own reading.
    return engine::Application::IsMobilePlatform() ? engine::Device::BatteryLevel() : 1.0f;
}

int CommonHelper::GetBatteryStatus()
{
    // The enumeration's number goes out unchanged, so renumbering it in the engine would change
    // what callers receive. GetNetworkStatus works the same way.
    return static_cast<int>(engine::Device::Battery());
}

int CommonHelper::GetNetworkStatus()
{
    return static_cast<int>(engine::net::InternetReachability());
}

int CommonHelper::GetNotSystemArchType()
{
    if (!engine::Application::IsMobilePlatform()) {
        return -1;
    }
    // Measures the pointer size of the running build, not the processor: 1 for 64-bit, 2 for
    // 32-bit. A 32-bit build on a 64-bit phone therefore answers 2.
    return sizeof(void*) == 8 ? 1 : 2;
}

const std::string& CommonHelper::HostIpService()
{
    return HostIpServiceSetting();
}

void CommonHelper::SetHostIpService(std::string service)
{
    HostIpServiceSetting() = std::move(service);
}

// Runs the request on the calling thread, so the caller waits for the reply. The result starts as
// the placeholder text and is replaced only by a successful reply with a body; with no service
// set, a failed request or an empty body the placeholder is returned, so the result is not always
// an address.
std::string CommonHelper::GetHostIp()
{
    std::string result = kNoHostIp;
    const std::string& service = HostIpService();
    if (!service.empty()) {
        std::string host = service;
        std::string port = std::to_string(kHostIpDefaultPort);
        // The last colon separates host and port: "host:9000" asks port 9000, while plain "host"
        // keeps the default 8100.
        if (size_t colon = service.rfind(':'); colon != std::string::npos) {
            host = service.substr(0, colon);
            port = service.substr(colon + 1);
        }
        const std::string url = "http://" + host + ":" + port + "/test/getNameByOtherIp";
        engine::net::HttpResponse response = engine::net::Http::Get(url, std::chrono::seconds(10));
        if (!response.Ok()) {
            // An empty error text means there is no message to show, so the status number is
            // logged instead.
            engine::Log::Warning(response.error.empty() ? "HTTP status " + std::to_string(response.status)
                                                        : response.error);
        } else if (!response.body.empty()) {
            result = response.Text();
        }
    }
    engine::Log::Info("get host ip :" + result);
    return result;
}

// Has a side effect: a missing parent folder is created, so the caller can write the file right
// after a false answer. The error_code overloads report file system failures through ec instead of
// throwing.
bool CommonHelper::CheckLocalFileExist(const std::string& filePath)
{
    if (filePath.empty()) {
        return false;
    }
    const std::filesystem::path path(filePath);
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    // A bare file name has no parent folder and is checked against the working directory.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) {
        return std::filesystem::exists(path, ec);
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Warning("CheckLocalFileExist could not make " + folder.string() + ": " + ec.message());
    }
    // The folder was not there a moment ago, so the file cannot have been either, whether or not
    // creating the folder worked.
    return false;
}

std::string CommonHelper::PackageVersion()
{
    return engine::Preferences::Shared().GetString(AppConst::KEY_BASE_APK_VERSION);
}

void CommonHelper::SetPackageVersion(const std::string& value)
{
    engine::Preferences::Shared().SetString(AppConst::KEY_BASE_APK_VERSION, value);
}

std::string CommonHelper::HotUpdateVersion()
{
    std::string current = engine::Preferences::Shared().GetString(AppConst::KEY_APP_CURRENT_VERSION);
    // Until a hot update has been recorded, the installed package's version is the current one.
    return current.empty() ? PackageVersion() : current;
}

void CommonHelper::SetHotUpdateVersion(const std::string& value)
{
    engine::Preferences::Shared().SetString(AppConst::KEY_APP_CURRENT_VERSION, value);
}

std::vector<int> CommonHelper::PackageVersionInt()
{
    return SplitVersion(PackageVersion());
}

std::vector<int> CommonHelper::HotUpdateVersionInt()
{
    return SplitVersion(HotUpdateVersion());
}

// Answers -1 when baseV is older, 1 when it is newer and 0 otherwise; the first differing part
// decides. Parts compare as numbers, so "1.9" against "1.10" gives -1, where comparing text would
// give the opposite.
int CommonHelper::CompareVersion(std::string_view baseV, std::string_view newV)
{
    const std::vector<std::string> base = engine::Split(baseV, U'.');
    const std::vector<std::string> next = engine::Split(newV, U'.');
    for (size_t i = 0; i < base.size(); ++i) {
        const int b = VersionPart(base[i]);
        // Parts that newV lacks count 0: "1.2.1" against "1.2" compares 1 with 0 at the end and
        // gives 1.
        const int n = i < next.size() ? VersionPart(next[i]) : 0;
        if (b < n) {
            return -1;
        }
        if (b > n) {
            return 1;
        }
    }
    return 0;
}

bool CommonHelper::IsValueEqualPrefs(const std::string& key, const std::string& value)
{
    const std::string stored = engine::Preferences::Shared().GetString(key);
    engine::Log::Info(engine::Format("IsValueEqualPrefs, key:{0}, val:{1}, compare val:{2}", key, stored, value));
    return stored == value;
}

// Whole bytes up to 1023, then two decimals: 1536 gives "1.50KB" and 1048576 gives "1.00MB". MB is
// the largest unit, so 1073741824 gives "1024.00MB". The unit is chosen before rounding, so
// 1048575 shows as "1024.00KB".
std::string CommonHelper::FormatByte(int64_t bytes)
{
    if (bytes <= 1023) {
        return std::to_string(bytes) + "B";
    }
    if (bytes < 1048576) {
        return engine::Format("{0:F2}KB", static_cast<float>(bytes) / 1024.0f);
    }
    return engine::Format("{0:F2}MB", static_cast<float>(bytes) / 1048576.0f);
}

// The input is already in KB: 512 gives "512.00KB" and 1536 gives "1.50MB".
std::string CommonHelper::FormatKB(float kb)
{
    if (kb < 1024.0f) {
        return engine::Format("{0:F2}KB", kb);
    }
    return engine::Format("{0:F2}MB", kb / 1024.0f);
}

// Probes straight down from 300 above the position, against the Terrain layer only. A miss answers
// 0, which a caller cannot tell from ground at height 0.
float CommonHelper::GetTerrainHeight(const engine::Vector3& vPos, float fRadius)
{
    const int mask = engine::LayerMask::GetMask({"Terrain"});
    const engine::Vector3 origin = vPos + engine::Vector3(0.0f, 300.0f, 0.0f);
    engine::RaycastHit hit;
    bool found = false;
    if (fRadius == 0.0f) {
        // The length grows with the height, so the ray ends at world height -100: for y = 10 it
        // starts at 310 and runs 410 down. The sphere's centre stops at -50 by the same sum.
        found = engine::Physics::Raycast(origin, engine::Vector3::down, hit, vPos.y + 400.0f, mask);
    } else {
        found = engine::Physics::SphereCast(origin, fRadius, engine::Vector3::down, hit, vPos.y + 350.0f, mask);
    }
    return found ? hit.point.y : 0.0f;
}

template <class TextWidget>
void CommonHelper::TypeInto(TextWidget* widget, const std::string& content, float delta, engine::Action<> onComplete)
{
    // Empty content returns before anything happens: the old text stays and onComplete is not
    // called.
    if (widget == nullptr || content.empty()) {
        return;
    }
    engine::Ref<TextWidget> text(widget);
    // The setter looks the widget up through the Ref on each call, because ticks arrive long after
    // this function has returned.
    TypeText(
        widget,
        [text](const std::string& s) {
            if (TextWidget* t = text.Get()) {
                t->SetText(s);
            }
        },
        content, delta, std::move(onComplete));
}

// Clears the text at once, then shows one more UTF-16 unit per tick. For "abc" the ticks show "a",
// "ab" and "abc"; after the third, shown is 4, which exceeds the length 3, so the timer is
// cancelled and onComplete runs in that same tick.
void CommonHelper::TypeText(engine::Component* owner, std::function<void(const std::string&)> set,
                            const std::string& content, float delta, engine::Action<> onComplete)
{
    struct Typing
    {
        int shown = 1;
        int64_t timer = 0;
    };
    set(std::string());
    // Shared with the callback because the timer's id is known only once RunBySeconds has
    // returned, and the callback needs it to cancel itself.
    auto typing = std::make_shared<Typing>();
    // Counted in UTF-16 units to match Utf16Substring; a byte count would keep the timer running
    // past the end of Chinese text.
    const int length = engine::Utf16Length(content);
    engine::Ref<engine::Component> alive(owner);
    typing->timer = Timer::RunBySeconds(
        delta,
        [typing, alive, set, content, length, onComplete] {
            // With the owner gone, the tick does nothing, and onComplete is not called for the
            // unfinished text.
            if (!alive.Get()) {
                return;
            }
            set(engine::Utf16Substring(content, 0, typing->shown));
            ++typing->shown;
            if (typing->shown > length) {
                // Cancelled before onComplete runs, so this timer is stopped whatever the callback
                // does, such as starting the next text.
                Timer::Cancel(typing->timer);
                if (onComplete) {
                    onComplete();
                }
            }
        },
        owner);
}

void CommonHelper::TextTyperEffect(engine::Text* textCommponent, const std::string& content, float delta,
                                   engine::Action<> onComplete)
{
    TypeInto(textCommponent, content, delta, std::move(onComplete));
}

void CommonHelper::TextTyperEffect(engine::TmpText* textCommponent, const std::string& content, float delta,
                                   engine::Action<> onComplete)
{
    TypeInto(textCommponent, content, delta, std::move(onComplete));
}

std::shared_ptr<engine::Sprite> CommonHelper::SliceTextureToSprite(const std::shared_ptr<engine::Texture2D>& texture2D,
                                                                   float x, float y, float width, float height)
{
    if (!texture2D) {
        engine::Log::Info("Texture2D 不能为空！");
        return nullptr;
    }
    // A rectangle reaching past the edge is shortened, not refused: with a texture 100 wide, x =
    // 80 and width = 50 leave a width of 20. The height is treated alike.
    if (x + width > static_cast<float>(texture2D->Width())) {
        engine::Log::Info("the width is larger then texture2D width!");
        width = static_cast<float>(texture2D->Width()) - x;
    }
    if (y + height > static_cast<float>(texture2D->Height())) {
        engine::Log::Info("the height is larger then texture2D height!");
        height = static_cast<float>(texture2D->Height()) - y;
    }
    return engine::Sprite::Create(texture2D, engine::Rect(x, y, width, height), engine::Vector2(0.5f, 0.5f));
}

void CommonHelper::ClearMemory()
{
    engine::Resources::UnloadUnusedAssets();
}

bool CommonHelper::IsArrayContainString(const std::string& key, const std::vector<std::string>* strList)
{
    if (strList == nullptr) {
        return false;
    }
    for (const std::string& s : *strList) {
        if (s == key) {
            return true;
        }
    }
    return false;
}

bool CommonHelper::isNotNull(const ISceneCharacter* character)
{
    // A character can exist and yet no longer be valid, so both are required; the null test comes
    // first because IsValid is called through the pointer.
    return character != nullptr && character->IsValid();
}

std::shared_ptr<IViewManager> CommonHelper::GetUIMgr()
{
    // Asked of the game manager on each call, so no second reference is kept here that could go
    // stale.
    return GameManager::Instance().GetUIMgr();
}

} // namespace MallowFramework

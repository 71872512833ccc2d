/*
 * Carries out the static facade over scene objects, UI backdrop layers and the asset tracker,
 * keeping no state of its own between calls. Camera and UI-root queries go to the GUI helper,
 * which is fetched anew on each call, and the blur code reaches the effect camera the same way.
 * Asset calls go to a tracker held by a service on the current runtime; until Initialize has made
 * it, they do nothing or answer null. Adding a component by name passes through a fixed table of
 * short names and then the type registry. Missing helpers, trackers and panels are mostly answered
 * with null or by doing nothing, so callers have to check results.
 */
#include "core/mallow/utils/CommonUtil.h"

#include "core/mallow/Constants.h"
#include "core/mallow/game/GameManager.h"
#include "core/mallow/roles/FrameworkServices.h"
#include "core/mallow/roles/IAssetTrackMgr.h"
#include "core/mallow/roles/IGUIHelper.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/device/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"

#include <utility>

namespace MallowFramework {

namespace {

// The tracker lives on the runtime, so that each runtime (each test makes its own) has its own root object.
struct TrackerHolder
{
    // Empty until Initialize fills it. Dispose releases what the tracker holds but leaves this
    // pointer set.
    std::shared_ptr<Foundation::IAssetTrackMgr> tracker;
};

// Finds the holder on the current runtime, or null when no runtime exists. Only Initialize passes
// true; a plain read passes false, so asking for the tracker never adds the service as a side
// effect.
TrackerHolder* Holder(bool create)
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (runtime == nullptr) {
        return nullptr;
    }
    return create ? runtime->GetOrAddService<TrackerHolder>() : runtime->Service<TrackerHolder>();
}

// The registered names of the components AddCustomComponent may add.
const char* RegisteredNameOf(std::string_view typeName)
{
    // Maps a short name to the name the type registry knows, for example "Image" to
    // "engine.Image". To support another type it needs a row here as well as an entry in the
    // registry.
    static const std::pair<std::string_view, const char*> kNames[] = {
        {"ParticleOrderAutoSorter", "MallowFramework.ParticleOrderAutoSorter"},
        {"SorterTag", "MallowFramework.SorterTag"},
        {"UGUIMsgHandler", "MallowFramework.UGUIMsgHandler"},
        {"Canvas", "engine.Canvas"},
        {"GraphicRaycaster", "engine.GraphicRaycaster"},
        {"RectTransform", "engine.RectTransform"},
        {"Image", "engine.Image"},
        {"RawImage", "engine.RawImage"},
        {"Button", "engine.Button"},
    };
    // The match is exact and case-sensitive against the short name, so "image" and "engine.Image"
    // both fall through to null. The returned pointer is to a string literal and stays valid for
    // the whole run.
    for (const auto& [name, registered] : kNames) {
        if (name == typeName) {
            return registered;
        }
    }
    return nullptr;
}

// Null while no helper is installed, so each caller tests the result before use.
IGUIHelper* Gui()
{
    return FrameworkServices::Get().GUI();
}

// Null when the helper is missing, when it has no effect camera object, or when that object
// carries no CameraBlur; callers treat the three cases alike.
engine::CameraBlur* EffectBlur()
{
    engine::GameObject* effect = CommonUtil::GetEffectCameraObj();
    return effect ? effect->GetComponent<engine::CameraBlur>() : nullptr;
}

} // namespace

engine::GameObject* CommonUtil::FindChildByPath(engine::GameObject* obj, std::string_view childPath)
{
    if (obj == nullptr) {
        engine::Log::Warning("FindChildByPath方法传入的根节点为空！");
        return nullptr;
    }
    // "." and ".." are special only as the whole path. Something like "../Title" is not split here
    // and goes to Find as it stands.
    if (childPath == ".") {
        return obj;
    }
    if (childPath == "..") {
        return obj->ParentObject();
    }
    engine::Transform* child = obj->GetTransform()->Find(childPath);
    return child ? child->GetGameObject() : nullptr;
}

// The walk has no early exit: the lambda runs for the whole subtree, and the test on `found` keeps
// the first match in pre-order. The root counts too, so go itself is the answer when its name
// matches. A null go visits nothing and gives null.
engine::GameObject* CommonUtil::GetGameObjectByName(engine::GameObject* go, std::string_view childName)
{
    engine::GameObject* found = nullptr;
    CommonHelper::ForEachInSubtree(go, [&](engine::GameObject* o) {
        if (!found && o->Name() == childName) {
            found = o;
        }
    });
    return found;
}

engine::Component* CommonUtil::GetComponentByPath(engine::GameObject* obj, std::string_view childPath,
                                                  const engine::TypeInfo& type)
{
    engine::GameObject* child = FindChildByPath(obj, childPath);
    // A missing child is answered silently here; for a null obj, FindChildByPath has already
    // logged its warning. Only a child that exists but lacks the component gets the warning below.
    if (child == nullptr) {
        return nullptr;
    }
    engine::Component* component = child->GetComponent(type);
    if (component == nullptr) {
        engine::Log::Warning(engine::Format("没有在路径:{0}上找到组件:{1}!", childPath, type.qualifiedName));
    }
    return component;
}

std::vector<engine::Component*> CommonUtil::GetComponentsInChildren(engine::GameObject* obj,
                                                                    const engine::TypeInfo& type, bool)
{
    std::vector<engine::Component*> found;
    // Null is pushed for an object without the component, so entry i belongs to the i-th object of
    // the pre-order walk. For a root with two children, where only the second child has the type,
    // the result is {null, null, component}. Callers must test each entry.
    CommonHelper::ForEachInSubtree(obj, [&](engine::GameObject* o) { found.push_back(o->GetComponent(type)); });
    return found;
}

int CommonUtil::ChildCount(engine::GameObject* obj)
{
    return obj ? obj->ChildCount() : 0;
}

engine::GameObject* CommonUtil::GetChild(engine::GameObject* obj, int index)
{
    // Valid indices run from 0 to ChildCount() - 1; with three children, 2 is the last and 3 gives
    // null.
    if (obj == nullptr || index < 0 || index >= obj->ChildCount()) {
        return nullptr;
    }
    return obj->Child(index);
}

int CommonUtil::ActivedChildCount(engine::Transform* transform)
{
    if (transform == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < transform->ChildCount(); ++i) {
        // Reads the child's own flag, not whether it is active in the scene: of three children
        // with one switched off the count is 2, even while the parent itself is inactive.
        if (transform->GetChild(i)->GetGameObject()->ActiveSelf()) {
            ++count;
        }
    }
    return count;
}

engine::Component* CommonUtil::AddSingleComponent(engine::GameObject* go, const engine::TypeInfo& type)
{
    if (go == nullptr) {
        CommonHelper::WarnNoObjectToAddTo();
        return nullptr;
    }
    if (engine::Component* existing = go->GetComponent(type)) {
        return existing;
    }
    return go->AddComponent(type);
}

// Looks for an existing component first and leaves the rest to AddCustomComponent. A null object
// or an unknown name also falls through to it, so the warning or error is logged there, once.
engine::Component* CommonUtil::AddSingleComponent(engine::GameObject* go, std::string_view typeName)
{
    if (go != nullptr) {
        if (const char* registered = RegisteredNameOf(typeName)) {
            if (const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(registered)) {
                if (engine::Component* existing = go->GetComponent(*type)) {
                    return existing;
                }
            }
        }
    }
    return AddCustomComponent(go, typeName);
}

engine::Component* CommonUtil::AddCustomComponent(engine::GameObject* go, std::string_view typeName)
{
    if (go == nullptr) {
        CommonHelper::WarnNoObjectToAddTo();
        return nullptr;
    }
    const char* registered = RegisteredNameOf(typeName);
    // An unlisted name and a listed one whose type is not registered both end as a null type and
    // give the same error.
    const engine::TypeInfo* type = registered ? engine::TypeRegistry::Instance().Find(registered) : nullptr;
    if (type == nullptr) {
        engine::Log::Error(engine::Format("期望添加的类型{0}未做处理!", typeName));
        return nullptr;
    }
    if (typeName == "RectTransform") {
        // An object has exactly one transform: the rectangle is the object's own when it is a UI object.
        engine::RectTransform* rect = go->GetRectTransform();
        if (rect == nullptr) {
            engine::Log::Error("AddCustomComponent: '" + go->Name() +
                               "' is no UI object, and a transform cannot be replaced by a RectTransform.");
        }
        return rect;
    }
    // No check for an existing component is made here; callers who want at most one go through
    // AddSingleComponent.
    return go->AddComponent(*type);
}

std::string CommonUtil::GetAssetPath()
{
    return engine::Paths::PersistentDataPath().string();
}

// Works in two steps: gameCamera turns the world point into a screen point, then the canvas's own
// camera turns that into a point local to the canvas rectangle. The two cameras may differ. As (0,
// 0) is also a valid local point, the result alone doesn't tell a failure from a hit there.
engine::Vector2 CommonUtil::WorldToUIPoint(engine::Camera* gameCamera, engine::Canvas* canvas,
                                           const engine::Vector3& worldPos)
{
    if (gameCamera == nullptr || canvas == nullptr) {
        return engine::Vector2::zero;
    }
    const engine::Vector3 screen = gameCamera->WorldToScreenPoint(worldPos);
    engine::Vector2 local;
    const engine::RectTransform* rect = canvas->GetGameObject()->GetRectTransform();
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, engine::Vector2(screen.x, screen.y),
                                                                          canvas->WorldCamera(), local)) {
        return engine::Vector2::zero;
    }
    return local;
}

// The getters from here to GetEffectCamera ask for the helper on every call instead of caching it,
// since it belongs to the runtime and can change with it.
engine::GameObject* CommonUtil::GetUIRootObj()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetUIRootObj() : nullptr;
}

engine::Transform* CommonUtil::GetUIRootTransform()
{
    engine::GameObject* root = GetUIRootObj();
    return root ? root->GetTransform() : nullptr;
}

engine::GameObject* CommonUtil::GetUICameraObj()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetUICameraObj() : nullptr;
}

engine::Canvas* CommonUtil::GetUIRoot()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetUIRoot() : nullptr;
}

engine::Camera* CommonUtil::GetUICamera()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetUICamera() : nullptr;
}

engine::Camera* CommonUtil::GetMainCamera()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetMainCamera() : nullptr;
}

engine::GameObject* CommonUtil::GetMainGameObj()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetMainGameObj() : nullptr;
}

engine::GameObject* CommonUtil::GetEffectCameraObj()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetEffectCameraObj() : nullptr;
}

engine::Camera* CommonUtil::GetEffectCamera()
{
    IGUIHelper* gui = Gui();
    return gui ? gui->GetEffectCamera() : nullptr;
}

// Builds the object shared by blur and mask layers. uiPanel is used unchecked, so callers must
// rule out null first, as CreateUIBlur and CreateUIMask do.
engine::GameObject* CommonUtil::MakeBackdropLayer(engine::GameObject* uiPanel, const std::string& name)
{
    engine::GameObject* layer = engine::GameObject::CreateWithRectTransform(name);
    // False keeps the local pose rather than the world pose, so the new rectangle is laid out
    // relative to the panel.
    layer->GetTransform()->SetParent(uiPanel->GetTransform(), false);
    layer->SetLayer(uiPanel->Layer());
    engine::RectTransform* rect = layer->GetRectTransform();
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetPivot(engine::Vector2(0.5f, 0.5f));
    // With anchors at the panel's corners, the size is the panel's size plus this delta. Zero
    // makes the layer exactly as large as the panel, and it follows when the panel is resized.
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAnchoredPosition(engine::Vector2::zero);
    // Siblings are drawn in order, so being first puts the layer behind the panel's other
    // children. Without this it would be added last and cover them.
    rect->SetAsFirstSibling();
    return layer;
}

void CommonUtil::ShowUIBlur(engine::GameObject* uiPanel, const std::string& panelName)
{
    if (uiPanel == nullptr) {
        return;
    }
    const std::string name = engine::Format("blur_{0}", panelName);
    // The name is the only link between a panel and its layer: for panel name "Shop" the child
    // looked up is "blur_Shop". Finding it means a repeated call refreshes that layer instead of
    // stacking a second one.
    if (engine::Transform* existing = uiPanel->GetTransform()->Find(name)) {
        SetBlurRawImage(existing->GetGameObject()->GetComponent<engine::RawImage>());
        return;
    }
    CreateUIBlur(uiPanel, name);
}

// Takes the finished layer name, not the panel name, and makes a new layer on every call. A layer
// created directly is found again by ShowUIBlur only if its name has the "blur_" prefix.
engine::RawImage* CommonUtil::CreateUIBlur(engine::GameObject* uiPanel, const std::string& blurName)
{
    if (uiPanel == nullptr) {
        return nullptr;
    }
    engine::GameObject* layer = MakeBackdropLayer(uiPanel, blurName);
    auto* raw = layer->AddComponent<engine::RawImage>();
    auto* button = layer->AddComponent<engine::Button>();
    // The button is there to take touches, not to look pressed; with no transition it leaves the
    // picture's look unchanged on touch.
    button->SetTransition(engine::SelectableTransition::None);
    SetBlurRawImage(raw);
    return raw;
}

// Also accepts null, which covers a layer found by name in ShowUIBlur that has no raw image.
void CommonUtil::SetBlurRawImage(engine::RawImage* rawImage)
{
    if (rawImage == nullptr) {
        return;
    }
    engine::GameObject* go = rawImage->GetGameObject();
    go->SetActive(false);
    if (engine::CameraBlur* blur = EffectBlur()) {
        // Without a blur component or a finished picture the raw image keeps the texture it had,
        // which is none on a new layer.
        if (std::shared_ptr<engine::RenderTexture> picture = blur->FinalTexture()) {
            rawImage->SetTexture(picture);
        }
    }
    // Runs whether or not a picture was set, so a layer that was inactive on entry ends up active.
    go->SetActive(true);
}

void CommonUtil::ShowUIMask(engine::GameObject* uiPanel, const std::string& panelName)
{
    if (uiPanel == nullptr) {
        return;
    }
    const std::string name = engine::Format("mask_{0}", panelName);
    if (engine::Transform* existing = uiPanel->GetTransform()->Find(name)) {
        // An existing mask is only switched on; its colour and place among its siblings stay as
        // they are.
        existing->GetGameObject()->SetActive(true);
        return;
    }
    CreateUIMask(uiPanel, name);
}

// Like CreateUIBlur, takes the full layer name and doesn't look for an existing layer; ShowUIMask
// does that and adds the "mask_" prefix.
engine::Image* CommonUtil::CreateUIMask(engine::GameObject* uiPanel, const std::string& maskName)
{
    if (uiPanel == nullptr) {
        return nullptr;
    }
    engine::GameObject* layer = MakeBackdropLayer(uiPanel, maskName);
    auto* image = layer->AddComponent<engine::Image>();
    auto* button = layer->AddComponent<engine::Button>();
    button->SetTransition(engine::SelectableTransition::None);
    image->SetColor(Constants::ColorUIMask);
    return image;
}

// Clears only the picture held by the camera's blur component. The "blur_" layers stay under their
// panels, and the next ShowUIBlur asks for the picture again.
void CommonUtil::DestroyUIBlur()
{
    if (engine::CameraBlur* blur = EffectBlur()) {
        blur->ClearFinalTexture();
    }
}

void CommonUtil::HandleMainCameraEvent(engine::GameObject* fullMask)
{
    IGUIHelper* gui = Gui();
    if (gui == nullptr || fullMask == nullptr) {
        return;
    }
    // Looked up on every drag: the helper belongs to the runtime, the mask may outlive neither.
    gui->AddDragListener(fullMask, [](const std::string& name, engine::Vector2 delta, engine::Vector2 position) {
        // The lambda captures nothing, so no helper pointer can go stale in it; a drag that
        // arrives when there is no helper is dropped.
        if (IGUIHelper* g = Gui()) {
            g->MainCameraOnDrag(name, delta, position);
        }
    });
    gui->AddEndDragListener(fullMask, [](const std::string& name, engine::Vector2 delta, engine::Vector2 position) {
        if (IGUIHelper* g = Gui()) {
            g->MainCameraOnEndDrag(name, delta, position);
        }
    });
}

// Returns a shared pointer, so a caller holding it keeps the tracker alive for the length of its
// call. It is also null when there is no current runtime.
std::shared_ptr<Foundation::IAssetTrackMgr> CommonUtil::AssetTrackMgr()
{
    TrackerHolder* holder = Holder(false);
    return holder ? holder->tracker : nullptr;
}

void CommonUtil::Initialize()
{
    TrackerHolder* holder = Holder(true);
    // Calling this again keeps the existing tracker with its contents and settings. If the factory
    // gave null, the slot stays empty and a later call tries again.
    if (holder != nullptr && !holder->tracker) {
        holder->tracker = FrameworkServices::Get().MakeAssetTracker();
    }
}

// The tracker stays in its holder afterwards, so AssetTrackMgr still answers it and a later
// Initialize doesn't make a new one. Before Initialize this does nothing.
void CommonUtil::Dispose()
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->Release();
    }
}

// Another name for GetGameObject: the object comes from the tracker, so it is handed back through
// ReleaseGameObject or DiscardGameObject.
engine::GameObject* CommonUtil::InstantiatePrefab(std::string_view path, engine::Transform* parent)
{
    return GetGameObject(path, parent);
}

engine::GameObject* CommonUtil::GetGameObject(std::string_view path, engine::Transform* parent)
{
    auto tracker = AssetTrackMgr();
    return tracker ? tracker->GetGameObject(path, parent) : nullptr;
}

// The tracker is given the path along with the object, so callers need to remember the path they
// got it with. Without a tracker the object is left untouched.
void CommonUtil::ReleaseGameObject(std::string_view path, engine::GameObject* gameObject)
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->ReleaseGameObject(path, gameObject);
    }
}

void CommonUtil::DiscardGameObject(std::string_view path, engine::GameObject* gameObject)
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->DiscardGameObject(path, gameObject);
    }
}

std::shared_ptr<engine::Asset> CommonUtil::GetAsset(std::string_view path, std::type_index type)
{
    auto tracker = AssetTrackMgr();
    return tracker ? tracker->GetAsset(path, type) : nullptr;
}

void CommonUtil::ReleaseAsset(std::string_view path, const std::shared_ptr<engine::Asset>& obj)
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->ReleaseAsset(path, obj);
    }
}

// Settings are passed straight on and not remembered here, so a call before Initialize has no
// effect on the tracker made later. The same goes for SetDisposeInterval.
void CommonUtil::SetCapcitySize(std::string_view group, int capcity)
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->SetCapcitySize(group, capcity);
    }
}

void CommonUtil::SetDisposeInterval(std::string_view group, int disposeTimeInterval)
{
    if (auto tracker = AssetTrackMgr()) {
        tracker->SetDisposeInterval(group, disposeTimeInterval);
    }
}

std::optional<std::vector<uint8_t>> CommonUtil::LoadTextWithBytes(std::string_view path)
{
    // Goes to the framework services and not through the tracker, so it works before Initialize
    // and there is nothing to release.
    return FrameworkServices::Get().LoadTextBytes(path);
}

bool CommonUtil::IsNull(const engine::Object* asset)
{
    return engine::Object::IsAlive(asset);
}

bool CommonUtil::IsNull(const std::any& asset)
{
    // An empty any and one holding a literal nullptr have no object to ask, so they are answered
    // before the type tests and don't reach the throw.
    if (!asset.has_value() || asset.type() == typeid(std::nullptr_t)) {
        return false;
    }
    // The pointer kinds an engine object is handed around as.
    if (auto* p = std::any_cast<engine::Object*>(&asset)) {
        return IsNull(*p);
    }
    if (auto* p = std::any_cast<engine::GameObject*>(&asset)) {
        return IsNull(static_cast<const engine::Object*>(*p));
    }
    if (auto* p = std::any_cast<engine::Component*>(&asset)) {
        return IsNull(static_cast<const engine::Object*>(*p));
    }
    if (auto* p = std::any_cast<engine::Transform*>(&asset)) {
        return IsNull(static_cast<const engine::Object*>(*p));
    }
    // References read as empty once their object is gone.
    if (auto* p = std::any_cast<engine::Ref<engine::Object>>(&asset)) {
        return p->Get() != nullptr;
    }
    if (auto* p = std::any_cast<engine::Ref<engine::GameObject>>(&asset)) {
        return p->Get() != nullptr;
    }
    if (auto* p = std::any_cast<engine::Ref<engine::Component>>(&asset)) {
        return p->Get() != nullptr;
    }
    if (auto* p = std::any_cast<std::shared_ptr<engine::Asset>>(&asset)) {
        return *p != nullptr;
    }
    throw std::invalid_argument(engine::Format("InVaild Asset Type:{0}", engine::QualifiedTypeName(asset.type())));
}

ISceneMgr* CommonUtil::GetSceneMgr()
{
    return GameManager::Instance().GetSceneMgr();
}

} // namespace MallowFramework

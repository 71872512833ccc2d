/*
 * Keeps one shared set of references to the UI root, the main-camera rig and the effect camera,
 * filled on demand. Each getter first runs the matching create function, whose building step is
 * skipped while its key reference still resolves, and then reads the reference back. Making the UI
 * root can fail, so its getters may return null. The drag handlers at the end use the same path
 * and therefore build the camera rig if it is not there yet.
 */
#include "ui/mallow/views/GUIHelper.h"

#include "core/mallow/character/MainCameraCtrl.h"
#include "core/mallow/utils/CommonHelper.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "platform/assets/AssetLoader.h"

namespace MallowFramework {

namespace {

// The objects live in the runtime's scenes; references read as empty once a runtime is gone, and are made again.
struct Objects
{
    engine::Ref<engine::GameObject> uiRootObj;
    engine::Ref<engine::Canvas> uiRoot;
    engine::Ref<engine::GameObject> uiCameraObj;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::GameObject> mainCameraObj;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<MainCameraCtrl> mainCamCtrl;
    engine::Ref<engine::GameObject> effectCameraObj;
    engine::Ref<engine::Camera> effectCamera;
};

Objects& State()
{
    // Constructed on the first call, so the references do not depend on the order in which static
    // objects of different files are set up.
    static Objects objects;
    return objects;
}

engine::GameObject* FirstNamed(engine::GameObject* root, std::string_view name)
{
    // The walk has no early exit, so the test on found is what keeps the first match in visiting
    // order. The result stays null when no object has the name.
    engine::GameObject* found = nullptr;
    CommonHelper::ForEachInSubtree(root, [&](engine::GameObject* go) {
        if (!found && go->Name() == name) {
            found = go;
        }
    });
    return found;
}

} // namespace

int GUIHelper::DefaultSceneCullMask()
{
    // Used for both the main camera and the effect camera, so a layer added to this list becomes
    // visible to both.
    return engine::LayerMask::GetMask(
        {"Default", "Water", "Terrain", "Building", "SmallBuilding", "Sky", "Grass", "Ground"});
}

void GUIHelper::UGUICreate()
{
    Objects& s = State();
    // The canvas alone decides whether there is work to do. While it is missing, every getter call
    // repeats the search, so a failed attempt is tried again rather than remembered.
    if (s.uiRoot.Get()) {
        return;
    }
    engine::GameObject* root = engine::GameObject::FindWithTag("UIRoot");
    if (root == nullptr) {
        std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>("UGUIRoot");
        if (!prefab) {
            engine::Log::Error("GUIHelper: the UI root template \"UGUIRoot\" is missing.");
            return;
        }
        root = engine::Instantiate(prefab);
        if (root == nullptr) {
            return;
        }
        // Only a copy made here is kept across scene loads. A root found by its tag keeps the
        // lifetime it already had, and once its canvas is gone the next call looks for a root
        // again.
        engine::Object::DontDestroyOnLoad(root);
    }
    engine::GameObject* canvasObj = FirstNamed(root, "Canvas");
    s.uiRootObj = canvasObj;
    s.uiRoot = canvasObj ? canvasObj->GetComponent<engine::Canvas>() : nullptr;
    // A missing "UICamera" is not reported, so GetUICamera can return null while GetUIRoot returns
    // a canvas.
    engine::GameObject* cameraObj = FirstNamed(root, "UICamera");
    s.uiCameraObj = cameraObj;
    s.uiCamera = cameraObj ? cameraObj->GetComponent<engine::Camera>() : nullptr;
    if (!s.uiRoot.Get()) {
        engine::Log::Error("GUIHelper: the UI root '" + root->Name() + "' has no \"Canvas\" with a canvas.");
    }
}

engine::GameObject* GUIHelper::GetUIRootObj()
{
    UGUICreate();
    return State().uiRootObj.Get();
}

engine::Canvas* GUIHelper::GetUIRoot()
{
    UGUICreate();
    return State().uiRoot.Get();
}

engine::GameObject* GUIHelper::GetUICameraObj()
{
    UGUICreate();
    return State().uiCameraObj.Get();
}

engine::Camera* GUIHelper::GetUICamera()
{
    UGUICreate();
    return State().uiCamera.Get();
}

void GUIHelper::CreateMainCamera()
{
    Objects& s = State();
    if (s.mainCamera.Get()) {
        return;
    }
    engine::GameObject* root = engine::GameObject::Create("Main Camera Root");
    // The camera is parented under this root, so keeping the root across scene loads keeps the
    // whole rig.
    engine::Object::DontDestroyOnLoad(root);
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->GetTransform()->SetParent(root->GetTransform(), false);
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::black);
    camera->SetNearClipPlane(1.0f);
    camera->SetFarClipPlane(1000.0f);
    camera->SetCullingMask(DefaultSceneCullMask());
    go->AddComponent<engine::Animation>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // With a depth of 10 centred at z 5, the box runs from z 0 to z 10 in the camera's local
    // space, and from -0.5 to 0.5 in x and y. As a trigger it reports overlaps without blocking
    // anything.
    box->SetSize(engine::Vector3(1.0f, 1.0f, 10.0f));
    box->SetCenter(engine::Vector3(0.0f, 0.0f, 5.0f));
    auto* body = go->AddComponent<engine::Rigidbody>();
    // The engine's smallest mass stands for none; kinematic, so the transform alone moves it.
    body->SetMass(1e-7f);
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    go->AddComponent<engine::AudioListener>();
    s.mainCamCtrl = go->AddComponent<MainCameraCtrl>();
    s.mainCameraObj = go;
    s.mainCamera = camera;
}

engine::Camera* GUIHelper::GetMainCamera()
{
    CreateMainCamera();
    return State().mainCamera.Get();
}

engine::GameObject* GUIHelper::GetMainGameObj()
{
    CreateMainCamera();
    return State().mainCameraObj.Get();
}

MainCameraCtrl* GUIHelper::GetMainCamCtrl()
{
    CreateMainCamera();
    return State().mainCamCtrl.Get();
}

void GUIHelper::CreateEffectCamera()
{
    Objects& s = State();
    if (!s.effectCamera.Get()) {
        engine::GameObject* go = engine::GameObject::Create("EffectCamera");
        engine::Object::DontDestroyOnLoad(go);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetCullingMask(DefaultSceneCullMask());
        // Left disabled, so it does not render by itself along with the enabled cameras.
        camera->SetEnabled(false);
        go->AddComponent<engine::CameraBlur>();
        s.effectCameraObj = go;
        s.effectCamera = camera;
    }
    // Reads the stored reference instead of calling GetMainCamera, so asking for the effect camera
    // never builds the main rig. Without a main camera the effect camera stays where it is. Only
    // the position is copied, not the rotation.
    if (engine::Camera* main = s.mainCamera.Get()) {
        s.effectCameraObj->GetTransform()->SetPosition(main->GetTransform()->Position());
    }
}

engine::GameObject* GUIHelper::GetEffectCameraObj()
{
    CreateEffectCamera();
    return State().effectCameraObj.Get();
}

engine::Camera* GUIHelper::GetEffectCamera()
{
    CreateEffectCamera();
    return State().effectCamera.Get();
}

void GUIHelper::MainCameraOnDrag(const std::string&, engine::Vector2 deltaPos, engine::Vector2)
{
    if (MainCameraCtrl* ctrl = GetMainCamCtrl()) {
        ctrl->HandleCameraEvent(deltaPos);
    }
}

void GUIHelper::MainCameraOnEndDrag(const std::string&, engine::Vector2, engine::Vector2)
{
    if (MainCameraCtrl* ctrl = GetMainCamCtrl()) {
        // The delta of the end event is dropped: a drag that ends with (3, 0) still passes (0, 0)
        // to the controller.
        ctrl->HandleCameraEvent(engine::Vector2::zero);
    }
}

} // namespace MallowFramework

#include "battle/view/camera/CameraMgr.h"

#include "core/update/Extension.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Volume.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<CameraMgr, engine::Behaviour>("Tarnwood.CameraMgr");

// Which of the gun blender's custom blends a view takes.
size_t BlendEntryOf(GameCameraType type)
{
    return type == GameCameraType::ThirdPerson ? 1 : 0;
}

} // namespace

engine::CameraBrain* CameraMgr::CamBrain() const
{
    return _camBrain.Get();
}

engine::Camera* CameraMgr::MainCamera() const
{
    return _mainCamera.Get();
}

engine::VirtualCamera* CameraMgr::CameraOf(GameCameraType type) const
{
    switch (type) {
    case GameCameraType::FirstPerson:
        return _firstPersonCam.Get();
    case GameCameraType::ThirdPerson:
        return _thirdPersonCam.Get();
    case GameCameraType::Aim:
        return _aimCam.Get();
    case GameCameraType::EnemyView:
        return _enemyViewCam.Get();
    default:
        return nullptr;
    }
}

engine::GameObject* CameraMgr::CameraObjectOf(GameCameraType type) const
{
    engine::VirtualCamera* camera = CameraOf(type);
    return camera != nullptr ? camera->GetGameObject() : _currentCamGo.Get();
}

void CameraMgr::ReportMissing(std::string_view what, std::string_view message)
{
    if (std::find(_reported.begin(), _reported.end(), what) != _reported.end()) {
        return;
    }
    _reported.emplace_back(what);
    engine::Log::Warning("CameraMgr: " + std::string(message));
}

void CameraMgr::Awake()
{
    MonoSingleton<CameraMgr>::Awake();
    if (engine::CameraBrain* brain = _camBrain.Get()) {
        _mainCamera = brain->GetGameObject()->GetComponent<engine::Camera>();
    }
    if (engine::ColorAdjustments* grade = ColorAdjustment(); grade != nullptr && grade->active) {
        grade->active = false;
    }
    if (engine::VirtualCamera* aim = _aimCam.Get()) {
        _AimChannelPerlin = aim->GetGameObject()->GetComponentInChildren<engine::CameraNoise>(true);
    }
}

void CameraMgr::OnDestroy()
{
    EndBlendWatcher();
    _shakeSeq.Kill();
    MonoSingleton<CameraMgr>::OnDestroy();
}

engine::ColorAdjustments* CameraMgr::ColorAdjustment() const
{
    engine::Volume* volume = _volume.Get();
    engine::ColorAdjustments* grade = nullptr;
    if (volume == nullptr || !volume->Profile().TryGet(grade)) {
        return nullptr;
    }
    return grade;
}

void CameraMgr::ApplyColorAdjustment()
{
    if (engine::ColorAdjustments* grade = ColorAdjustment()) {
        grade->colorFilter = _currentColor;
        grade->saturation = _currentSat;
    }
}

void CameraMgr::LateUpdate()
{
    // After the frame's tweens, so the picture shows this frame's values.
    if (_enableUpdateColorAdjustment) {
        ApplyColorAdjustment();
    }
}

// --- views ---

void CameraMgr::ShowFirstPersonCam(engine::Transform* firstPersonFollow)
{
    if (engine::CameraBrain* brain = _camBrain.Get()) {
        // The first activation of the battle cuts.
        brain->DefaultBlend().time = 0.0f;
    } else {
        ReportMissing("brain", "the rig has no camera brain; the views are not blended.");
    }
    if (engine::VirtualCamera* camera = _firstPersonCam.Get()) {
        camera->SetFollow(firstPersonFollow);
        camera->GetGameObject()->SetActive(true);
    } else {
        ReportMissing("firstPerson", "the rig has no first-person view; ShowFirstPersonCam shows nothing.");
    }
    if (engine::VirtualCamera* camera = _aimCam.Get()) {
        camera->SetFollow(firstPersonFollow);
    }
}

void CameraMgr::HideFirstPersonCam()
{
    for (engine::VirtualCamera* camera : {_firstPersonCam.Get(), _aimCam.Get()}) {
        if (camera != nullptr) {
            camera->SetFollow(nullptr);
            camera->GetGameObject()->SetActive(false);
        }
    }
}

void CameraMgr::SwitchCam(GameCameraType camType, engine::Action<> blendEndCallback, float blendTime)
{
    if (camType == _currentCamType) {
        return;
    }
    _currentCamType = camType;
    if (engine::GameObject* current = _currentCamGo.Get()) {
        current->SetActive(false);
    }
    _currentCamGo = CameraObjectOf(camType);
    if (_currentCamGo == nullptr && camType != GameCameraType::None) {
        ReportMissing("view" + std::string(engine::EnumToString(camType)),
                      "the rig has no " + std::string(engine::EnumToString(camType)) +
                          " view; switching to it "
                          "shows nothing new.");
    }

    if (engine::CameraBrain* brain = _camBrain.Get()) {
        const size_t entry = BlendEntryOf(camType);
        if (_gunBlender != nullptr && entry < _gunBlender->customBlends.size()) {
            const engine::CameraBlendDefinition& from = _gunBlender->customBlends[entry].blend;
            brain->DefaultBlend().style = from.style;
            brain->DefaultBlend().customCurve = from.customCurve;
        } else {
            ReportMissing("gunBlender", "the gun blender lacks its two custom blends; views blend with the brain's "
                                        "own style.");
        }
        brain->DefaultBlend().time = blendTime;
    } else {
        ReportMissing("brain", "the rig has no camera brain; the views are not blended.");
    }

    if (engine::GameObject* next = _currentCamGo.Get()) {
        next->SetActive(true);
    }
    BeginBlendWatcher(std::move(blendEndCallback));
}

void CameraMgr::BeginBlendWatcher(engine::Action<> blendEndCallback)
{
    EndBlendWatcher();
    const engine::Ref<CameraMgr> self(this);
    auto started = std::make_shared<bool>(false);
    // The condition runs before the update each frame: the blend has ended once one was seen and none runs now.
    ArcadeFramework::BreakConditionHandler condition([self, started] {
        CameraMgr* mgr = self.Get();
        engine::CameraBrain* brain = mgr != nullptr ? mgr->_camBrain.Get() : nullptr;
        return brain == nullptr || (*started && !brain->IsBlending());
    });
    engine::Action<> update([self, started] {
        CameraMgr* mgr = self.Get();
        engine::CameraBrain* brain = mgr != nullptr ? mgr->_camBrain.Get() : nullptr;
        if (!*started && brain != nullptr && brain->IsBlending()) {
            *started = true;
        }
    });
    engine::Action<> end([self, started, blendEndCallback] {
        CameraMgr* mgr = self.Get();
        if (mgr == nullptr) {
            return;
        }
        mgr->_updater.Reset();
        // A rig that lost its brain ends the watcher without a blend having run.
        if (*started) {
            engine::InvokeIfSet(blendEndCallback);
        }
    });
    _updater = ArcadeFramework::Extension::AddUpdateListener(this, ArcadeFramework::UpdaterType::Update,
                                                             std::move(condition), std::move(update), std::move(end));
}

void CameraMgr::EndBlendWatcher()
{
    _updater.Destroy();
    _updater.Reset();
}

void CameraMgr::SetEnemyReviewCam(engine::Transform* enemy, const engine::Vector3& camPos)
{
    engine::VirtualCamera* camera = _enemyViewCam.Get();
    if (camera == nullptr) {
        ReportMissing("enemyView", "the rig has no enemy view; SetEnemyReviewCam does nothing.");
        return;
    }
    camera->GetTransform()->SetPosition(camPos);
    camera->SetLookAt(enemy);
}

void CameraMgr::SetAimFOV(float fov)
{
    engine::VirtualCamera* camera = _aimCam.Get();
    if (camera == nullptr) {
        ReportMissing("aim", "the rig has no scope view; SetAimFOV does nothing.");
        return;
    }
    camera->Lens().fieldOfView = fov;
}

void CameraMgr::StartShake(float amplitude, float frequecy, float time)
{
    _shakeSeq.Kill();
    engine::CameraNoise* noise = _AimChannelPerlin.Get();
    if (noise == nullptr) {
        ReportMissing("noise", "the scope view has no noise; StartShake does nothing.");
        return;
    }
    using engine::tween::Ease;
    _shakeSeq = engine::tween::Sequence::Create()
                    .Append(engine::tween::To(
                                noise, [](engine::CameraNoise& n) { return n.AmplitudeGain(); },
                                [](engine::CameraNoise& n, float v) { n.SetAmplitudeGain(v); }, amplitude, time)
                                .SetEase(Ease::Linear))
                    .Join(engine::tween::To(
                              noise, [](engine::CameraNoise& n) { return n.FrequencyGain(); },
                              [](engine::CameraNoise& n, float v) { n.SetFrequencyGain(v); }, frequecy, time)
                              .SetEase(Ease::Linear))
                    .SetTarget(noise);
}

// --- colour grade ---

void CameraMgr::OnDeath(engine::Action<> callback)
{
    if (ColorAdjustment() == nullptr || _AimChannelPerlin == nullptr) {
        engine::Log::Error(std::string("CameraMgr: the rig has no ") +
                           (ColorAdjustment() == nullptr ? "volume with a colour adjustment" : "scope noise") +
                           "; the death tint is skipped.");
        engine::InvokeIfSet(callback);
        return;
    }
    SetColorAdjustmentAcive(true);
    _currentSat = 0.0f;
    _currentColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    _enableUpdateColorAdjustment = true;
    engine::tween::To(
        this, [](CameraMgr& m) { return m._currentColor; },
        [](CameraMgr& m, const engine::Color& c) { m._currentColor = c; }, _deathColor, _animTime);
    engine::tween::To(
        this, [](CameraMgr& m) { return m._currentSat; }, [](CameraMgr& m, float s) { m._currentSat = s; }, _deathSat,
        _animTime)
        .OnComplete([self = engine::Ref<CameraMgr>(this), callback] {
            if (CameraMgr* mgr = self.Get()) {
                // The last values reach the picture before the copy stops.
                mgr->ApplyColorAdjustment();
                mgr->_enableUpdateColorAdjustment = false;
            }
            engine::InvokeIfSet(callback);
        });
}

void CameraMgr::ResetPostprocessing()
{
    _enableUpdateColorAdjustment = false;
    SetColorAdjustmentAcive(false);
}

void CameraMgr::SetColorAdjustmentAcive(bool active)
{
    if (engine::ColorAdjustments* grade = ColorAdjustment()) {
        grade->active = active;
    } else {
        ReportMissing("volume", "the rig has no volume with a colour adjustment; the colour grade stays off.");
    }
}

// --- rest of the rig ---

void CameraMgr::InitCamFollows(engine::Transform* firstPersonFollow, engine::Transform* thirdPersonFollow,
                               engine::Transform* aimFollow)
{
    if (engine::VirtualCamera* camera = _firstPersonCam.Get()) {
        camera->SetFollow(firstPersonFollow);
    }
    if (engine::VirtualCamera* camera = _thirdPersonCam.Get()) {
        camera->SetFollow(thirdPersonFollow);
    }
    if (engine::VirtualCamera* camera = _aimCam.Get()) {
        camera->SetFollow(aimFollow);
    }
}

void CameraMgr::ResetCams()
{
    EndBlendWatcher();
    for (engine::VirtualCamera* camera : {_firstPersonCam.Get(), _thirdPersonCam.Get(), _aimCam.Get()}) {
        if (camera != nullptr) {
            camera->SetFollow(nullptr);
        }
    }
    if (engine::VirtualCamera* camera = _enemyViewCam.Get()) {
        camera->SetLookAt(nullptr);
    }
    for (engine::VirtualCamera* camera :
         {_firstPersonCam.Get(), _thirdPersonCam.Get(), _aimCam.Get(), _enemyViewCam.Get()}) {
        if (camera != nullptr) {
            camera->GetGameObject()->SetActive(false);
        }
    }
    _currentCamGo.Reset();
    _currentCamType = GameCameraType::None;
}

void CameraMgr::AddCamera(engine::Camera* camera)
{
    if (engine::Camera* main = _cameraData.Get()) {
        main->CameraStack().emplace_back(camera);
    } else {
        ReportMissing("cameraData", "the rig has no main camera data; its overlay cameras are not changed.");
    }
}

void CameraMgr::RemoveCamera(engine::Camera* camera)
{
    if (engine::Camera* main = _cameraData.Get()) {
        std::vector<engine::Ref<engine::Camera>>& stack = main->CameraStack();
        auto it = std::find_if(stack.begin(), stack.end(),
                               [camera](const engine::Ref<engine::Camera>& r) { return r.Get() == camera; });
        if (it != stack.end()) {
            stack.erase(it);
        }
    } else {
        ReportMissing("cameraData", "the rig has no main camera data; its overlay cameras are not changed.");
    }
}

void CameraMgr::InsertCamera(int index, engine::Camera* camera)
{
    engine::Camera* main = _cameraData.Get();
    if (main == nullptr) {
        ReportMissing("cameraData", "the rig has no main camera data; its overlay cameras are not changed.");
        return;
    }
    std::vector<engine::Ref<engine::Camera>>& stack = main->CameraStack();
    if (index < 0 || index > static_cast<int>(stack.size())) {
        engine::Log::Error("CameraMgr.InsertCamera: index " + std::to_string(index) + " is outside the stack of " +
                           std::to_string(stack.size()) + " cameras.");
        return;
    }
    stack.insert(stack.begin() + index, engine::Ref<engine::Camera>(camera));
}

void CameraMgr::Clear()
{
    if (engine::Camera* main = _cameraData.Get()) {
        main->CameraStack().clear();
    }
}

void CameraMgr::AddCullingMask(int layer)
{
    if (engine::Camera* main = _mainCamera.Get()) {
        main->SetCullingMask(main->CullingMask() | static_cast<int>(1u << (layer & 31)));
    } else {
        ReportMissing("mainCamera", "the rig has no main camera; its culling mask is not changed.");
    }
}

void CameraMgr::RemoveCullingMask(int layer)
{
    if (engine::Camera* main = _mainCamera.Get()) {
        main->SetCullingMask(main->CullingMask() & ~static_cast<int>(1u << (layer & 31)));
    } else {
        ReportMissing("mainCamera", "the rig has no main camera; its culling mask is not changed.");
    }
}

void CameraMgr::SetMainPageRoleCameraPos(std::shared_ptr<engine::RenderTexture> texture)
{
    engine::Camera* camera = _mainPageRoleCamera.Get();
    if (camera == nullptr) {
        ReportMissing("roleCamera", "the rig has no lobby role camera; SetMainPageRoleCameraPos does nothing.");
        return;
    }
    // Without a texture it would draw over the screen.
    const bool enable = texture != nullptr;
    camera->SetTargetTexture(std::move(texture));
    camera->SetEnabled(enable);
}

} // namespace Tarnwood

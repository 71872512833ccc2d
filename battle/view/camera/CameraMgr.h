#pragma once

#include "battle/view/camera/GameCameraType.h"
#include "core/base/MonoSingleton.h"
#include "core/update/UpdateEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class CameraBlenderSettings;
class CameraBrain;
class CameraNoise;
class GameObject;
class RenderTexture;
class Transform;
class VirtualCamera;
class Volume;
struct ColorAdjustments;
} // namespace engine

namespace Tarnwood {

/// The battle's camera rig, one object kept across scene loads (the template "Prefabs/Camera/CameraMgr", placed in
/// the launcher scene): the main camera driven by a virtual-camera brain, the first-person, third-person, scope
/// ("aim") and enemy views as virtual cameras, the scope's noise shake, and a colour grade that tints the picture
/// when the player dies.
///
/// The views are switched by activating one virtual camera and deactivating the previous one; the brain blends
/// between them with the blend copied from the rig's gun blender (its second custom blend for the third-person view,
/// its first for every other view) for the time the caller gives. A rig that lacks one of its parts logs that once
/// per operation and leaves the operation out; the death tint (which needs the volume and the scope's noise) then
/// calls back at once, so a lost battle still reaches its result window. Main thread only.
class CameraMgr : public MonoSingleton<CameraMgr>
{
public:
    /// The brain on the main camera (the final-kill timeline binds its camera track to it); null without one.
    engine::CameraBrain* CamBrain() const;
    /// The main camera (the camera of the brain's object); null without one.
    engine::Camera* MainCamera() const;
    /// The view switched to last (kept across battles).
    GameCameraType CurrentCamType() const { return _currentCamType; }
    /// The virtual camera of a view; null for None and for a view the rig lacks.
    engine::VirtualCamera* CameraOf(GameCameraType type) const;
    /// Whether the death tint's values are copied to the colour grade every frame.
    bool IsUpdatingColorAdjustment() const { return _enableUpdateColorAdjustment; }
    /// The scope view's noise, which StartShake ramps; null without one.
    engine::CameraNoise* AimNoise() const { return _AimChannelPerlin.Get(); }
    /// Whether a blend watcher runs.
    bool HasBlendWatcher() const { return _updater.Enable(); }

    // --- used in the battle ---

    /// Shows the first-person view following `firstPersonFollow` (cut, not blended) and makes the scope view follow
    /// the same root. The current view type is not changed.
    void ShowFirstPersonCam(engine::Transform* firstPersonFollow);
    /// Clears the follow targets of the first-person and scope views and deactivates both.
    void HideFirstPersonCam();
    /// Switches to the view `camType` over `blendTime` seconds (0 cuts); does nothing when it is the current type.
    /// `blendEndCallback` runs once when a blend has run and ended; after a cut it never runs.
    void SwitchCam(GameCameraType camType, engine::Action<> blendEndCallback, float blendTime);
    /// Puts the enemy view at the world position `camPos`, looking at `enemy`.
    void SetEnemyReviewCam(engine::Transform* enemy, const engine::Vector3& camPos);
    /// The scope view's vertical field of view, in degrees.
    void SetAimFOV(float fov);
    /// Ramps the scope view's shake from its current gains to `amplitude` and `frequecy` over `time` seconds of game
    /// time, linearly, and holds it there; a running ramp stops where it is.
    void StartShake(float amplitude, float frequecy, float time);
    /// The death tint: switches the colour grade on and takes it from white and full colour to the death colour
    /// and saturation over the tint time (game time); then calls `callback` once. The grade stays on until
    /// ResetPostprocessing.
    void OnDeath(engine::Action<> callback);
    /// Switches the colour grade off.
    void ResetPostprocessing();

    // --- available to the rest of the game ---

    /// Sets the follow targets of the first-person, third-person and scope views.
    void InitCamFollows(engine::Transform* firstPersonFollow, engine::Transform* thirdPersonFollow,
                        engine::Transform* aimFollow);
    /// Ends the blend watcher, clears every view's targets, deactivates the four views and forgets the current view.
    void ResetCams();
    /// Appends an overlay camera to the main camera's stack.
    void AddCamera(engine::Camera* camera);
    /// Removes an overlay camera from the main camera's stack.
    void RemoveCamera(engine::Camera* camera);
    /// Inserts an overlay camera into the main camera's stack at `index` (0 to the stack's size).
    void InsertCamera(int index, engine::Camera* camera);
    /// Empties the main camera's stack of overlay cameras.
    void Clear();
    /// Draws `layer` (0..31; higher values wrap) with the main camera.
    void AddCullingMask(int layer);
    /// Stops drawing `layer` (0..31; higher values wrap) with the main camera.
    void RemoveCullingMask(int layer);
    /// Makes the lobby's role camera render into `texture` (null switches it off again).
    void SetMainPageRoleCameraPos(std::shared_ptr<engine::RenderTexture> texture);
    /// Switches the colour grade on or off.
    void SetColorAdjustmentAcive(bool active);

    /// Takes the main camera and the noise, switches the colour grade off, and adopts the singleton.
    void Awake() override;
    /// Copies the death tint's values to the colour grade while the tint runs.
    void LateUpdate() override;
    /// Ends the watcher and the tweens, and ends the singleton.
    void OnDestroy() override;

    ENGINE_FIELDS_DERIVED(CameraMgr, engine::Behaviour, _firstPersonCam, _thirdPersonCam, _aimCam, _enemyViewCam,
                          _cameraData, _camBrain, _gunBlender, _mainPageRoleCamera, _volume, _deathColor, _deathSat,
                          _animTime)

private:
    engine::ColorAdjustments* ColorAdjustment() const;
    void ApplyColorAdjustment();
    void BeginBlendWatcher(engine::Action<> blendEndCallback);
    void EndBlendWatcher();
    engine::GameObject* CameraObjectOf(GameCameraType type) const;
    // Logs `message` the first time `what` is missing; later calls say nothing.
    void ReportMissing(std::string_view what, std::string_view message);

    engine::Ref<engine::VirtualCamera> _firstPersonCam;
    engine::Ref<engine::VirtualCamera> _thirdPersonCam;
    engine::Ref<engine::VirtualCamera> _aimCam;
    engine::Ref<engine::VirtualCamera> _enemyViewCam;
    engine::Ref<engine::Camera> _cameraData;
    engine::Ref<engine::CameraBrain> _camBrain;
    std::shared_ptr<engine::CameraBlenderSettings> _gunBlender;
    engine::Ref<engine::Camera> _mainPageRoleCamera;
    engine::Ref<engine::Volume> _volume;
    engine::Color _deathColor = engine::Color(0.66f, 0.25f, 0.23f, 1.0f);
    float _deathSat = -80.0f;
    float _animTime = 0.5f;

    engine::Color _currentColor = engine::Color::white;
    float _currentSat = 0.0f;
    bool _enableUpdateColorAdjustment = false;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::GameObject> _currentCamGo;
    GameCameraType _currentCamType = GameCameraType::None;
    ArcadeFramework::UpdateEventHandle _updater;
    engine::Ref<engine::CameraNoise> _AimChannelPerlin;
    engine::tween::Sequence _shakeSeq;
    engine::tween::Tween _deathColorTween;
    engine::tween::Tween _deathSatTween;
    std::vector<std::string> _reported;
};

} // namespace Tarnwood

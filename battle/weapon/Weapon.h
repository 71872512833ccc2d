#pragma once

#include "battle/weapon/WeaponTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RuntimeAnimatorController;
class Transform;
} // namespace engine

namespace Tarnwood {

class BulletBase;
class CrossHairBase;
class ICrossHairData;
class ParticleFx;
class WeaponData;
struct WeaponConfig;
struct WeaponUpgradeConfig;

/// The gun in the player's hand, on each weapon template "Prefabs/Models/Weapon/Weapon_<resourceName>": it counts
/// the ammunition, fires bullets with spread from its muzzle (or, with the scope open, from the camera), shows the
/// muzzle flash, plays its sounds, owns its two crosshairs (normal and scope) and drives the scope view's sway while
/// the finger rests.
///
/// Every shot spends one bullet of the clip and of the total, whatever the number of pellets; a reload fills the clip
/// from the reserve (one bullet a loop pass for a single-bullet weapon). The rate of fire and the reload time are
/// the character's animations. The actions given to show, open, hide and close always run: at once when the
/// crosshair is shown (hidden) already, or cannot be made (no name, no template; logged once). Main thread only.
class Weapon : public engine::Behaviour
{
public:
    /// Hides the crosshairs, ends the bullets and flashes, and cancels the sway timer when the object goes.
    void OnDestroy() override;

    /// Takes the weapon's view and rows, fills the clip and the total (every battle starts full), takes the main
    /// camera, names the crosshair templates and, once per object, loads the bullet path and the in-battle and lobby
    /// animator controllers ("AnimatorController/AC_" and "ViewAC_" + resourceName).
    void Init(std::shared_ptr<WeaponData> data);
    /// A ray from the main camera along its forward, at most 50 units, against `layerMask`.
    bool CheckAimed(engine::RaycastHit& hit, int layerMask) const;

    /// A hold-to-fire shot: the flash, the crosshair's shot, one bullet (its pellets) from the muzzle towards
    /// `targetPoint` when `hasTarget`, else along the muzzle.
    void Shoot(const engine::Vector3& targetPoint, bool hasTarget);
    /// A fire-on-release shot: the crosshair's shot (ending with `onEndAction`), the flash, one bullet from the camera
    /// while the scope is open, else from the muzzle, along its forward.
    void Shoot(engine::Action<> onEndAction);
    /// The final-kill rule, asked by both Shoot forms before they make a bullet: on a boss stage a shot at the boss,
    /// elsewhere (with a weapon that shows it) a shot at the stage's last enemy, certain to kill, becomes the
    /// slow-motion sequence of the final-kill bullet. Answers whether it took the shot (no bullet is then spent).
    bool CreateSuccessBullet();
    /// Refills the clip from the reserve (one bullet for a single-bullet weapon); answers the bullets added.
    int Reload();

    /// Shows the normal crosshair (hiding the scope's with `onMirrorHideAction`); `onShowAction` once shown.
    void ShowNormalCrossHair(engine::Action<> onMirrorHideAction, engine::Action<> onShowAction);
    /// Hides the current crosshair (with `onNormalHideAction`) and shows the scope's with the weapon's zoom;
    /// `onOpenAction` once open.
    void OpenMirror(engine::Action<> onNormalHideAction, engine::Action<> onOpenAction);
    /// Hides the current crosshair; `onCloseAction` once hidden.
    void HideCrossHair(engine::Action<> onCloseAction);
    /// The view turns: the crosshair spreads and the rest sway stops.
    void OnCamMoved();
    /// The finger rests or lifted: the crosshair gathers and the rest sway is requested.
    void OnCamMoveEnd();
    /// A target is under the centre.
    void OnAimed();
    /// No target is under the centre.
    void OnMissed();
    /// Tells the current crosshair of a shot.
    void OnShoot(engine::Action<> onEndAction);

    /// Plays the shot sound ("Audio/Weapon/" + ShootAudio; none when empty).
    void PlayShootAudio() const;
    /// Plays the reload sound.
    void PlayReloadAudio() const;
    /// Plays the sound of one pass of the single-bullet reload.
    void PlayReloadLoopAudio() const;

    /// Disposes the crosshairs, the bullets in flight (without their callbacks) and the muzzle flashes, and gives
    /// the weapon back to the pool.
    void Dispose();

    /// Drag sensitivity without the scope (x horizontal, y vertical).
    const engine::Vector2& TouchSensitivity_Normal() const { return _touchSensitivity_normal; }
    /// Drag sensitivity with the scope.
    const engine::Vector2& TouchSensitivity_Mirror() const { return _touchSensitivity_mirror; }
    /// The in-battle animator controller of this weapon.
    const std::shared_ptr<engine::RuntimeAnimatorController>& GameAnimController() const { return _gameAnimController; }
    /// The lobby's animator controller of this weapon.
    const std::shared_ptr<engine::RuntimeAnimatorController>& ViewAnimController() const { return _viewAnimController; }
    /// Whether a reload adds one bullet per loop pass.
    bool AddSingleAmmo() const { return _addSingleAmmo; }
    /// Whether the clip is full.
    bool IsAmmoFull() const;
    /// The weapon's view.
    const std::shared_ptr<WeaponData>& Data() const { return _data; }
    /// The weapon's row.
    const std::shared_ptr<const WeaponConfig>& Config() const { return _config; }
    /// The row of its level.
    const std::shared_ptr<const WeaponUpgradeConfig>& UpgradeConfig() const { return _upgradeConfig; }
    /// The bullet template.
    const std::string& BulletPath() const { return _bulletPath; }
    /// The crosshair shown now, or null.
    CrossHairBase* CurrentCrossHair() const;
    /// The normal and scope crosshairs, once made.
    CrossHairBase* NormalCrossHair() const;
    CrossHairBase* MirrorCrossHair() const;
    /// Whether the final-kill sequence may take this weapon's shot at a normal stage's last enemy.
    bool ShowsSuccessBullet() const { return _enableShowSuceesBullet; }
    /// Bullets in flight.
    int AliveBulletCount() const;
    /// The bullets in flight, oldest first.
    std::vector<BulletBase*> AliveBullets() const;
    /// Muzzle flashes still playing.
    int AliveGunFireFxCount() const;
    /// Whether the rest sway has been requested (its timer runs, or the sway started).
    bool InMirrorShake() const { return _inMirrorShake; }
    /// The muzzle.
    engine::Transform* ShootPos() const { return _shootPos.Get(); }
    /// Where the flash attaches.
    engine::Transform* GunFirePos() const { return _gunFirePos.Get(); }
    /// The template names of the two crosshairs.
    const std::string& NormalCrossHairName() const { return _normalCrossHairName; }
    const std::string& MirrorCrossHairName() const { return _mirrorCrossHairName; }
    /// Spread of the pellets, degrees-like (the fraction of the way towards a random direction is spread / 180).
    float BulletSpreadAngle() const { return _bulletSpreadAngle; }

    /// Bullets in the clip.
    int CurrentAmmo = 0;
    /// All bullets left, the clip included.
    int CurrentTotalAmmo = 0;
    /// Bullets at the start of the battle.
    int TotalAmmo = 0;
    /// Whether the player asked for the scope.
    Tarnwood::MirrorMode MirrorMode = Tarnwood::MirrorMode::None;
    /// Where the scope is in opening and closing.
    Tarnwood::MirrorState MirrorState = Tarnwood::MirrorState::None;

    /// The HUD offers the scope button with this weapon.
    bool EnableOpenMirror = false;
    /// Field of view of the scope view when positive.
    float MirrorCamSize = -1.0f;
    /// Clip names under "Audio/Weapon/" (empty: no sound).
    std::string ShootAudio;
    std::string ReloadAudio;
    std::string ReloadLoopAudio;
    /// Seconds the scope stays open after a scoped shot.
    float CloseMirrorDelay = 0.0f;
    /// How the trigger works.
    TriggerShootMode ShootMode = TriggerShootMode::Auto;

    ENGINE_FIELDS_DERIVED(Weapon, engine::Behaviour, _normalCrossHairName, _mirrorCrossHairName, _normalShakeParams,
                          _mirrorShakeParams, _angleOpenMirror, _touchSensitivity_normal, _touchSensitivity_mirror,
                          _shootPos, _gunFirePos, _bulletSpreadAngle, _addSingleAmmo, _enableShowSuceesBullet,
                          EnableOpenMirror, MirrorCamSize, ShootAudio, ReloadAudio, ReloadLoopAudio, CloseMirrorDelay,
                          ShootMode)

private:
    void CreateBullet(const engine::Vector3& origin, const engine::Vector3& dir);
    // The final kill's end, once the camera has lingered: the stage is won if the target died, else the battle goes
    // on with the normal crosshair.
    void EndSuccessBullet(bool targetDied);
    BulletBase* CreateSingleBullet(const engine::Vector3& origin, const engine::Vector3& dir, bool isLast);
    void CreateGunFireFx();
    // The crosshair of `path` from the pool under the UI's game root; null (logged once) when it cannot be made.
    CrossHairBase* CreateCrossHair(const std::string& path, const std::string& name);
    // Show and hide that always call back: a crosshair shown (hidden) already is not asked again.
    void ShowCrossHair(CrossHairBase* crossHair, bool& shown, engine::Action<> onShowAction,
                       const ICrossHairData* data);
    void HideCrossHair(CrossHairBase* crossHair, bool& shown, engine::Action<> onHideAction);
    bool& ShownFlag(const CrossHairBase* crossHair);
    void DisposeCrossHairs();
    void StartMirrorShake();
    void StopMirrorShake();
    void PlayAudio(const std::string& name) const;

    std::string _normalCrossHairName;
    std::string _mirrorCrossHairName;
    engine::Vector3 _normalShakeParams = engine::Vector3(0.5f, 0.3f, 2.0f);
    engine::Vector3 _mirrorShakeParams = engine::Vector3(0.5f, 0.3f, 10.0f);
    float _angleOpenMirror = 90.0f;
    engine::Vector2 _touchSensitivity_normal = engine::Vector2(5.0f, 5.0f);
    engine::Vector2 _touchSensitivity_mirror = engine::Vector2(2.0f, 2.0f);
    engine::Ref<engine::Transform> _shootPos;
    engine::Ref<engine::Transform> _gunFirePos;
    float _bulletSpreadAngle = 0.0f;
    bool _addSingleAmmo = false;
    bool _enableShowSuceesBullet = false;

    engine::Ref<CrossHairBase> _currentCrossHair;
    std::string _normalCrossHairPath;
    std::string _mirrorCrossHairPath;
    bool _inMirrorShake = false;
    ArcadeFramework::TimerEventHandle _shakeDelayTimer;
    std::shared_ptr<engine::RuntimeAnimatorController> _gameAnimController;
    std::shared_ptr<engine::RuntimeAnimatorController> _viewAnimController;
    std::shared_ptr<WeaponData> _data;
    std::shared_ptr<const WeaponConfig> _config;
    std::shared_ptr<const WeaponUpgradeConfig> _upgradeConfig;
    std::string _bulletPath;
    bool _hasFirstInit = false;
    engine::Ref<engine::Transform> _cameraTrans;
    std::vector<engine::Ref<BulletBase>> _aliveBulletList;
    engine::Ref<CrossHairBase> _normalCrossHair;
    engine::Ref<CrossHairBase> _openMirrorCrossHair;
    bool _normalShown = false;
    bool _mirrorShown = false;
    std::vector<engine::Ref<ParticleFx>> _aliveGunFireFxList;
    std::vector<std::string> _reportedCrossHairs;
};

} // namespace Tarnwood

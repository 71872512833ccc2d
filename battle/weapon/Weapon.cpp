/*
 * Runs one gun through a battle. Init must come first: it fills the ammunition and builds the
 * bullet path that shots depend on. A shot plays the flash, tells the crosshair, lets the
 * final-kill rule claim it, and otherwise spends one bullet and spawns its pellets from the pool.
 * Bullets and flashes in flight are tracked in lists of weak references, which their end callbacks
 * clean up. The two crosshairs are made on first use, each with its own shown flag, and their
 * changes also start or stop the scope sway. Dispose undoes all this before the object returns to
 * the pool.
 */
#include "battle/weapon/Weapon.h"

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/crosshair/CrossHairData.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/weapon/BulletBase.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/ACPath.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/PrefabPath.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Weapon, engine::Behaviour>("Tarnwood.Weapon");

// How far the aim ray reaches, units.
constexpr float kAimDistance = 50.0f;
// Seconds the finger rests before the scope starts to sway.
constexpr float kRestSwayDelay = 2.0f;

// Drops references whose object is gone. It runs before each append, so entries whose callback
// never came do not pile up.
template <class T> void Prune(std::vector<engine::Ref<T>>& list)
{
    std::erase_if(list, [](const engine::Ref<T>& ref) { return ref.Get() == nullptr; });
}

} // namespace

void Weapon::OnDestroy()
{
    _shakeDelayTimer.ForceEnd();
    _shakeDelayTimer.Reset();
}

// Runs again each time the weapon is taken into the hand. Ammunition, camera and crosshair paths
// are renewed on every call; the bullet path and animator controllers are set only once per
// object.
void Weapon::Init(std::shared_ptr<WeaponData> data)
{
    _data = std::move(data);
    _config = _data != nullptr ? _data->Config : nullptr;
    _upgradeConfig = _data != nullptr ? _data->UpgradeConfig : nullptr;
    if (_upgradeConfig != nullptr) {
        CurrentAmmo = _upgradeConfig->clipSizeGameNum;
        CurrentTotalAmmo = TotalAmmo = _upgradeConfig->ammoGameNum;
    } else {
        engine::Log::Error("Weapon " + std::to_string(_data != nullptr ? _data->WeaponId : 0) +
                           ": no row of its level in the upgrade table; it has no bullets.");
        // With no row the gun stays consistently empty: IsAmmoFull answers true and Reload adds
        // nothing.
        CurrentAmmo = CurrentTotalAmmo = TotalAmmo = 0;
    }
    engine::Camera* camera = engine::Camera::Main();
    _cameraTrans = camera != nullptr ? camera->GetTransform() : nullptr;
    // An empty name must give an empty path, not the bare folder, because CreateCrossHair takes an
    // empty path to mean that there is no crosshair.
    _normalCrossHairPath =
        _normalCrossHairName.empty() ? std::string() : FxPrefabPath::crossHairPath + _normalCrossHairName;
    _mirrorCrossHairPath =
        _mirrorCrossHairName.empty() ? std::string() : FxPrefabPath::crossHairPath + _mirrorCrossHairName;
    // A missing row returns before the flag is set, so a later Init with a row still loads the
    // bullet path and controllers.
    if (_hasFirstInit || _config == nullptr) {
        return;
    }
    _hasFirstInit = true;
    _bulletPath = PrefabPath::bulletPath + _config->bulletPrefab;
    _gameAnimController =
        AssetLoader::Load<engine::RuntimeAnimatorController>(ACPath::gamePlayerACName + _config->resourceName);
    _viewAnimController =
        AssetLoader::Load<engine::RuntimeAnimatorController>(ACPath::viewPlayerACName + _config->resourceName);
    if (_gameAnimController == nullptr) {
        engine::Log::Error("Weapon '" + _config->resourceName + "': no animator controller at '" +
                           (ACPath::gamePlayerACName + _config->resourceName) + "'.");
    }
    if (_viewAnimController == nullptr) {
        engine::Log::Error("Weapon '" + _config->resourceName + "': no animator controller at '" +
                           (ACPath::viewPlayerACName + _config->resourceName) + "'.");
    }
}

bool Weapon::CheckAimed(engine::RaycastHit& hit, int layerMask) const
{
    engine::Transform* camera = _cameraTrans.Get();
    if (camera == nullptr) {
        // Clears the result, so that a caller reusing the same `hit` does not read an earlier
        // target.
        hit = engine::RaycastHit();
        return false;
    }
    return engine::Physics::Raycast(camera->Position(), camera->Forward(), hit, kAimDistance, layerMask);
}

bool Weapon::IsAmmoFull() const
{
    return _upgradeConfig == nullptr || CurrentAmmo >= _upgradeConfig->clipSizeGameNum;
}

// --- shots ---

void Weapon::Shoot(const engine::Vector3& targetPoint, bool hasTarget)
{
    CreateGunFireFx();
    OnShoot({});
    // A claimed shot leaves before CreateBullet, so no ammunition is spent, though the flash and
    // the crosshair's reaction have already played.
    if (CreateSuccessBullet()) {
        return;
    }
    engine::Transform* muzzle = _shootPos.Get() != nullptr ? _shootPos.Get() : GetTransform();
    const engine::Vector3 origin = muzzle->Position();
    engine::Vector3 dir = muzzle->Forward();
    if (hasTarget) {
        // The direction runs from the muzzle to the target point, so the bullet meets the aimed
        // spot although the muzzle is not at the camera. A target practically on the muzzle gives
        // a zero vector instead of a division by almost nothing.
        const engine::Vector3 toTarget = targetPoint - origin;
        const float distance = toTarget.Magnitude();
        dir = distance > engine::Vector3::kEpsilon ? toTarget / distance : engine::Vector3::zero;
    }
    CreateBullet(origin, dir);
}

void Weapon::Shoot(engine::Action<> onEndAction)
{
    OnShoot(std::move(onEndAction));
    CreateGunFireFx();
    if (CreateSuccessBullet()) {
        return;
    }
    engine::Transform* origin = nullptr;
    // With the scope open the bullet follows the centre of the view. Without a camera it falls
    // back to the muzzle, and without a muzzle to the weapon's own transform.
    if (MirrorMode == Tarnwood::MirrorMode::Open) {
        origin = _cameraTrans.Get();
    }
    if (origin == nullptr) {
        origin = _shootPos.Get() != nullptr ? _shootPos.Get() : GetTransform();
    }
    CreateBullet(origin->Position(), origin->Forward());
}

void Weapon::CreateBullet(const engine::Vector3& origin, const engine::Vector3& dir)
{
    CurrentAmmo -= 1;
    CurrentTotalAmmo -= 1;
    const int pellets = _config != nullptr ? _config->bulletCount : 1;
    // Tested after the subtraction: a total of 1 drops to 0 and marks this shot as the last. Every
    // pellet of that shot carries the mark.
    const bool isLast = CurrentTotalAmmo < 1;
    // Turns the angle into a slerp fraction: 9 gives 0.05, so a pellet's direction moves 5% of the
    // way towards a random point. Zero skips the randomness altogether.
    const float spread = _bulletSpreadAngle / 180.0f;
    for (int i = 0; i < pellets; ++i) {
        engine::Vector3 pelletDir = dir;
        if (spread != 0.0f) {
            // The slerp also shortens the vector towards the random point's length: only its direction counts, so
            // that a pellet flies as fast as the others.
            pelletDir = engine::Vector3::Slerp(dir, engine::Random::InsideUnitSphere(), spread);
            const float length = pelletDir.Magnitude();
            // If the blend all but cancels out, it has no usable direction and the pellet keeps
            // the aimed one.
            pelletDir = length > engine::Vector3::kEpsilon ? pelletDir / length : dir;
        }
        CreateSingleBullet(origin, pelletDir, isLast);
    }
}

BulletBase* Weapon::CreateSingleBullet(const engine::Vector3& origin, const engine::Vector3& dir, bool isLast)
{
    if (_bulletPath.empty()) {
        return nullptr;
    }
    BulletBase* bullet = BattleFxPool::Take<BulletBase>(_bulletPath, nullptr);
    if (bullet == nullptr) {
        return nullptr;
    }
    engine::Transform* t = bullet->GetTransform();
    t->SetPosition(origin);
    // A zero vector has no facing, so the bullet then keeps the rotation it came with.
    if (dir.SqrMagnitude() > 0.0f) {
        t->SetForward(dir);
    }
    bullet->Init(_data, origin, dir, isLast);
    // The callback holds a weak reference instead of `this`, because a bullet may end after its
    // weapon is gone.
    const engine::Ref<Weapon> self(this);
    bullet->OnBulletDestroy = engine::Action<BulletBase*>([self](BulletBase* ended) {
        Weapon* weapon = self.Get();
        if (weapon != nullptr) {
            std::erase_if(weapon->_aliveBulletList,
                          [ended](const engine::Ref<BulletBase>& ref) { return ref.Get() == ended || !ref; });
        }
        // Stands outside the weapon check, so the end of the last bullet is announced even when
        // the weapon no longer exists.
        if (ended != nullptr && ended->IsLastOne) {
            EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_BulletUseOut));
        }
    });
    Prune(_aliveBulletList);
    _aliveBulletList.emplace_back(bullet);
    return bullet;
}

void Weapon::CreateGunFireFx()
{
    engine::Transform* root = _gunFirePos.Get() != nullptr ? _gunFirePos.Get() : _shootPos.Get();
    ParticleFx* fx = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_GunFire_Pistol, root);
    if (fx == nullptr) {
        return;
    }
    const engine::Ref<Weapon> self(this);
    const engine::Ref<ParticleFx> flash(fx);
    // When the flash ends it removes its own entry, along with any dead ones. Both captures are
    // weak, so neither object is kept alive by the callback.
    fx->Play(engine::Action<>([self, flash] {
        if (Weapon* weapon = self.Get()) {
            std::erase_if(weapon->_aliveGunFireFxList,
                          [&flash](const engine::Ref<ParticleFx>& ref) { return ref.Get() == flash.Get() || !ref; });
        }
    }));
    Prune(_aliveGunFireFxList);
    _aliveGunFireFxList.push_back(flash);
}

int Weapon::Reload()
{
    const int clip = _upgradeConfig != nullptr ? _upgradeConfig->clipSizeGameNum : 0;
    // A single bullet never overfills the clip.
    int n = _addSingleAmmo ? std::min(1, clip - CurrentAmmo) : clip - CurrentAmmo;
    // The total includes the clip, so the reserve is the difference. With a clip size of 30, 12
    // loaded and 20 in total, 18 are wanted but only 8 are in reserve: the clip becomes 20 and the
    // total stays 20.
    n = std::min(n, CurrentTotalAmmo - CurrentAmmo);
    // Keeps a reload from taking bullets out when the clip already holds more than its size.
    n = std::max(n, 0);
    CurrentAmmo += n;
    return n;
}

// --- crosshairs ---

CrossHairBase* Weapon::CurrentCrossHair() const
{
    return _currentCrossHair.Get();
}

CrossHairBase* Weapon::NormalCrossHair() const
{
    return _normalCrossHair.Get();
}

CrossHairBase* Weapon::MirrorCrossHair() const
{
    return _openMirrorCrossHair.Get();
}

CrossHairBase* Weapon::CreateCrossHair(const std::string& path, const std::string& name)
{
    if (path.empty()) {
        // Names already reported stay in the list even after the crosshairs are disposed, so a
        // reused weapon object does not log the same gap again.
        if (std::find(_reportedCrossHairs.begin(), _reportedCrossHairs.end(), name) == _reportedCrossHairs.end()) {
            _reportedCrossHairs.push_back(name);
            engine::Log::Error("Weapon '" + GetGameObject()->Name() + "' names no " + name +
                               " crosshair; it shows none.");
        }
        return nullptr;
    }
    UIController* ui = UIController::Instance();
    return BattleFxPool::Take<CrossHairBase>(path, ui != nullptr ? ui->GameRoot() : nullptr);
}

void Weapon::ShowCrossHair(CrossHairBase* crossHair, bool& shown, engine::Action<> onShowAction,
                           const ICrossHairData* data)
{
    // A crosshair already shown would not call back again: whoever waits for it goes on at once.
    if (crossHair == nullptr || shown) {
        engine::InvokeIfSet(onShowAction);
        return;
    }
    // The flag changes before the call, so an action that runs at once already sees the new state.
    // `shown` refers to the weapon's own member, `_normalShown` or `_mirrorShown`.
    shown = true;
    crossHair->Show(std::move(onShowAction), data);
}

void Weapon::HideCrossHair(CrossHairBase* crossHair, bool& shown, engine::Action<> onHideAction)
{
    if (crossHair == nullptr || !shown) {
        engine::InvokeIfSet(onHideAction);
        return;
    }
    shown = false;
    crossHair->Hide(std::move(onHideAction));
}

// Answers a reference, so that HideCrossHair can change the flag that belongs to this crosshair.
// Null maps to the normal flag, which is harmless because HideCrossHair leaves a flag alone when
// there is no crosshair.
bool& Weapon::ShownFlag(const CrossHairBase* crossHair)
{
    return crossHair != nullptr && crossHair == _openMirrorCrossHair.Get() ? _mirrorShown : _normalShown;
}

void Weapon::ShowNormalCrossHair(engine::Action<> onMirrorHideAction, engine::Action<> onShowAction)
{
    // The final kill's sequence shows no crosshair; its end brings the normal one back.
    if (GameCtrl::Instance().InSuccessBulletAnim()) {
        // Both actions still run, so callers waiting on them go on although nothing was hidden or
        // shown.
        engine::InvokeIfSet(onMirrorHideAction);
        engine::InvokeIfSet(onShowAction);
        return;
    }
    if (_normalCrossHair.Get() == nullptr) {
        _normalCrossHair = CreateCrossHair(_normalCrossHairPath, "normal");
        // A newly made crosshair has not been shown yet. A flag left over from an earlier one
        // would make ShowCrossHair skip it.
        _normalShown = false;
    }
    HideCrossHair(_openMirrorCrossHair.Get(), _mirrorShown, std::move(onMirrorHideAction));
    CrossHairBase* normal = _normalCrossHair.Get();
    // Becomes null when the crosshair could not be made; the view and shot notifications then do
    // nothing.
    _currentCrossHair = normal;
    StopMirrorShake();
    ShowCrossHair(normal, _normalShown, std::move(onShowAction), nullptr);
}

void Weapon::OpenMirror(engine::Action<> onNormalHideAction, engine::Action<> onOpenAction)
{
    CrossHairBase* current = _currentCrossHair.Get();
    // The current crosshair may be the scope's own. Its flag is then cleared here, so the call
    // below shows it afresh with the zoom.
    HideCrossHair(current, ShownFlag(current), std::move(onNormalHideAction));
    if (_openMirrorCrossHair.Get() == nullptr) {
        _openMirrorCrossHair = CreateCrossHair(_mirrorCrossHairPath, "scope");
        _mirrorShown = false;
    }
    CrossHairBase* mirror = _openMirrorCrossHair.Get();
    _currentCrossHair = mirror;
    StopMirrorShake();
    // The zoom is passed as a share of a full turn: 90 degrees gives 0.25. It is a local object,
    // so the pointer to it is valid only until this method returns.
    const CrossHairData_MultiPercent zoom(_angleOpenMirror / 360.0f);
    ShowCrossHair(mirror, _mirrorShown, std::move(onOpenAction), &zoom);
}

void Weapon::HideCrossHair(engine::Action<> onCloseAction)
{
    // Hiding does not clear `_currentCrossHair`, so the hidden crosshair still receives movement,
    // aim and shot notifications.
    CrossHairBase* current = _currentCrossHair.Get();
    HideCrossHair(current, ShownFlag(current), std::move(onCloseAction));
}

void Weapon::OnCamMoved()
{
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->OnMoved();
    }
    StopMirrorShake();
}

void Weapon::OnCamMoveEnd()
{
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->OnMoveEnd();
    }
    StartMirrorShake();
}

void Weapon::OnAimed()
{
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->OnAimed();
    }
}

void Weapon::OnMissed()
{
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->OnMissed();
    }
}

// Unlike show and hide, this does not run the action itself: with no current crosshair
// `onEndAction` is dropped.
void Weapon::OnShoot(engine::Action<> onEndAction)
{
    if (CrossHairBase* current = _currentCrossHair.Get()) {
        current->OnShoot(std::move(onEndAction));
    }
}

void Weapon::DisposeCrossHairs()
{
    _shakeDelayTimer.ForceEnd();
    _shakeDelayTimer.Reset();
    // Cleared directly rather than through StopMirrorShake, so disposal does not start the normal
    // sway on the camera.
    _inMirrorShake = false;
    if (CrossHairBase* normal = _normalCrossHair.Get()) {
        normal->Dispose();
    }
    if (CrossHairBase* mirror = _openMirrorCrossHair.Get()) {
        mirror->Dispose();
    }
    // The disposed crosshairs must not be used again. With the references null and the flags down,
    // the next show or scope opening takes new ones from the pool.
    _normalCrossHair = nullptr;
    _openMirrorCrossHair = nullptr;
    _currentCrossHair = nullptr;
    _normalShown = false;
    _mirrorShown = false;
}

// --- rest sway ---

void Weapon::StartMirrorShake()
{
    // The flag stays up from the request until StopMirrorShake, also after the timer has fired.
    // Repeated rest notices therefore neither restart the two-second wait nor start the sway
    // twice.
    if (_inMirrorShake) {
        return;
    }
    _inMirrorShake = true;
    const engine::Ref<Weapon> self(this);
    _shakeDelayTimer =
        ArcadeFramework::Extension::StartTimer(this, kRestSwayDelay, 1, engine::Action<>(), engine::Action<>([self] {
                                                   Weapon* weapon = self.Get();
                                                   if (weapon == nullptr) {
                                                       return;
                                                   }
                                                   // The timer has done its work, so its handle is
                                                   // dropped before the sway begins.
                                                   weapon->_shakeDelayTimer.Reset();
                                                   if (CameraMgr* rig = CameraMgr::Instance()) {
                                                       const engine::Vector3& p = weapon->_mirrorShakeParams;
                                                       rig->StartShake(p.x, p.y, p.z);
                                                   }
                                               }),
                                               true);
}

void Weapon::StopMirrorShake()
{
    // Without a pending or running sway there is nothing to undo, so the frequent calls while the
    // view turns leave the camera alone.
    if (!_inMirrorShake) {
        return;
    }
    _shakeDelayTimer.ForceEnd();
    _shakeDelayTimer.Reset();
    _inMirrorShake = false;
    if (CameraMgr* rig = CameraMgr::Instance()) {
        // The scope's sway is ended by starting one with the normal values, even if the timer had
        // not fired yet.
        rig->StartShake(_normalShakeParams.x, _normalShakeParams.y, _normalShakeParams.z);
    }
}

// --- sounds ---

void Weapon::PlayAudio(const std::string& name) const
{
    if (!name.empty()) {
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::weaponAudio + name, false, 1.0f);
    }
}

void Weapon::PlayShootAudio() const
{
    PlayAudio(ShootAudio);
}

void Weapon::PlayReloadAudio() const
{
    PlayAudio(ReloadAudio);
}

void Weapon::PlayReloadLoopAudio() const
{
    PlayAudio(ReloadLoopAudio);
}

// --- counts and disposal ---

int Weapon::AliveBulletCount() const
{
    // Entries can outlive their objects until the next prune, so live references are counted
    // instead of taking the list's size.
    return static_cast<int>(std::count_if(_aliveBulletList.begin(), _aliveBulletList.end(),
                                          [](const engine::Ref<BulletBase>& ref) { return ref.Get() != nullptr; }));
}

std::vector<BulletBase*> Weapon::AliveBullets() const
{
    std::vector<BulletBase*> out;
    for (const engine::Ref<BulletBase>& ref : _aliveBulletList) {
        if (BulletBase* bullet = ref.Get()) {
            out.push_back(bullet);
        }
    }
    return out;
}

int Weapon::AliveGunFireFxCount() const
{
    return static_cast<int>(std::count_if(_aliveGunFireFxList.begin(), _aliveGunFireFxList.end(),
                                          [](const engine::Ref<ParticleFx>& ref) { return ref.Get() != nullptr; }));
}

void Weapon::Dispose()
{
    DisposeCrossHairs();
    // The list is moved out first, so nothing that runs during disposal can change the vector
    // being walked.
    std::vector<engine::Ref<BulletBase>> bullets = std::move(_aliveBulletList);
    _aliveBulletList.clear();
    for (const engine::Ref<BulletBase>& ref : bullets) {
        if (BulletBase* bullet = ref.Get()) {
            // Removed before disposal, so a bullet cut short here neither edits the list nor
            // announces that the bullets have run out.
            bullet->OnBulletDestroy = nullptr;
            bullet->Dispose();
        }
    }
    std::vector<engine::Ref<ParticleFx>> flashes = std::move(_aliveGunFireFxList);
    // The flashes keep their callbacks; one that runs during disposal finds this emptied list and
    // not the one being walked.
    _aliveGunFireFxList.clear();
    for (const engine::Ref<ParticleFx>& ref : flashes) {
        if (ParticleFx* fx = ref.Get()) {
            fx->Dispose();
        }
    }
    // Comes last, because once in the pool the object can be handed out again and must hold
    // nothing from this use.
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace Tarnwood

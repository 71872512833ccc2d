// The player character's fighting: shots and the shoot animation's events, the scope, reloads, grenades, healing,
// hits, death and the turn to a weak point.

#include "battle/player/PlayerCharacterController.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "battle/weapon/CameraShake.h"
#include "battle/weapon/MissileBase.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/PrefabName.h"
#include "platform/audio/AudioCtrl.h"
#include "platform/device/VibrationCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>

namespace Tarnwood {

namespace {

// Health at or below this share of the maximum plays the looping low-health sound.
constexpr float kLowHealthRatio = 0.33f;
// Seconds the model takes to sink on death.
constexpr float kDeathSinkTime = 2.0f;
// Seconds of the turn to a weak point.
constexpr float kWeakPointTurnTime = 0.5f;

} // namespace

// --- shots ---

bool PlayerCharacterController::CheckShoot() const
{
    // Hold-to-fire depends on EnableShoot, which OpenMirror, CloseMirror and OnCreateSuccessBullet
    // switch off, so a finger held down through a scope change or a final-kill sequence does not
    // keep firing. All four conditions must hold in the same frame.
    return EnableShoot && Aimed && IsPressed && ShootMode() == TriggerShootMode::Auto;
}

void PlayerCharacterController::StartShoot()
{
    // Cleared before the state changes, so that one tap is spent on one shot and the new state
    // does not find it still pending.
    IsTouchEnd = false;
    _fsm.ChangeState(MirrorMode() == Tarnwood::MirrorMode::Open ? PlayerBehaviorState::ShootInMirror
                                                                : PlayerBehaviorState::Shoot);
}

// The first parameter is unnamed and has no effect: an Auto weapon takes its target from the last
// aim ray instead. The end action is handed on only to a weapon that is not Auto; for an Auto
// weapon, and on the early return, it is not called.
void PlayerCharacterController::Shoot(bool, engine::Action<> onEndAction)
{
    GameCtrl& game = GameCtrl::Instance();
    Weapon* weapon = _currentWeapon.Get();
    if (game.InSuccessBulletAnim() || weapon == nullptr) {
        return;
    }
    if (PlayerMgr::Instance().IsVibrate()) {
        if (const auto& constants = ConstantMgr::Config()) {
            if (Foundation::VibrationCtrl* vibration = Foundation::VibrationCtrl::Instance()) {
                vibration->TriggerVibrate(constants->shootShakeTime, constants->shootShakeAmplitude);
            }
        }
    }
    StartShootShake();
    if (weapon->ShootMode == TriggerShootMode::Auto) {
        // The hit point means something only when the ray met a target, so Aimed goes along with
        // it to tell the weapon whether to use the point.
        weapon->Shoot(_aimedHit.point, Aimed);
    } else {
        weapon->Shoot(std::move(onEndAction));
    }
    weapon->PlayShootAudio();
    // Written after the weapon's shot, so that a bullet spent by that call is already missing from
    // the counts the battle model receives.
    WriteBulletCounts();
}

// An animation event can still arrive when the machine has moved on, so the state is checked
// before a bullet is spent. Shots in state ShootInMirror do not come from this event.
void PlayerCharacterController::OnShootStart()
{
    if (_fsm.CurrentStateId() == PlayerBehaviorState::Shoot) {
        Shoot(false, {});
    }
}

void PlayerCharacterController::OnShootEnd()
{
    Weapon* weapon = _currentWeapon.Get();
    if (_fsm.CurrentStateId() != PlayerBehaviorState::Shoot || weapon == nullptr) {
        return;
    }
    // Tested before the hold-to-fire case, so a finger kept down on an empty clip leads to a
    // reload and not to another pass. With 0 in the clip and a total of 12 the state becomes
    // Reload; with 0 and 0 both this test and the next fail and the character goes to Idle.
    if (weapon->CurrentAmmo <= 0 && weapon->CurrentTotalAmmo >= 1) {
        _fsm.ChangeState(PlayerBehaviorState::Reload);
        return;
    }
    if (weapon->ShootMode == TriggerShootMode::Auto && Aimed && IsPressed && weapon->CurrentTotalAmmo > 0) {
        // The looping shoot clip fires again at its next start.
        return;
    }
    _fsm.ChangeState(PlayerBehaviorState::Idle);
}

// --- the scope ---

void PlayerCharacterController::OpenMirror()
{
    Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr) {
        return;
    }
    weapon->MirrorMode = Tarnwood::MirrorMode::Open;
    _currentSensitivity = weapon->TouchSensitivity_Mirror();
    UpdateDragSpeeds();
    EnableShoot = false;
    // Opening lasts until the weapon reports the end of the animation; the callback below then
    // sets Opened and gives hold-to-fire back.
    weapon->MirrorState = Tarnwood::MirrorState::Opening;
    if (weapon->MirrorCamSize > 0.0f) {
        SetViewModelVisible(false);
    }
    // The callback runs later, when the character or the weapon may be gone or another weapon may
    // be in the hand. It therefore holds references it can test instead of raw pointers, and does
    // nothing unless this weapon is still the current one; otherwise the end of an old scope
    // animation would enable fire for a new weapon.
    const engine::Ref<PlayerCharacterController> self(this);
    const engine::Ref<Weapon> opened(weapon);
    weapon->OpenMirror({}, engine::Action<>([self, opened] {
                           PlayerCharacterController* c = self.Get();
                           Weapon* w = opened.Get();
                           if (c == nullptr || w == nullptr || c->_currentWeapon.Get() != w) {
                               return;
                           }
                           w->MirrorState = Tarnwood::MirrorState::Opened;
                           c->EnableShoot = true;
                       }));
}

// Closes the view but leaves the weapon's MirrorMode as it is. The mode says whether the player
// wants the scope, the MirrorState how far the animation has got, so a scope can be closed for a
// while and still be asked for.
void PlayerCharacterController::CloseMirror()
{
    Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr) {
        return;
    }
    // Set before UpdateDragSpeeds, which needs the new sensitivity to work out the speeds.
    _currentSensitivity = weapon->TouchSensitivity_Normal();
    UpdateDragSpeeds();
    EnableShoot = false;
    weapon->MirrorState = Tarnwood::MirrorState::Closing;
    const engine::Ref<PlayerCharacterController> self(this);
    const engine::Ref<Weapon> closed(weapon);
    weapon->ShowNormalCrossHair(engine::Action<>([self, closed] {
                                    PlayerCharacterController* c = self.Get();
                                    Weapon* w = closed.Get();
                                    if (c == nullptr || w == nullptr || c->_currentWeapon.Get() != w) {
                                        return;
                                    }
                                    w->MirrorState = Tarnwood::MirrorState::None;
                                    // The arms and the weapon come back only here, at the end of
                                    // the closing, so they do not fill the lens while it is still
                                    // shown.
                                    c->SetViewModelVisible(true);
                                    // With the mode still Open, fire stays off here and comes back
                                    // through the callback of the next OpenMirror.
                                    if (w->MirrorMode == Tarnwood::MirrorMode::None) {
                                        c->EnableShoot = true;
                                    }
                                }),
                                {});
}

// A toggle that is accepted only from a resting state: the scope closes from Aim and opens from
// Idle. A press during a shot, a reload or a throw is dropped, not remembered.
void PlayerCharacterController::OnClickOpenMirrorBtn(const BaseEventArgs&)
{
    if (Success) {
        return;
    }
    Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr || GameCtrl::Instance().InSuccessBulletAnim()) {
        return;
    }
    const PlayerBehaviorState state = _fsm.CurrentStateId();
    if (weapon->MirrorMode == Tarnwood::MirrorMode::Open) {
        if (state != PlayerBehaviorState::Aim) {
            return;
        }
        // The mode changes before ChangeState, so code that runs on entering the new state already
        // reads the new wish. The opening branch keeps the same order.
        weapon->MirrorMode = Tarnwood::MirrorMode::None;
        if (engine::Animator* animator = _animator.Get()) {
            animator->SetFloat("ShootTypeValue", 0.0f);
        }
        _fsm.ChangeState(PlayerBehaviorState::CloseMirror);
        EventDispatcher::Instance().TriggerEvent(
            EventArgsOne<bool>(EnumEventType::Event_Game_Page_MirrorStateChanged, false));
        return;
    }
    if (state != PlayerBehaviorState::Idle) {
        return;
    }
    weapon->MirrorMode = Tarnwood::MirrorMode::Open;
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat("ShootTypeValue", 1.0f);
    }
    _fsm.ChangeState(PlayerBehaviorState::Aim);
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<bool>(EnumEventType::Event_Game_Page_MirrorStateChanged, true));
}

void PlayerCharacterController::OnCreateSuccessBullet(const BaseEventArgs&)
{
    EnableInput = false;
    EnableShoot = false;
    // Remembers that a sequence took input and fire away, so that ResumeAfterSuccessBullet gives
    // them back once and does not override other reasons for having them off.
    _inSuccessBullet = true;
}

void PlayerCharacterController::ResumeAfterSuccessBullet()
{
    GameCtrl& game = GameCtrl::Instance();
    if (!_inSuccessBullet || game.InSuccessBulletAnim()) {
        return;
    }
    // The sequence ended without winning (its target lived): the battle goes on.
    _inSuccessBullet = false;
    // A dead character and a won stage keep input and fire off; the flag is cleared in either
    // case.
    if (_alive && game.CurrentProcedure() != GameProcedureState::Success) {
        EnableInput = true;
        EnableShoot = true;
    }
}

// --- reloads ---

void PlayerCharacterController::StartReload()
{
    // Starts only the animation and the sound. The bullets are added by Reload, so a reload broken
    // off before that call leaves the clip unchanged.
    ChangeNormalAnim(PlayerAnimState::Reload);
    PlayReloadAudio();
}

int PlayerCharacterController::Reload()
{
    Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr) {
        return 0;
    }
    const int added = weapon->Reload();
    WriteBulletCounts();
    return added;
}

void PlayerCharacterController::EndReload()
{
    _fsm.ChangeState(PlayerBehaviorState::Idle);
}

void PlayerCharacterController::OnLoopLoadingStart()
{
    PlayReloadLoopAudio();
}

void PlayerCharacterController::OnLoopLoadingEnd()
{
    // The event only raises the flag; it adds no bullet and does not leave the state itself.
    LoopReloadingEnd = true;
}

void PlayerCharacterController::SetWeaponHand(const std::string& handName)
{
    Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr) {
        return;
    }
    engine::Transform* t = weapon->GetTransform();
    if (handName == "Left") {
        t->SetParent(_leftWeapomRoot.Get(), false);
    } else if (handName == "Right") {
        t->SetParent(_rightWeaponRoot.Get(), false);
    }
    // Offsets left over from the other hand would misplace the weapon, so it is put exactly on its
    // parent's origin. This also happens when the name matched neither hand.
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalEulerAngles(engine::Vector3::zero);
}

// --- grenades ---

bool PlayerCharacterController::EnableUseGrenade() const
{
    return _alive && !InRuning && _fsm.CurrentStateId() != PlayerBehaviorState::Throw;
}

void PlayerCharacterController::OnThrowGrenade(const BaseEventArgs&)
{
    if (!InRuning) {
        // Entering the state is the first of three steps: CreateMissile then puts a grenade in the
        // hand, and the animation event calls Throw to release it.
        _fsm.ChangeState(PlayerBehaviorState::Throw);
    }
}

void PlayerCharacterController::CreateMissile()
{
    MissileBase* missile = BattleFxPool::Take<MissileBase>(PrefabName::grenade, _throwRoot.Get());
    if (missile == nullptr) {
        return;
    }
    _currentMissile = missile;
    // Grenades that were destroyed without reporting a hit leave empty references behind; they are
    // dropped here so the list does not keep growing.
    std::erase_if(_aliveMissileList, [](const engine::Ref<MissileBase>& m) { return m.Get() == nullptr; });
    _aliveMissileList.emplace_back(missile);
}

void PlayerCharacterController::Throw()
{
    MissileBase* missile = _currentMissile.Get();
    if (missile == nullptr) {
        return;
    }
    // Emptied before the launch, so a repeated animation event finds no grenade and returns above.
    _currentMissile = nullptr;
    engine::Transform* t = missile->GetTransform();
    // Detached before the flight starts, otherwise the moving hand would go on carrying the
    // grenade.
    t->SetParent(nullptr, true);
    engine::Transform* aim = _mainCamFollowRoot.Get() != nullptr ? _mainCamFollowRoot.Get() : GetTransform();
    const engine::Ref<PlayerCharacterController> self(this);
    missile->StartMove(t->Position(), aim->Forward(), engine::Action<MissileBase*>([self](MissileBase* hit) {
                           if (PlayerCharacterController* c = self.Get()) {
                               // The grenade stays in the list during its flight and is removed
                               // when it reports back, together with references that have become
                               // empty.
                               std::erase_if(c->_aliveMissileList, [hit](const engine::Ref<MissileBase>& m) {
                                   return m.Get() == hit || m.Get() == nullptr;
                               });
                           }
                       }));
}

// --- healing ---

bool PlayerCharacterController::EnableUseTreat() const
{
    return _alive && _health < _maxHealth;
}

void PlayerCharacterController::OnUseTreat(const BaseEventArgs&)
{
    // A dead character is not brought back: its health stays at 0.
    if (!_alive) {
        return;
    }
    // Healing is always complete, however little health was missing.
    _health = _maxHealth;
    GameCtrl::Instance().SetCurrentHealth(_health);
    if (UISimpleSkeletonFx* shown = _recoverFx.Get()) {
        shown->Dispose();
    }
    _recoverFx = nullptr;
    UIController* ui = UIController::Instance();
    if (UISimpleSkeletonFx* fx = BattleFxPool::Take<UISimpleSkeletonFx>(FxPrefabPath::fx_UI_Recover,
                                                                        ui != nullptr ? ui->FxRoot() : nullptr)) {
        // Stored before Play, so that the end callback clears it even if the effect were to finish
        // at once; stored afterwards, a finished effect could remain referenced.
        _recoverFx = fx;
        const engine::Ref<PlayerCharacterController> self(this);
        fx->Play(engine::Action<>([self] {
            if (PlayerCharacterController* c = self.Get()) {
                c->_recoverFx = nullptr;
            }
        }));
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::addHp, false, 1.0f);
    StopLowHealthAudio();
}

void PlayerCharacterController::StopLowHealthAudio()
{
    // The flag lets healing, the win and death all call this without stopping a sound that is not
    // playing.
    if (_inLowHealthAudio) {
        _inLowHealthAudio = false;
        AudioCtrl::Instance().StopMultipleSound(GameAudio::playerLowHealth);
    }
}

void PlayerCharacterController::OnGameSuccess(const BaseEventArgs&)
{
    Success = true;
    StopLowHealthAudio();
}

// --- hits and death ---

void PlayerCharacterController::Hit(float damage, ClawDirection clawDir, const engine::Vector3& attackerPos,
                                    bool isClaw)
{
    // The fatal blow clears _alive, so later blows end here and StartDeath does not run again.
    if (!_alive) {
        return;
    }
    AudioCtrl& audio = AudioCtrl::Instance();
    audio.PlayMultipleSound(GameAudio::playerHit, false, 1.0f);
    _health -= damage;
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_PlayerHit));
    // Taken before the health is raised to 0, and 0 when there is no maximum. With a maximum of
    // 100, a blow of 10 at 40 health leaves 30 and a ratio of 0.30, which is under the limit of
    // 0.33 and starts the looping sound.
    const float ratio = _maxHealth != 0.0f ? _health / _maxHealth : 0.0f;
    if (_health <= 0.0f) {
        _health = 0.0f;
        _alive = false;
    } else if (ratio <= kLowHealthRatio && !_inLowHealthAudio) {
        _inLowHealthAudio = true;
        audio.PlayMultipleSound(GameAudio::playerLowHealth, true, 1.0f);
    }
    GameCtrl& game = GameCtrl::Instance();
    // The battle model gets the health before StartDeath switches the game flow, so the failure
    // procedure finds 0 there.
    game.SetCurrentHealth(_health);
    if (!_alive) {
        StartDeath();
    }
    if (!game.GameModel().EnablePlayHitUIFx) {
        return;
    }
    ClawDirection direction = clawDir;
    // A claw brings its own direction; for other blows the side is worked out from the attacker's
    // position. Height is removed first so it cannot distort the angle. With right at (1, 0, 0),
    // an attacker at (3, 0, 4) gives about 53 degrees and Right, one at (-3, 0, 4) about 127 and
    // Left. Exactly ahead is 90 and counts as Left; a zero vector gives 0 and Right.
    if (!isClaw) {
        const engine::Vector3 right = GetTransform()->Right();
        engine::Vector3 toAttacker = attackerPos - GetTransform()->Position();
        toAttacker.y = 0.0f;
        const float angle = right.SqrMagnitude() > 0.0f && toAttacker.SqrMagnitude() > 0.0f
                                ? engine::Vector3::Angle(right, toAttacker)
                                : 0.0f;
        direction = angle < 90.0f ? ClawDirection::Right : ClawDirection::Left;
    }
    UIPlayerHitCtrl::Instance().PlayAnim(ratio, isClaw, direction);
}

void PlayerCharacterController::StartDeath()
{
    DisposeInput();
    if (engine::Animator* animator = _animator.Get()) {
        _deathTween.Kill();
        // The target is measured from the rest position, not from where the model is now, so the
        // depth is the same whatever the animation was doing. With the default offset of -1 the
        // model ends one unit below its rest position.
        _deathTween = engine::tween::LocalMove(animator->GetTransform(),
                                               _defaultPos + engine::Vector3(0.0f, _deathOffset, 0.0f), kDeathSinkTime);
    }
    const int n = engine::Random::Range(1, 3);
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::playerDeath + std::to_string(n), false, 1.0f);
    StopLowHealthAudio();
    // Only a battle still being fought is lost: a death after the win changes nothing.
    GameCtrl::Instance().GameFailed();
}

// --- the turn to a weak point ---

void PlayerCharacterController::OnShowWeakPoint(const BaseEventArgs& args)
{
    engine::Transform* target = nullptr;
    // Arguments of another type, or a target that no longer exists, leave the pointer null and the
    // event is ignored.
    if (const auto* ref = dynamic_cast<const EventArgsOne<engine::Ref<engine::Transform>>*>(&args)) {
        target = ref->param1.Get();
    }
    if (target != nullptr) {
        TurnTo(target);
    }
}

// Turns the body (yaw) and the camera root (pitch) in two tweens of equal length. The yaw is an
// angle relative to the present facing and is added in steps; the pitch is an absolute angle and
// is set directly.
void PlayerCharacterController::TurnTo(engine::Transform* target)
{
    engine::Transform* camRoot = _mainCamFollowRoot.Get();
    if (camRoot == nullptr) {
        return;
    }
    // Drags write the same two accumulators, so they are off until the pitch tween completes.
    EnableInput = false;
    const engine::Vector3 w = target->Position();
    const engine::Vector3 c = camRoot->Position();
    const engine::Vector3 toTarget = w - c;
    const engine::Vector3 h = toTarget - engine::Vector3::up * toTarget.y;
    const engine::Vector3 forward = GetTransform()->Forward();
    // The yaw is measured in the horizontal plane, whatever the height the character stands at.
    const float yawTarget = engine::Vector3::SignedAngle(forward, engine::Vector3(h.x, 0.0f, h.z), engine::Vector3::up);
    // The pitch is the angle between the line to the target and its flat projection. For an offset
    // of (0, 3, 4) the projection is (0, 0, 4) and the angle about 36.9 degrees.
    const float pitchTarget = -engine::Vector3::SignedAngle(toTarget, h, camRoot->Right());

    const engine::Ref<PlayerCharacterController> self(this);
    // Shared, because the callback must carry the last value from one tick to the next and a plain
    // copy captured by this lambda could not be changed.
    auto previous = std::make_shared<float>(0.0f);
    // Two yaw tweens running together would both add their steps, so an earlier turn is stopped
    // first.
    _turnYawTween.Kill();
    _turnYawTween = engine::tween::Value(0.0f, yawTarget, kWeakPointTurnTime, [self, previous](float value) {
        PlayerCharacterController* ch = self.Get();
        if (ch == nullptr) {
            return;
        }
        // The tween gives the total turned so far, while Rotate needs the step: totals of 10 and
        // then 25 degrees give steps of 10 and 15.
        const float change = value - *previous;
        *previous = value;
        const float yaw =
            engine::Mathf::Clamp(ch->_currentPlayerRotate + change, ch->_angleLimitH.x, ch->_angleLimitH.y);
        // Only the part left by the limit is turned, which keeps the accumulator equal to the real
        // rotation. At 85 degrees with a limit of 89, a step of 10 turns the body by 4.
        ch->GetTransform()->Rotate(engine::Vector3::up, yaw - ch->_currentPlayerRotate, engine::Space::World);
        ch->_currentPlayerRotate = yaw;
    });
    _turnYawTween.SetTarget(this);
    _turnPitchTween.Kill();
    _turnPitchTween = engine::tween::Value(_currentCamRotate, pitchTarget, kWeakPointTurnTime, [self](float value) {
        if (PlayerCharacterController* ch = self.Get()) {
            ch->_currentCamRotate = engine::Mathf::Clamp(value, ch->_angleLimitV.x, ch->_angleLimitV.y);
            // Only the input angles are written; LateUpdate adds the shoot kick to them, so a kick
            // during the turn is not lost.
            ch->_cameraLocalEuler_Input = engine::Vector3(ch->_currentCamRotate, 0.0f, 0.0f);
        }
    });
    _turnPitchTween.SetTarget(this).OnComplete([self] {
        if (PlayerCharacterController* ch = self.Get()) {
            ch->EnableInput = true;
        }
    });
}

} // namespace Tarnwood

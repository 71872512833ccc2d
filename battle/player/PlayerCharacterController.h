#pragma once

#include "battle/player/PlayerTypes.h"
#include "battle/view/fx/ClawDirection.h"
#include "battle/weapon/WeaponTypes.h"
#include "core/events/EventArgs.h"
#include "core/fsm/FSM.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace Tarnwood {

class CameraShake;
class MissileBase;
class PlayerPathNode;
class PlayerWeaponManager;
class UISimpleSkeletonFx;
class Weapon;
class WeaponData;
struct WeaponConfig;

/// The player's character in a battle: a first-person rig ("Prefabs/Models/Player/Player") that PlayerCtrl places on
/// the stage's path. It owns the health, the behaviour state machine, touch aiming, the scope, the weapon, thrown
/// grenades and the healing item; it writes health and bullets into the battle model through GameCtrl and switches
/// the game flow to the failure procedure when it dies during the battle.
///
/// Each frame, while initialised: the aim ray (only living enemies and explosive props answer it), the current
/// state's step, then the run along the path. After all ordinary frame work the shoot kick is added to the camera
/// root's angles. Drags turn the character (yaw, within `_angleLimitH` of its facing at the last stop) and the camera
/// root (pitch, within `_angleLimitV`), by the pixels moved times the frame time (at most 0.034 s) times the
/// weapon's sensitivity times the player's sensitivity setting. Main thread only.
class PlayerCharacterController : public engine::Behaviour
{
public:
    PlayerCharacterController();
    ~PlayerCharacterController() override;

    /// Records the animated object's rest position and finds the weapon manager.
    void Awake() override;
    /// The aim ray, the state machine and the run (while initialised).
    void Update() override;
    /// The shoot kick on the camera root.
    void LateUpdate() override;
    /// Drops every listener, timer and tween.
    void OnDestroy() override;

    // --- the battle's life ---

    /// Sets the character up at the start of a battle: health from the battle model, the first-person view, the
    /// running speed, the equipped weapon of the stage type, the states, touch input and the shoot kick, and the
    /// bullet counts of the battle model. False (logged) when no weapon can be taken into the hand: the battle
    /// cannot be played.
    bool Init();
    /// Starts the behaviour at the first node: Idle, the aim reset, input on, the touch tip.
    void StartMotion();
    /// As StartMotion without starting the state machine.
    void StartInput();
    /// Leaves the battle: input, weapon and grenades, listeners and states, the first-person view, the pending run.
    void Dispose();

    /// A blow of an enemy, an enemy bullet or the boss; ignored unless alive.
    void Hit(float damage, ClawDirection clawDir, const engine::Vector3& attackerPos, bool isClaw);
    /// Whether a grenade may be thrown now (alive, at a stop, not throwing).
    bool EnableUseGrenade() const;
    /// Whether the healing item helps now (alive and hurt).
    bool EnableUseTreat() const;
    /// Takes another weapon into the hand with its controller, scope and sensitivity; false when it cannot be made.
    bool ChangeWeapon(std::shared_ptr<WeaponData> data);

    // --- plain wrappers ---

    /// Sets the weapon sensitivity and recomputes the drag speeds.
    void SetSensitivity(const engine::Vector2& sensitivity);
    /// Resets the scope's mode and state to None.
    void InitWeaponState();
    /// Starts a shoot kick.
    void StartShootShake();
    /// The weapon's reload sound.
    void PlayReloadAudio();
    /// The weapon's single-bullet reload sound.
    void PlayReloadLoopAudio();
    /// Shoot(false, onEndAction).
    void ShootInMirror(engine::Action<> onEndAction);
    /// The handling of a finger held still.
    void TouchStay();

    // --- used by the behaviour states ---

    /// Sets the animator's "State".
    void ChangeNormalAnim(PlayerAnimState state);
    /// Hold-to-fire may shoot: allowed, aimed, pressed and an Auto weapon.
    bool CheckShoot() const;
    /// Consumes the touch end and enters ShootInMirror (scope asked for) or Shoot.
    void StartShoot();
    /// One shot: vibration, kick, the weapon's shot, its sound and the bullet counts (nothing during the final-kill
    /// camera).
    void Shoot(bool hasTarget, engine::Action<> onEndAction);
    /// Opens the scope: scope sensitivity, no hold-to-fire until it has opened.
    void OpenMirror();
    /// Closes the scope: normal sensitivity; hold-to-fire again once closed unless the scope is still asked for.
    void CloseMirror();
    /// Plays the reload animation and sound.
    void StartReload();
    /// Refills the clip and writes the bullet counts; answers the bullets added.
    int Reload();
    /// Back to Idle.
    void EndReload();
    /// Puts a grenade from the pool into the throwing hand.
    void CreateMissile();
    /// Runs on to the next node.
    void NextNode();
    /// Whether the clip is empty.
    bool AmmoIsEmpty() const;
    /// Whether no bullet is left at all.
    bool TotalAmmoIsEmpty() const;
    /// Whether the clip is full.
    bool AmmoIsFull() const;
    /// Whether the weapon reloads one bullet a loop pass.
    bool AddSingleAmmo() const;

    // --- animation events (relayed by PlayerAnimEvent) ---

    /// The grenade leaves the hand along the camera root's forward.
    void Throw();
    /// Moves the weapon to the "Left" or "Right" hand (another name keeps the hand) at zero offsets.
    void SetWeaponHand(const std::string& handName);
    /// One pass of the single-bullet reload begins: its sound.
    void OnLoopLoadingStart();
    /// One pass of the single-bullet reload has finished.
    void OnLoopLoadingEnd();
    /// The shot of a pass of the shoot animation (in state Shoot only).
    void OnShootStart();
    /// The end of a pass of the shoot animation: reload, go on shooting or back to Idle (in state Shoot only).
    void OnShootEnd();

    // --- the path (PlayerCtrl) ---

    /// The first node of the battle: its arrival action, then event 34 with its stage id.
    void StartFirstNode(PlayerPathNode* node);
    /// After a wave: on to `node` after the checkpoint delay, or a turn back on a single-node path.
    void MoveToNextNode(PlayerPathNode* node);
    /// Starts the run to the current node.
    void StartMove();
    /// The direction of the run.
    void SetMoveDir();
    /// Reload while running when the clip is not full, else run.
    void SetRunState();
    /// Stops the run where it is.
    void StopMove();
    /// The current node's arrival action.
    void ArriveNode();
    /// Turns to the node's facing, shows the crosshair and starts the wave.
    void Prepare();
    /// Runs the node's scene action, then on.
    void WaitForEnvAction();
    /// The wave starts: input and hold-to-fire on, aim reset, the touch tip, enemies may act.
    void StartWaveRightNow();
    /// Cancels a pending run.
    void DisposeRun();

    // --- state ---

    /// Whether the character lives.
    bool Alive() const { return _alive; }
    /// The model's animator.
    engine::Animator* Animator() const;
    /// Whether Init has run (and Dispose not since).
    bool HasInit() const { return _hasInit; }
    /// The behaviour machine.
    OrvelFramework::FSM<PlayerBehaviorState>& Fsm() { return _fsm; }
    /// The current behaviour state.
    PlayerBehaviorState CurrentState() const { return _fsm.CurrentStateId(); }
    /// The weapon in the hand.
    Weapon* CurrentWeapon() const;
    /// Its row.
    const std::shared_ptr<const WeaponConfig>& Config() const { return _config; }
    /// The weapon's scope mode, state and trigger (defaults without a weapon).
    Tarnwood::MirrorMode MirrorMode() const;
    Tarnwood::MirrorState MirrorState() const;
    TriggerShootMode ShootMode() const;
    float CloseMirrorDelay() const;
    /// Health now and at most.
    float Health() const { return _health; }
    float MaxHealth() const { return _maxHealth; }
    /// The last aim ray's hit.
    const engine::RaycastHit& AimedHit() const { return _aimedHit; }
    /// The layers the aim ray meets.
    int AimLayerMask() const { return _aimLayerMask; }
    /// Pitch and yaw accumulators, degrees.
    float CurrentCamRotate() const { return _currentCamRotate; }
    float CurrentPlayerRotate() const { return _currentPlayerRotate; }
    /// The input angles of the camera root.
    const engine::Vector3& CameraLocalEulerInput() const { return _cameraLocalEuler_Input; }
    /// The drag speeds.
    float HorizontalSpeed() const { return _horizontalSpeed; }
    float VerticalSpeed() const { return _verticalSpeed; }
    /// The weapon sensitivity in use.
    const engine::Vector2& CurrentSensitivity() const { return _currentSensitivity; }
    /// The transform the first-person view follows.
    engine::Transform* MainCamFollowRoot() const { return _mainCamFollowRoot.Get(); }
    /// The hands and the throwing hand.
    engine::Transform* RightWeaponRoot() const { return _rightWeaponRoot.Get(); }
    engine::Transform* LeftWeaponRoot() const { return _leftWeapomRoot.Get(); }
    engine::Transform* ThrowRoot() const { return _throwRoot.Get(); }
    /// The grenade in the hand, and those in flight (the one in the hand included).
    MissileBase* CurrentMissile() const;
    int AliveMissileCount() const;
    /// The shoot kick.
    const CameraShake* Shake() const { return _cameraShake.get(); }
    /// Whether the looping low-health sound plays.
    bool InLowHealthAudio() const { return _inLowHealthAudio; }
    /// The healing effect being shown.
    UISimpleSkeletonFx* RecoverFx() const;
    /// Running speed, units per second.
    float MoveSpeed() const { return _moveSpeed; }
    /// The direction and target of the current run.
    const engine::Vector3& MoveDir() const { return _moveDir; }
    const engine::Vector3& TargetPos() const { return _targetPos; }
    /// Whether the delay before the next run is pending.
    bool HasMoveDelay() const { return _moveToNextDelayTimer.Enable(); }
    /// The node the character is at or running to.
    PlayerPathNode* CurrentNode() const;

    /// The aim ray hit something.
    bool Aimed = false;
    /// Hold-to-fire is allowed.
    bool EnableShoot = false;
    /// The stage has been won.
    bool Success = false;
    /// A pass of the single-bullet reload has finished.
    bool LoopReloadingEnd = false;
    /// Drags turn the view.
    bool EnableInput = false;
    /// A finger is down.
    bool IsPressed = false;
    /// A touch ended in Idle or Aim and has not been consumed.
    bool IsTouchEnd = false;
    /// Between leaving a stop and the start of the next wave.
    bool InRuning = false;
    /// The run step is active.
    bool EnableRunning = false;

    ENGINE_FIELDS_DERIVED(PlayerCharacterController, engine::Behaviour, _shootCurve, _animator, _deathOffset,
                          _mainCamFollowRoot, _angleLimitH, _angleLimitV, _horizontalSpeed, _verticalSpeed,
                          _rightWeaponRoot, _leftWeapomRoot, _throwRoot, _weaponManager, _moveSpeed)

private:
    void RegisterStates();
    bool SetUpWeapon();
    void SetUpBehaviour();
    void SetUpInput();
    void DisposeInput();
    void DisposeWeapon();
    void DisposeBehaviour();
    void WriteBulletCounts();
    void UpdateDragSpeeds();
    void SetDefaultEulerAngles();
    void StopLowHealthAudio();
    void StartDeath();
    void KillTweens();
    // Hides the arms and the weapon while a scope with a lens shows the world (they would fill its view).
    void SetViewModelVisible(bool visible);
    void UpdateMove();
    // Turns the character to `node`'s facing in half a second, then calls `onTurned`.
    void TurnToFacing(PlayerPathNode* node, std::function<void()> onTurned);

    void OnTouchBegin(engine::Vector2 pos);
    void OnTouchMovePos(engine::Vector2 pos);
    void OnTouchEnd(engine::Vector2 pos);
    void OnTouchStay(engine::Vector2 pos);

    void OnThrowGrenade(const BaseEventArgs& args);
    void OnUseTreat(const BaseEventArgs& args);
    void OnGameSuccess(const BaseEventArgs& args);
    void OnClickOpenMirrorBtn(const BaseEventArgs& args);
    void OnCreateSuccessBullet(const BaseEventArgs& args);
    // Input and hold-to-fire back once a final-kill sequence has ended without winning the stage.
    void ResumeAfterSuccessBullet();
    void OnShowWeakPoint(const BaseEventArgs& args);
    void OnSensitivityChanged(const BaseEventArgs& args);
    void TurnTo(engine::Transform* target);

    engine::RaycastHit _aimedHit;
    int _aimLayerMask = 0;
    OrvelFramework::FSM<PlayerBehaviorState> _fsm;
    engine::Ref<UISimpleSkeletonFx> _recoverFx;
    engine::AnimationCurve _shootCurve;
    engine::Vector3 _cameraLocalEuler_Input;
    std::unique_ptr<CameraShake> _cameraShake;
    engine::Ref<engine::Animator> _animator;
    float _deathOffset = -1.0f;
    bool _hasInit = false;
    bool _alive = false;
    bool _inSuccessBullet = false;
    float _health = 0.0f;
    float _maxHealth = 0.0f;
    engine::Vector3 _defaultPos;
    bool _inLowHealthAudio = false;
    engine::Ref<engine::Transform> _mainCamFollowRoot;
    engine::Vector2 _angleLimitH = engine::Vector2(-89.0f, 89.0f);
    engine::Vector2 _angleLimitV = engine::Vector2(-89.0f, 89.0f);
    float _horizontalSpeed = 10.0f;
    float _verticalSpeed = 10.0f;
    engine::Vector2 _currentSensitivity;
    engine::Vector2 _lastTouchPos;
    float _currentCamRotate = 0.0f;
    float _currentPlayerRotate = 0.0f;
    bool _hasDisposeInput = true;
    engine::Ref<engine::Transform> _rightWeaponRoot;
    engine::Ref<engine::Transform> _leftWeapomRoot;
    engine::Ref<engine::Transform> _throwRoot;
    engine::Ref<PlayerWeaponManager> _weaponManager;
    engine::Ref<Weapon> _currentWeapon;
    std::shared_ptr<const WeaponConfig> _config;
    std::vector<engine::Ref<MissileBase>> _aliveMissileList;
    engine::Ref<MissileBase> _currentMissile;

    // The path.
    ArcadeFramework::TimerEventHandle _moveToNextDelayTimer;
    engine::Ref<PlayerPathNode> _currentNode;
    int _lastNodeIndex = -1;
    float _moveSpeed = 3.0f;
    engine::Vector3 _moveDir;
    engine::Vector3 _targetPos;

    bool _listening = false;
    bool _viewModelHidden = false;
    engine::tween::Tween _rotateTween;
    engine::tween::Tween _camRootTween;
    engine::tween::Tween _deathTween;
    engine::tween::Tween _turnYawTween;
    engine::tween::Tween _turnPitchTween;
};

} // namespace Tarnwood

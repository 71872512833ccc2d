/*
 * Drives the player character through a battle: Init equips the weapon, fills the state machine
 * and attaches the listeners, StartMotion then starts the states and opens the input, and Dispose
 * undoes the setup. Each frame Update refreshes the aim, then runs the current state, then the
 * movement, while touch handlers turn the body and store the camera pitch that LateUpdate combines
 * with the shake. The current weapon is shared by nearly all of it and may be absent, so the
 * methods here resolve it anew and fall back to a neutral answer.
 */
#include "battle/player/PlayerCharacterController.h"

#include "battle/player/PlayerPathNode.h"
#include "battle/player/states/CharacterBehavior_Aim.h"
#include "battle/player/states/CharacterBehavior_CloseMirror.h"
#include "battle/player/states/CharacterBehavior_Idle.h"
#include "battle/player/states/CharacterBehavior_Inspect.h"
#include "battle/player/states/CharacterBehavior_Reload.h"
#include "battle/player/states/CharacterBehavior_Run.h"
#include "battle/player/states/CharacterBehavior_Shoot.h"
#include "battle/player/states/CharacterBehavior_ShootInMirror.h"
#include "battle/player/states/CharacterBehavior_Throw.h"
#include "battle/player/states/CharacterBehavior_WaitEnvAction.h"
#include "battle/view/camera/CameraMgr.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "battle/weapon/CameraShake.h"
#include "battle/weapon/MissileBase.h"
#include "battle/weapon/PlayerWeaponManager.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "core/input/InputManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/Layers.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<PlayerCharacterController, engine::Behaviour>("Tarnwood.PlayerCharacterController");

// The longest frame a drag is turned for, seconds: a long frame turns the view as if it lasted this long.
constexpr float kMaxDragFrameTime = 0.034f;

using ArcadeFramework::InputManager;
using ArcadeFramework::OnPlayerInputEventHandle;

} // namespace

PlayerCharacterController::PlayerCharacterController() = default;

PlayerCharacterController::~PlayerCharacterController() = default;

void PlayerCharacterController::Awake()
{
    // Init puts the model back at this local position, so it has to be taken before anything moves
    // the model.
    if (engine::Animator* animator = _animator.Get()) {
        _defaultPos = animator->GetTransform()->LocalPosition();
    }
    if (_weaponManager.Get() == nullptr) {
        _weaponManager = GetGameObject()->GetComponent<PlayerWeaponManager>();
    }
}

// Also covers an object destroyed without Dispose. After a Dispose the repeated steps find little
// left: the input is guarded by _hasDisposeInput and the grenade listener by _listening.
void PlayerCharacterController::OnDestroy()
{
    DisposeInput();
    DisposeBehaviour();
    if (_listening) {
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_ThrowGrenade,
                                                   EventHandler(this, &PlayerCharacterController::OnThrowGrenade));
    }
    KillTweens();
    DisposeRun();
    StopLowHealthAudio();
}

engine::Animator* PlayerCharacterController::Animator() const
{
    return _animator.Get();
}

Weapon* PlayerCharacterController::CurrentWeapon() const
{
    return _currentWeapon.Get();
}

MissileBase* PlayerCharacterController::CurrentMissile() const
{
    return _currentMissile.Get();
}

// Counts the references that still resolve. Entries of destroyed missiles stay in the list and are
// merely left out of the count.
int PlayerCharacterController::AliveMissileCount() const
{
    return static_cast<int>(std::count_if(_aliveMissileList.begin(), _aliveMissileList.end(),
                                          [](const engine::Ref<MissileBase>& m) { return m.Get() != nullptr; }));
}

UISimpleSkeletonFx* PlayerCharacterController::RecoverFx() const
{
    return _recoverFx.Get();
}

PlayerPathNode* PlayerCharacterController::CurrentNode() const
{
    return _currentNode.Get();
}

Tarnwood::MirrorMode PlayerCharacterController::MirrorMode() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon != nullptr ? weapon->MirrorMode : Tarnwood::MirrorMode::None;
}

Tarnwood::MirrorState PlayerCharacterController::MirrorState() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon != nullptr ? weapon->MirrorState : Tarnwood::MirrorState::None;
}

// Without a weapon the answer is Auto, so callers get a usable mode and need no null check of
// their own.
TriggerShootMode PlayerCharacterController::ShootMode() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon != nullptr ? weapon->ShootMode : TriggerShootMode::Auto;
}

float PlayerCharacterController::CloseMirrorDelay() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon != nullptr ? weapon->CloseMirrorDelay : 0.0f;
}

// --- the battle's life ---

bool PlayerCharacterController::Init()
{
    if (engine::Animator* animator = _animator.Get()) {
        animator->GetTransform()->SetLocalPosition(_defaultPos);
    }
    // Set early and taken back if the weapon setup fails. That failure returns before the
    // behaviour and input listeners are attached, and Update then does nothing.
    _hasInit = true;
    _alive = true;
    _health = _maxHealth = GameCtrl::Instance().GameModel().MaxHp;
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->ShowFirstPersonCam(_mainCamFollowRoot.Get());
    }
    if (const auto& constants = ConstantMgr::Config()) {
        _moveSpeed = constants->playerMoveSpeed;
    }
    if (!SetUpWeapon()) {
        _hasInit = false;
        return false;
    }
    SetUpBehaviour();
    SetUpInput();
    if (_cameraShake == nullptr) {
        _cameraShake = std::make_unique<CameraShake>();
    }
    // Dereferencing _config relies on SetUpWeapon, which returns true only with a non-null config
    // stored.
    _cameraShake->Init(*_config, _shootCurve);
    WriteBulletCounts();
    return true;
}

// Succeeds only with a weapon manager, equipped weapon data that has a config, and a weapon
// actually created from it. Each failure returns false, which makes Init fail too.
bool PlayerCharacterController::SetUpWeapon()
{
    if (_weaponManager.Get() == nullptr) {
        _weaponManager = GetGameObject()->GetComponent<PlayerWeaponManager>();
    }
    if (_weaponManager.Get() == nullptr) {
        engine::Log::Error("The player character has no PlayerWeaponManager.");
        return false;
    }
    std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().EquipedWeaponData();
    if (data == nullptr || data->Config == nullptr) {
        engine::Log::Error("No weapon is equipped for the stage type " +
                           engine::EnumToString(GameCtrl::Instance().GameModel().CurrentStageType) + ".");
        return false;
    }
    _config = data->Config;
    // A failed change clears the config again, so it is not left describing a weapon that was
    // never equipped.
    if (!ChangeWeapon(data)) {
        _config = nullptr;
        return false;
    }
    // The flag keeps the grenade listener to a single subscription when this runs again before
    // DisposeWeapon, and tells the teardown whether there is one to remove.
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_ThrowGrenade,
                                                EventHandler(this, &PlayerCharacterController::OnThrowGrenade));
    }
    return true;
}

bool PlayerCharacterController::ChangeWeapon(std::shared_ptr<WeaponData> data)
{
    PlayerWeaponManager* manager = _weaponManager.Get();
    if (manager == nullptr) {
        return false;
    }
    Weapon* weapon = manager->ChangeWeapon(std::move(data), _rightWeaponRoot.Get());
    // Stored before the null check, so a failed change leaves no current weapon instead of the
    // former one.
    _currentWeapon = weapon;
    if (weapon == nullptr) {
        return false;
    }
    if (engine::Animator* animator = _animator.Get()) {
        // A weapon without its own animator controller leaves the one in use in place.
        if (weapon->GameAnimController() != nullptr) {
            animator->SetRuntimeAnimatorController(weapon->GameAnimController());
        }
    }
    weapon->MirrorState = Tarnwood::MirrorState::None;
    weapon->MirrorMode = Tarnwood::MirrorMode::None;
    GameCtrl::Instance().SetOpenMirror(weapon->EnableOpenMirror);
    // A size of 0 or less leaves the rig's aim field of view untouched.
    if (weapon->MirrorCamSize > 0.0f) {
        if (CameraMgr* rig = CameraMgr::Instance()) {
            rig->SetAimFOV(weapon->MirrorCamSize);
        }
    }
    // The weapon's base sensitivity has to be in place before the drag speeds are worked out from
    // it.
    _currentSensitivity = weapon->TouchSensitivity_Normal();
    UpdateDragSpeeds();
    // Undoes a hiding of the view model left over from the previous weapon.
    SetViewModelVisible(true);
    return true;
}

void PlayerCharacterController::SetUpBehaviour()
{
    Success = false;
    Aimed = false;
    _aimLayerMask = engine::LayerMask::GetMask({Layers::DieEnemy, Layers::Explosive});
    // The states are added only while the machine is empty, so a further Init can reuse those
    // already there.
    if (_fsm.IsEmpty()) {
        RegisterStates();
    }
    // DisposeBehaviour removes these four listeners with handlers built from the same object and
    // methods; a listener added here needs its counterpart there.
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Game_UseTreat, EventHandler(this, &PlayerCharacterController::OnUseTreat));
    events.AddListener(EnumEventType::Event_Game_Success,
                       EventHandler(this, &PlayerCharacterController::OnGameSuccess));
    events.AddListener(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn,
                       EventHandler(this, &PlayerCharacterController::OnClickOpenMirrorBtn));
    events.AddListener(EnumEventType::Event_Game_CreateSuccessBullet,
                       EventHandler(this, &PlayerCharacterController::OnCreateSuccessBullet));
}

// Every state receives the address of the machine and of this controller, so neither may move or
// go away while the states are in use.
void PlayerCharacterController::RegisterStates()
{
    using S = PlayerBehaviorState;
    _fsm.AddState(S::Idle, std::make_shared<CharacterBehavior_Idle>(&_fsm, this));
    _fsm.AddState(S::Run, std::make_shared<CharacterBehavior_Run>(&_fsm, this));
    _fsm.AddState(S::Shoot, std::make_shared<CharacterBehavior_Shoot>(&_fsm, this));
    _fsm.AddState(S::Reload, std::make_shared<CharacterBehavior_Reload>(&_fsm, this));
    _fsm.AddState(S::Throw, std::make_shared<CharacterBehavior_Throw>(&_fsm, this));
    _fsm.AddState(S::Inspect, std::make_shared<CharacterBehavior_Inspect>(&_fsm, this));
    _fsm.AddState(S::WaitForEnvAction, std::make_shared<CharacterBehavior_WaitEnvAction>(&_fsm, this));
    _fsm.AddState(S::Aim, std::make_shared<CharacterBehavior_Aim>(&_fsm, this));
    _fsm.AddState(S::ShootInMirror, std::make_shared<CharacterBehavior_ShootInMirror>(&_fsm, this));
    _fsm.AddState(S::CloseMirror, std::make_shared<CharacterBehavior_CloseMirror>(&_fsm, this));
}

// Attaches the touch and settings handlers but leaves the controls closed: with EnableInput false
// a drag is tracked without turning the view until StartInput opens it. Clearing _hasDisposeInput
// lets the next DisposeInput do its work.
void PlayerCharacterController::SetUpInput()
{
    if (InputManager* input = InputManager::Instance()) {
        input->OnPlayerTouchBegin().AddListener(
            OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchBegin));
        input->OnPlayerTouchMovePos().AddListener(
            OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchMovePos));
        input->OnPlayerTouchEnd().AddListener(OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchEnd));
        input->OnPlayerTouchStay().AddListener(OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchStay));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Boss_ShowWeakPoint,
                       EventHandler(this, &PlayerCharacterController::OnShowWeakPoint));
    events.AddListener(EnumEventType::Event_Player_Sensitivity,
                       EventHandler(this, &PlayerCharacterController::OnSensitivityChanged));
    _hasDisposeInput = false;
    EnableInput = false;
    IsTouchEnd = false;
}

void PlayerCharacterController::DisposeInput()
{
    // Dispose and OnDestroy both come here; the flag turns the second call into a no-op until
    // SetUpInput attaches the handlers again.
    if (_hasDisposeInput) {
        return;
    }
    _hasDisposeInput = true;
    // The hub can be gone while the application quits.
    if (InputManager* input = InputManager::Instance()) {
        input->OnPlayerTouchBegin().RemoveLisener(
            OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchBegin));
        input->OnPlayerTouchMovePos().RemoveLisener(
            OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchMovePos));
        input->OnPlayerTouchEnd().RemoveLisener(OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchEnd));
        input->OnPlayerTouchStay().RemoveLisener(
            OnPlayerInputEventHandle(this, &PlayerCharacterController::OnTouchStay));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Boss_ShowWeakPoint,
                          EventHandler(this, &PlayerCharacterController::OnShowWeakPoint));
    events.RemoveListener(EnumEventType::Event_Player_Sensitivity,
                          EventHandler(this, &PlayerCharacterController::OnSensitivityChanged));
}

void PlayerCharacterController::StartMotion()
{
    _fsm.StartState(PlayerBehaviorState::Idle);
    StartInput();
}

void PlayerCharacterController::StartInput()
{
    EnableShoot = false;
    // Restarts the yaw count before the drags are let through, so the horizontal limits are
    // measured from the direction the character faces now.
    SetDefaultEulerAngles();
    EnableInput = true;
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Touch_Tips));
}

void PlayerCharacterController::Dispose()
{
    // Cleared first, so Update does nothing from here on while the parts are taken down.
    _hasInit = false;
    DisposeInput();
    // Goes before DisposeBehaviour, so by the time the state machine is stopped CurrentWeapon
    // already gives null.
    DisposeWeapon();
    DisposeBehaviour();
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->HideFirstPersonCam();
    }
    KillTweens();
    StopLowHealthAudio();
    DisposeRun();
}

void PlayerCharacterController::DisposeWeapon()
{
    // The list is moved into a local before the loop, so changes to the member list during a
    // missile's Dispose cannot disturb the iteration. A moved-from vector has unspecified
    // contents, hence the explicit clear.
    std::vector<engine::Ref<MissileBase>> missiles = std::move(_aliveMissileList);
    _aliveMissileList.clear();
    for (const engine::Ref<MissileBase>& ref : missiles) {
        if (MissileBase* missile = ref.Get()) {
            missile->Dispose();
        }
    }
    _currentMissile = nullptr;
    // Puts the character's layer back into the camera's mask if it was hidden; otherwise this
    // changes nothing.
    SetViewModelVisible(true);
    if (PlayerWeaponManager* manager = _weaponManager.Get()) {
        manager->Dispose();
    }
    _currentWeapon = nullptr;
    _config = nullptr;
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_ThrowGrenade,
                                                   EventHandler(this, &PlayerCharacterController::OnThrowGrenade));
    }
}

void PlayerCharacterController::DisposeBehaviour()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Game_UseTreat,
                          EventHandler(this, &PlayerCharacterController::OnUseTreat));
    events.RemoveListener(EnumEventType::Event_Game_Success,
                          EventHandler(this, &PlayerCharacterController::OnGameSuccess));
    events.RemoveListener(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn,
                          EventHandler(this, &PlayerCharacterController::OnClickOpenMirrorBtn));
    events.RemoveListener(EnumEventType::Event_Game_CreateSuccessBullet,
                          EventHandler(this, &PlayerCharacterController::OnCreateSuccessBullet));
    _fsm.Stop();
    if (UISimpleSkeletonFx* fx = _recoverFx.Get()) {
        fx->Dispose();
    }
    _recoverFx = nullptr;
}

// Stops each tween and then replaces its handle with an empty one, so later code does not act on a
// tween that has ended. A new tween member has to be added to this list to be stopped with the
// others.
void PlayerCharacterController::KillTweens()
{
    for (engine::tween::Tween* tween :
         {&_rotateTween, &_camRootTween, &_deathTween, &_turnYawTween, &_turnPitchTween}) {
        tween->Kill();
        *tween = engine::tween::Tween();
    }
}

// --- every frame ---

void PlayerCharacterController::Update()
{
    if (!_hasInit) {
        return;
    }
    // The aim is refreshed before the state machine runs, so the states see this frame's Aimed and
    // not the last one's. Without a weapon it is forced to false, which keeps an old hit from
    // counting.
    if (Weapon* weapon = _currentWeapon.Get()) {
        Aimed = weapon->CheckAimed(_aimedHit, _aimLayerMask);
        if (Aimed) {
            weapon->OnAimed();
        } else {
            weapon->OnMissed();
        }
    } else {
        Aimed = false;
    }
    ResumeAfterSuccessBullet();
    _fsm.Update();
    // Movement comes after the states, so a state change made this frame already applies to it.
    UpdateMove();
}

void PlayerCharacterController::LateUpdate()
{
    // The shake object is created by the first Init that succeeds; until then there is nothing to
    // apply.
    if (_cameraShake == nullptr) {
        return;
    }
    _cameraShake->Update(engine::Time::DeltaTime());
    if (engine::Transform* root = _mainCamFollowRoot.Get()) {
        // The angles are rebuilt from the stored input every time, so the shake never accumulates
        // in the pitch: an input of 5 with an offset of -1 gives 4, and 5 again once the offset is
        // back at 0.
        root->SetLocalEulerAngles(_cameraLocalEuler_Input + _cameraShake->CameraShootShakeOffset());
    }
}

// --- sensitivity and aim ---

void PlayerCharacterController::UpdateDragSpeeds()
{
    // The drag speed is the weapon's sensitivity times the player's setting, per axis: 20 with a
    // setting of 0.5 gives 10. It has to be recomputed whenever either factor changes.
    const float setting = PlayerMgr::Instance().Sensitivity();
    _horizontalSpeed = _currentSensitivity.x * setting;
    _verticalSpeed = _currentSensitivity.y * setting;
}

void PlayerCharacterController::SetSensitivity(const engine::Vector2& sensitivity)
{
    _currentSensitivity = sensitivity;
    UpdateDragSpeeds();
}

// The event's arguments are ignored and the setting is read back from PlayerMgr, so the new value
// must be stored there before the event is sent.
void PlayerCharacterController::OnSensitivityChanged(const BaseEventArgs&)
{
    UpdateDragSpeeds();
}

// Resets only the running totals; the transform is not turned here.
void PlayerCharacterController::SetDefaultEulerAngles()
{
    _currentPlayerRotate = 0.0f;
    _currentCamRotate = 0.0f;
}

// --- touches ---

void PlayerCharacterController::OnTouchBegin(engine::Vector2 pos)
{
    IsPressed = true;
    IsTouchEnd = false;
    // The first move is measured from here. Without it the view would jump by the distance between
    // the last touch's end and this one's start.
    _lastTouchPos = pos;
}

void PlayerCharacterController::OnTouchMovePos(engine::Vector2 pos)
{
    const float dx = pos.x - _lastTouchPos.x;
    const float dy = pos.y - _lastTouchPos.y;
    // Updated even while the input is closed, so a finger already dragging when it opens does not
    // turn the view by the whole distance covered before.
    _lastTouchPos = pos;
    if (!EnableInput || dx * dx + dy * dy <= 0.0f) {
        return;
    }
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->OnCamMoved();
    }
    // With a frame of 0.1 s the step counts as 0.034 s: a dx of 10 at a speed of 20 turns 6.8
    // degrees instead of 20.
    const float t = std::min(engine::Time::DeltaTime(), kMaxDragFrameTime);
    const float yaw =
        engine::Mathf::Clamp(_currentPlayerRotate + dx * t * _horizontalSpeed, _angleLimitH.x, _angleLimitH.y);
    // Turns by the clamped difference only, which keeps the transform and the running total in
    // step. With a total of 28, a limit of 30 and a drag worth 6.8, the yaw becomes 30 and the
    // turn is 2.
    GetTransform()->Rotate(engine::Vector3::up, yaw - _currentPlayerRotate, engine::Space::World);
    _currentPlayerRotate = yaw;
    // The sign is reversed against the yaw: a positive dy lowers the pitch value. The result is
    // only stored here; LateUpdate writes it to the camera root.
    const float pitch =
        engine::Mathf::Clamp(_currentCamRotate - dy * t * _verticalSpeed, _angleLimitV.x, _angleLimitV.y);
    _currentCamRotate = pitch;
    _cameraLocalEuler_Input = engine::Vector3(pitch, 0.0f, 0.0f);
}

void PlayerCharacterController::OnTouchEnd(engine::Vector2)
{
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->OnCamMoveEnd();
    }
    const PlayerBehaviorState state = _fsm.CurrentStateId();
    // A release is recorded only in Idle or Aim; during other states the finger lifting leaves
    // IsTouchEnd as it was. IsPressed is cleared in either case.
    if (state == PlayerBehaviorState::Idle || state == PlayerBehaviorState::Aim) {
        IsTouchEnd = true;
    }
    IsPressed = false;
}

void PlayerCharacterController::OnTouchStay(engine::Vector2)
{
    TouchStay();
}

// To the weapon, a finger resting in place is the same as the end of a camera move, so it gets the
// same call as on release.
void PlayerCharacterController::TouchStay()
{
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->OnCamMoveEnd();
    }
}

// --- plain wrappers and queries ---

void PlayerCharacterController::InitWeaponState()
{
    // The same mirror reset as in ChangeWeapon, for the weapon already in hand.
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->MirrorState = Tarnwood::MirrorState::None;
        weapon->MirrorMode = Tarnwood::MirrorMode::None;
    }
}

void PlayerCharacterController::StartShootShake()
{
    if (_cameraShake != nullptr) {
        _cameraShake->StartShootShake();
    }
}

void PlayerCharacterController::PlayReloadAudio()
{
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->PlayReloadAudio();
    }
}

void PlayerCharacterController::PlayReloadLoopAudio()
{
    if (Weapon* weapon = _currentWeapon.Get()) {
        weapon->PlayReloadLoopAudio();
    }
}

void PlayerCharacterController::ShootInMirror(engine::Action<> onEndAction)
{
    Shoot(false, std::move(onEndAction));
}

// No weapon counts as empty here and as full in AmmoIsFull, so both can be true at once; neither
// answer alone shows that a weapon exists.
bool PlayerCharacterController::AmmoIsEmpty() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon == nullptr || weapon->CurrentAmmo <= 0;
}

bool PlayerCharacterController::TotalAmmoIsEmpty() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon == nullptr || weapon->CurrentTotalAmmo <= 0;
}

bool PlayerCharacterController::AmmoIsFull() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon == nullptr || weapon->IsAmmoFull();
}

// False covers both a missing weapon and a weapon that did not add the round.
bool PlayerCharacterController::AddSingleAmmo() const
{
    const Weapon* weapon = _currentWeapon.Get();
    return weapon != nullptr && weapon->AddSingleAmmo();
}

void PlayerCharacterController::WriteBulletCounts()
{
    const Weapon* weapon = _currentWeapon.Get();
    if (weapon == nullptr) {
        return;
    }
    GameCtrl& game = GameCtrl::Instance();
    // CurrentTotalAmmo includes the loaded rounds, so they are subtracted to get the reserve: 120
    // in total with 30 loaded writes 90 and 30.
    game.SetMaxBulletNum(weapon->CurrentTotalAmmo - weapon->CurrentAmmo);
    game.SetCurBulletNum(weapon->CurrentAmmo);
}

void PlayerCharacterController::ChangeNormalAnim(PlayerAnimState state)
{
    if (engine::Animator* animator = _animator.Get()) {
        // The enumerator's number itself goes to the animator, so the values of PlayerAnimState
        // must agree with the conditions on "State" in the weapons' animator controllers.
        animator->SetInteger("State", static_cast<int>(state));
    }
}

// Hides the model by taking its layer out of the camera's culling mask, so the object stays
// active, and anything else on that layer disappears with it.
void PlayerCharacterController::SetViewModelVisible(bool visible)
{
    if (_viewModelHidden == !visible) {
        return;
    }
    CameraMgr* rig = CameraMgr::Instance();
    const int layer = GetGameObject()->Layer();
    // Returning before _viewModelHidden is changed keeps the flag true to the mask, so a later
    // call can try again once there is a camera rig.
    if (rig == nullptr || layer < 0) {
        return;
    }
    _viewModelHidden = !visible;
    if (visible) {
        rig->AddCullingMask(layer);
    } else {
        rig->RemoveCullingMask(layer);
    }
}

} // namespace Tarnwood

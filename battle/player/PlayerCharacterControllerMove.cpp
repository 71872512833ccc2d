// The player character on its path: arrival actions, the delay and the run between nodes.

#include "battle/player/PlayerCharacterController.h"

#include "battle/player/IEnvAction.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"

namespace Tarnwood {

namespace {

// Seconds of the turn to a node's facing.
constexpr float kTurnToNodeTime = 0.5f;
// Seconds the camera root takes to level out when a run starts.
constexpr float kLevelCameraTime = 0.2f;

} // namespace

// Sets the character on its path. ArriveNode can move on to a further node before it returns (a
// node of type None goes straight to NextNode), so _currentNode is read again afterwards and the
// event reports the Level of the node that is current by then. A null node leaves _lastNodeIndex
// at -1 and raises no event.
void PlayerCharacterController::StartFirstNode(PlayerPathNode* node)
{
    _currentNode = node;
    _lastNodeIndex = node != nullptr ? node->Index : -1;
    ArriveNode();
    if (PlayerPathNode* current = _currentNode.Get()) {
        EventDispatcher::Instance().TriggerEvent(
            EventArgsOne<int>(EnumEventType::Event_Game_PlayerStartFirstNode, current->Level));
    }
}

// The hub of the path: StartFirstNode and UpdateMove end here, and the node's type decides whether
// the character stops for a wave, waits for the scene or runs on.
void PlayerCharacterController::ArriveNode()
{
    PlayerPathNode* node = _currentNode.Get();
    if (node == nullptr) {
        return;
    }
    switch (node->ArriveActionType) {
    case ArriveActionType::WaitEnvAction:
        WaitForEnvAction();
        break;
    case ArriveActionType::Prepare:
        Prepare();
        break;
    case ArriveActionType::None:
    case ArriveActionType::Jump:
        NextNode();
        break;
    }
}

// Makes ready for a wave in a chain of callbacks: the turn, then the crosshair, then
// StartWaveRightNow. Input stays off until that last step switches it back on.
void PlayerCharacterController::Prepare()
{
    // UpdateMove must stop here: its next step would pass the node again and call ArriveNode every
    // frame.
    EnableRunning = false;
    EnableInput = false;
    // Only a run is broken off; a reload begun on the way keeps its state.
    if (_fsm.CurrentStateId() == PlayerBehaviorState::Run) {
        _fsm.ChangeState(PlayerBehaviorState::Idle);
    }
    PlayerPathNode* node = _currentNode.Get();
    if (node == nullptr) {
        return;
    }
    // The callbacks hold a Ref and check it, since the character may be gone by the time the turn
    // or the crosshair is done.
    const engine::Ref<PlayerCharacterController> self(this);
    TurnToFacing(node, [self] {
        PlayerCharacterController* c = self.Get();
        if (c == nullptr) {
            return;
        }
        Weapon* weapon = c->_currentWeapon.Get();
        // With no weapon there is no crosshair to wait for, so the wave starts as soon as the turn
        // ends.
        if (weapon == nullptr) {
            c->StartWaveRightNow();
            return;
        }
        weapon->ShowNormalCrossHair({}, engine::Action<>([self] {
                                        if (PlayerCharacterController* ch = self.Get()) {
                                            ch->StartWaveRightNow();
                                        }
                                    }));
    });
}

void PlayerCharacterController::TurnToFacing(PlayerPathNode* node, std::function<void()> onTurned)
{
    // The earlier turn is ended first, so that two tweens never write the same rotation.
    _rotateTween.Kill();
    _rotateTween = engine::tween::LocalRotate(GetTransform(), node->EulerAngle(), kTurnToNodeTime);
    _rotateTween.OnComplete(std::move(onTurned));
}

// Opens the wave: input and shooting are switched on for the player before the enemies may act.
void PlayerCharacterController::StartWaveRightNow()
{
    InRuning = false;
    EnableInput = true;
    SetDefaultEulerAngles();
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Touch_Tips));
    EnableShoot = true;
    GameCtrl::Instance().EnableEnemyAction();
}

void PlayerCharacterController::WaitForEnvAction()
{
    EnableRunning = false;
    PlayerPathNode* node = _currentNode.Get();
    IEnvAction* action = node != nullptr ? IEnvAction::Find(node->GetGameObject()) : nullptr;
    // A node without a scene action would never call back, so the character goes on at once
    // instead of standing still.
    if (action == nullptr) {
        NextNode();
        return;
    }
    // A reload in progress keeps its own animation; in the other states the idle one is shown
    // while waiting.
    if (_fsm.CurrentStateId() != PlayerBehaviorState::Reload) {
        ChangeNormalAnim(PlayerAnimState::Idle);
    }
    const engine::Ref<PlayerCharacterController> self(this);
    action->StartAction(engine::Action<>([self] {
        if (PlayerCharacterController* c = self.Get()) {
            c->NextNode();
        }
    }));
}

// Goes on without a stop: unlike MoveToNextNode it neither waits for the delay nor turns, and it
// moves PlayerCtrl's cursor itself.
void PlayerCharacterController::NextNode()
{
    EnableShoot = false;
    _currentNode = PlayerCtrl::Instance().SetNextNode();
    InRuning = true;
    EnableRunning = true;
    StartMove();
}

// Leaves a finished wave for a node that PlayerCtrl has already chosen. The crosshair goes and
// shooting ends even when the node is null.
void PlayerCharacterController::MoveToNextNode(PlayerPathNode* node)
{
    Weapon* weapon = _currentWeapon.Get();
    if (weapon != nullptr) {
        weapon->HideCrossHair({});
    }
    EnableShoot = false;
    _currentNode = node;
    if (node == nullptr) {
        return;
    }
    if (node->Index == _lastNodeIndex) {
        // A single-node path: turn back to the node's facing and start the next wave at once.
        EnableInput = false;
        const engine::Ref<PlayerCharacterController> self(this);
        TurnToFacing(node, [self] {
            PlayerCharacterController* c = self.Get();
            if (c == nullptr) {
                return;
            }
            c->StartWaveRightNow();
            if (Weapon* w = c->_currentWeapon.Get()) {
                w->ShowNormalCrossHair({}, {});
            }
        });
        return;
    }
    // An earlier delay is dropped before the new one starts, otherwise both could call StartMove.
    DisposeRun();
    // Without a loaded config the delay is zero.
    const float delay = ConstantMgr::Config() != nullptr ? ConstantMgr::Config()->completeCheckPointDelay : 0.0f;
    const engine::Ref<PlayerCharacterController> self(this);
    _moveToNextDelayTimer =
        ArcadeFramework::Extension::StartTimer(this, delay, 1, engine::Action<>(), engine::Action<>([self] {
                                                   if (PlayerCharacterController* c = self.Get()) {
                                                       c->StartMove();
                                                   }
                                               }),
                                               false);
}

// Both ways into a run meet here: NextNode calls it directly, MoveToNextNode through its timer.
void PlayerCharacterController::StartMove()
{
    _moveToNextDelayTimer.Reset();
    if (engine::Transform* root = _mainCamFollowRoot.Get()) {
        _camRootTween.Kill();
        _camRootTween = engine::tween::LocalRotate(root, engine::Vector3::zero, kLevelCameraTime);
    }
    InRuning = true;
    EnableRunning = true;
    SetMoveDir();
    SetRunState();
}

// Fixes target and unit direction once per run. From (0,0,0) to (3,0,4) the distance is 5 and the
// direction (0.6,0,0.8). A distance within epsilon gives the zero direction instead of a division
// by almost nothing, and UpdateMove takes that as arrived.
void PlayerCharacterController::SetMoveDir()
{
    PlayerPathNode* node = _currentNode.Get();
    _targetPos = node != nullptr ? node->Position() : GetTransform()->Position();
    const engine::Vector3 toTarget = _targetPos - GetTransform()->Position();
    const float distance = toTarget.Magnitude();
    _moveDir = distance > engine::Vector3::kEpsilon ? toTarget / distance : engine::Vector3::zero;
}

// A magazine that is not full makes the character reload on the way. It still moves, because
// UpdateMove looks at EnableRunning and not at the state. A reload or run already going on is not
// entered again.
void PlayerCharacterController::SetRunState()
{
    const PlayerBehaviorState state = _fsm.CurrentStateId();
    if (state == PlayerBehaviorState::Reload) {
        return;
    }
    if (!AmmoIsFull()) {
        _fsm.ChangeState(PlayerBehaviorState::Reload);
    } else if (state != PlayerBehaviorState::Run) {
        _fsm.ChangeState(PlayerBehaviorState::Run);
    }
}

// Halts the steps only: target and direction stay, and a delay still pending will start the run
// again.
void PlayerCharacterController::StopMove()
{
    EnableRunning = false;
}

void PlayerCharacterController::UpdateMove()
{
    if (!EnableRunning) {
        return;
    }
    engine::Transform* t = GetTransform();
    // The step may overshoot. With the target 0.1 ahead and a step of 0.2 the character lands 0.1
    // behind it, the dot product is -0.1 and it is put back on the target. Landing exactly gives
    // 0, so arrival then comes a frame later.
    t->SetPosition(t->Position() + _moveDir * (engine::Time::DeltaTime() * _moveSpeed));
    // A run to the node the character already stands on (no direction) arrives at once.
    const bool passed =
        _moveDir.SqrMagnitude() == 0.0f || engine::Vector3::Dot(_targetPos - t->Position(), _moveDir) < 0.0f;
    if (passed) {
        // Snapping comes before ArriveNode, which may start the next run and measure its direction
        // from this position.
        t->SetPosition(_targetPos);
        ArriveNode();
    }
}

void PlayerCharacterController::DisposeRun()
{
    _moveToNextDelayTimer.ForceEnd();
    _moveToNextDelayTimer.Reset();
}

} // namespace Tarnwood

/*
 * Moves the enemy from node to node in straight lines until the path runs out, then attacks.
 * SetTarget aims at a node and fixes the direction, Update steps along it until the target is
 * passed, and ChangeTarget moves the index on or hands over to a jump. CurrentNodeIndex lives on
 * the enemy and outlasts a visit to this state, so Enter can pick the path up again after a jump.
 */
#include "battle/enemy/states/EnemyBehavior_Walk.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyPathNode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/EnemyStageConfig.h"

namespace Tarnwood {

void EnemyBehavior_Walk::Enter()
{
    EnemyBase& e = *mTarget;
    _currentNodeIndex = e.CurrentNodeIndex;
    const EnemyStageConfig* stage = e.StageConfig().get();
    _moveSpeed = stage != nullptr ? stage->speed : 0.0f;
    if (!SetTarget(_currentNodeIndex)) {
        mFSM->ChangeState(EnemyBehaviorState::Attack);
        return;
    }
    e.ChangeAnim(EnemyAnimState::Walk, stage != nullptr ? stage->moveAnimSpeed : 1.0f);
}

bool EnemyBehavior_Walk::SetTarget(int index)
{
    EnemyBase& e = *mTarget;
    if (index < 0 || index >= static_cast<int>(e.PathNodePosList.size())) {
        return false;
    }
    _targetPos = e.PathNodePosList[static_cast<size_t>(index)];
    // The transform list may be shorter than the positions; such a node is walked to but can start
    // no jump.
    _targetTrans = index < static_cast<int>(e.PathNodeTransList.size())
                       ? e.PathNodeTransList[static_cast<size_t>(index)].Get()
                       : nullptr;
    const engine::Vector3 offset = _targetPos - e.GetTransform()->Position();
    const float distance = offset.Magnitude();
    // Guards the division when the enemy is all but on the node.
    _moveDir = distance >= 1e-5f ? offset / distance : engine::Vector3::zero;
    e.Face(_moveDir);
    return true;
}

void EnemyBehavior_Walk::Update()
{
    EnemyBase& e = *mTarget;
    if (!e.EnableWalk) {
        return;
    }
    engine::Transform* t = e.GetTransform();
    const engine::Vector3 position = t->Position();
    // A zero direction means the enemy stands on its target already: it has reached it.
    if (_moveDir != engine::Vector3::zero && engine::Vector3::Dot(_targetPos - position, _moveDir) >= 0.0f) {
        t->SetPosition(position + _moveDir * (engine::Time::DeltaTime() * _moveSpeed));
        return;
    }
    // The last step may overshoot: with the node 1.0 ahead and steps of 0.4 the enemy gets to 1.2,
    // the dot product turns negative, and this puts it back on 1.0.
    t->SetPosition(_targetPos);
    ChangeTarget();
}

void EnemyBehavior_Walk::ChangeTarget()
{
    EnemyBase& e = *mTarget;
    // Advanced before a jump can start, so Walk entered after the landing aims at the next node.
    // `_currentNodeIndex` still holds the node just reached.
    e.CurrentNodeIndex += 1;
    const int reached = _currentNodeIndex;
    engine::Transform* reachedTrans = reached < static_cast<int>(e.PathNodeTransList.size())
                                          ? e.PathNodeTransList[static_cast<size_t>(reached)].Get()
                                          : nullptr;
    EnemyPathNode* node = reachedTrans != nullptr ? reachedTrans->GetComponent<EnemyPathNode>() : nullptr;
    if (node != nullptr && node->ActionType == EnemyActionType::JumpDown) {
        e.SetCurrentPathNode(node);
        mFSM->ChangeState(EnemyBehaviorState::JumpDown);
        // The state id shows whether the machine took the change; if so, this state is over and
        // must not aim again.
        if (mFSM->CurrentStateId() == EnemyBehaviorState::JumpDown) {
            return;
        }
        // A kind that does not jump walks on past the node.
        e.SetCurrentPathNode(nullptr);
    }
    _currentNodeIndex = e.CurrentNodeIndex;
    if (!SetTarget(_currentNodeIndex)) {
        mFSM->ChangeState(EnemyBehaviorState::Attack);
    }
}

} // namespace Tarnwood

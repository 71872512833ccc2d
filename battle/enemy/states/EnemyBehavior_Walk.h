#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class EnemyBase;

/// Walking the path at the stage row's speed, the walk animation at its animation speed: straight at the path node
/// at the enemy's CurrentNodeIndex, facing along the way; once the node is passed it snaps there and takes the next.
/// A jump-down node makes the enemy jump; past the last node (or with no node ahead at all) it attacks where it
/// stands. Walking moves the enemy only while its EnableWalk is set.
class EnemyBehavior_Walk : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// Heads for the node at the enemy's CurrentNodeIndex.
    void Enter() override;
    /// One step.
    void Update() override;

    /// The point walked to, and the unit direction of the walk.
    const engine::Vector3& TargetPos() const { return _targetPos; }
    const engine::Vector3& MoveDir() const { return _moveDir; }
    /// Walking speed, units a second.
    float MoveSpeed() const { return _moveSpeed; }

private:
    // Aims at node `index`; false (the enemy attacks) when there is no such node.
    bool SetTarget(int index);
    void ChangeTarget();

    engine::Vector3 _targetPos;
    engine::Vector3 _moveDir;
    float _moveSpeed = 0.3f;
    int _currentNodeIndex = 0;
    engine::Ref<engine::Transform> _targetTrans;
};

} // namespace Tarnwood

#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"
#include "engine/base/Vector2.h"

namespace Tarnwood {

class EnemyBase;

/// The hit reaction: the animator's "HitBlender" blend, turned towards the struck body part by "Hit_X" and
/// "Hit_Y" (the head (0, 1), the right shoulder (-1, 1), the left shoulder (1, 1), the right leg (-1, -1), the left
/// leg (1, -1), anything else (0, 0)); once it has played, back to the state the hit interrupted, or to Walk for an
/// enemy that had not started walking in the normal way.
class EnemyHitBehavior_Hit : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    using AbstractState::AbstractState;

    /// Remembers the interrupted state and starts the reaction.
    void Enter() override;
    /// Resumes once the reaction has played.
    void Update() override;

    /// The blend position of a body part.
    static engine::Vector2 HitDirection(EnemyBodyType bodyType);
    /// The state the hit interrupted.
    EnemyBehaviorState LastBehavior() const { return _lastBehavior; }

private:
    EnemyBehaviorState _lastBehavior = EnemyBehaviorState::None;
};

} // namespace Tarnwood

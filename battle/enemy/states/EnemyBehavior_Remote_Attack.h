#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class Enemy_Remote;

/// The spitter's attack where it stands: it turns to the focus target and winds up at once; `_bulletCreateDelay`
/// seconds into the wind-up it lobs a bullet (once a wind-up), and when the wind-up has played it idles
/// `attackInterval` seconds before the next.
class EnemyBehavior_Remote_Attack : public OrvelFramework::AbstractState<EnemyBehaviorState, Enemy_Remote>
{
public:
    using AbstractState::AbstractState;

    /// Turns to the target and makes the first wind-up due.
    void Enter() override;
    /// Winds up, launches and pauses.
    void Update() override;

    /// Seconds since the wind-up began (or since the last one ended).
    float CurrentTime() const { return _currentTime; }
    /// Whether this wind-up has launched.
    bool HasAttack() const { return _hasAttack; }

private:
    float _attackInterval = 0.0f;
    float _currentTime = 0.0f;
    float _bulletCreateDelay = 0.0f;
    bool _hasAttack = false;
};

} // namespace Tarnwood

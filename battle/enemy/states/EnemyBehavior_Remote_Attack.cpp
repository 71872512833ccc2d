/*
 * Repeats a wind-up and a pause on one timer, as the melee attack does, with a launch in place of
 * the blow.
 */
#include "battle/enemy/states/EnemyBehavior_Remote_Attack.h"

#include "battle/enemy/Enemy_Remote.h"
#include "engine/scene/Time.h"
#include "game/config/rows/EnemyStageConfig.h"

namespace Tarnwood {

void EnemyBehavior_Remote_Attack::Enter()
{
    Enemy_Remote& e = *mTarget;
    e.FaceFocusTarget();
    _attackInterval = e.StageConfig() != nullptr ? e.StageConfig()->attackInterval : 0.0f;
    // Together these two lines make the start condition in Update true at once: a launch counted
    // as done and a pause already served.
    _hasAttack = true;
    _currentTime = _attackInterval;
    _bulletCreateDelay = e.BulletCreateDelay();
}

void EnemyBehavior_Remote_Attack::Update()
{
    Enemy_Remote& e = *mTarget;
    _currentTime += engine::Time::DeltaTime();
    float time = 0.0f;
    if (e.BaseLayerIs("Attack", &time)) {
        if (time >= 1.0f) {
            e.ChangeAnim(EnemyAnimState::Idle, 1.0f);
            _currentTime = 0.0f;
        } else if (!_hasAttack && _currentTime >= _bulletCreateDelay) {
            _hasAttack = true;
            e.StartAttack();
        }
        return;
    }
    if (_hasAttack && _currentTime >= _attackInterval) {
        e.ChangeAnim(EnemyAnimState::Attack, 1.0f);
        _currentTime = 0.0f;
        // Arms the next launch and blocks another start until it has happened.
        _hasAttack = false;
    }
}

} // namespace Tarnwood

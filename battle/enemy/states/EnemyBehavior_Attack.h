#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "battle/view/fx/ClawDirection.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class EnemyBase;

/// The melee attack at the end of the path: the enemy turns to the focus target (the game's focus point, else the
/// player) and swings. The first swing starts at once; its blow lands `damageInterval` seconds into it (once a
/// swing), and when the swing has played the enemy idles `attackInterval` seconds before the next. Each swing
/// alternates the arm ("Attack_Right") and draws high or low ("Attack_Pos" 1 or 0), which gives the claw mark's
/// corner on the player's screen. A swing that ends before its blow lands leaves the enemy idle.
class EnemyBehavior_Attack : public OrvelFramework::AbstractState<EnemyBehaviorState, EnemyBase>
{
public:
    /// A state of `fsm` for `target`; the first arm is drawn at random.
    EnemyBehavior_Attack(OrvelFramework::FSM<EnemyBehaviorState>* fsm, EnemyBase* target);

    /// Turns to the target and makes the first swing due.
    void Enter() override;
    /// Swings, blows and pauses.
    void Update() override;

    /// The claw mark of a blow from the arm `isRight`, drawn high (`isTop`) or low.
    static ClawDirection ClawOf(bool isTop, bool isRight);
    /// The claw mark of the coming blow.
    ClawDirection ClawDir() const { return _clawDir; }
    /// Seconds since the swing began (or since the last swing ended).
    float CurrentTime() const { return _currentTime; }
    /// Whether the blow of this swing has landed.
    bool HasAttack() const { return _hasAttack; }

protected:
    /// Chooses the next swing's arm, height and claw mark.
    virtual void SetAttackDir();

    float _attackInterval = 0.0f;
    float _damageInterval = 0.0f;
    float _currentTime = 0.0f;
    bool _hasAttack = false;
    bool _isRight = false;
    bool _isTop = false;
    ClawDirection _clawDir = ClawDirection::TopLeft;
};

} // namespace Tarnwood

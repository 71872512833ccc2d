#pragma once

#include "battle/boss/BossTypes.h"
#include "core/fsm/AbstractState.h"

namespace Tarnwood {

class CloseBoss;

using BossState = OrvelFramework::AbstractState<BossBehaviorType, CloseBoss>;

/// Waits out the row's attack interval (scaled time, only while the behaviour is on), then attacks.
class Behavior_Idle_CloseBoss : public BossState
{
public:
    using AbstractState::AbstractState;
    void Enter() override;
    void Update() override;

private:
    float _currentTime = 0.0f;
    float _attackInterval = 0.0f;
};

/// Registered but never entered: the boss does not walk.
class Behavior_Walk_CloseBoss : public BossState
{
public:
    using AbstractState::AbstractState;
};

/// Plays the next attack of the cycle.
class Behavior_Attack_CloseBoss : public BossState
{
public:
    using AbstractState::AbstractState;
    void Enter() override;
};

/// The interrupted reaction: "AttackType" Break, "State" Hit; back to Idle once "Hit" reaches 0.9.
class Behavior_Interrupt_CloseBoss : public BossState
{
public:
    using AbstractState::AbstractState;
    void Enter() override;
    void Update() override;
};

/// Dead: "State" Die.
class Behaivor_Die_CloseBoss : public BossState
{
public:
    using AbstractState::AbstractState;
    void Enter() override;
};

} // namespace Tarnwood

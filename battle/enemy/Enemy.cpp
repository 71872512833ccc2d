/*
 * Gives the walking enemy its own part of the base's life cycle. EnemyBase::Init calls back into
 * AddFSMState and InitAnimator here, so the seven states and the "MoveSpeed" value are in place
 * before Init goes on to allow walking and register with EnemyCtrl. StartWalk later opens the
 * enemy to hits through the base's StartWalkOnPath, and Attack turns the config rows into a blow
 * on the player.
 */
#include "battle/enemy/Enemy.h"

#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/states/EnemyBehavior_Attack.h"
#include "battle/enemy/states/EnemyBehavior_ClimbUp.h"
#include "battle/enemy/states/EnemyBehavior_Die.h"
#include "battle/enemy/states/EnemyBehavior_Idle.h"
#include "battle/enemy/states/EnemyBehavior_JumpDown.h"
#include "battle/enemy/states/EnemyBehavior_Walk.h"
#include "battle/enemy/states/EnemyHitBehavior_Hit.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Registration.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Enemy, EnemyBase>("Tarnwood.Enemy");

} // namespace

void Enemy::Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
                 int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
                 const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray, EnemyActionType startActionType)
{
    EnemyBase::Init(std::move(config), std::move(stageConfig), waveIndex, pathNodeArray, pathNodeTransArray,
                    startActionType);
    // The base Init sets neither flag, so a pooled enemy would keep those of its last life. With
    // `_behaviorEnable` false, AcceptsHit refuses hits until StartWalkOnPath sets it.
    EnableWalk = true;
    _behaviorEnable = false;
    // Registering comes last, so the controller receives an enemy whose health, path and states
    // are already set.
    EnemyCtrl::Instance().Register(this);
}

void Enemy::AddFSMState()
{
    _fsm.AddState(EnemyBehaviorState::Idle, std::make_shared<EnemyBehavior_Idle>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Walk, std::make_shared<EnemyBehavior_Walk>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Die, std::make_shared<EnemyBehavior_Die>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Attack, std::make_shared<EnemyBehavior_Attack>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Hit, std::make_shared<EnemyHitBehavior_Hit>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::JumpDown, std::make_shared<EnemyBehavior_JumpDown>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::ClimbUp, std::make_shared<EnemyBehavior_ClimbUp>(&_fsm, this));
}

void Enemy::StartWalk()
{
    StartWalkOnPath();
}

void Enemy::InitAnimator()
{
    EnemyBase::InitAnimator();
    // Reads the stage row, which the base Init stores before it reaches InitAnimator.
    SetRangedMoveSpeed();
}

void Enemy::ChangeJumpDownAnim(EnemyJumpAnimState state)
{
    if (engine::Animator* animator = Animator()) {
        animator->SetInteger("JumpState", static_cast<int>(state));
    }
}

void Enemy::Attack(ClawDirection clawDir)
{
    // Without a stage row the blow does 0 damage but is still delivered.
    const float attack = StageConfig() != nullptr ? StageConfig()->attack : 0.0f;
    // The last argument marks a claw blow: true unless the enemy's row says it is a shooter, and
    // also true when there is no row.
    HitPlayer(attack, clawDir, Config() == nullptr || !Config()->isShooter);
}

} // namespace Tarnwood

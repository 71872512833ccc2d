/*
 * Drives a running melee enemy whose body is a single rigidbody and collider pair, switched
 * between lying inert and falling. Init() prepares a life and registers it with EnemyCtrl, and
 * StartWalk() then sets the state machine running. Incoming damage is scaled here by its source
 * before the base class applies it. A killing hit goes through DeathAfterHit(), which plays the
 * sound, raises the kill events, pushes the struck bone and ends in Death().
 */
#include "battle/enemy/Enemy_Animal.h"

#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/states/EnemyBehavior_Animal_Attack.h"
#include "battle/enemy/states/EnemyBehavior_Animal_Die.h"
#include "battle/enemy/states/EnemyBehavior_Idle.h"
#include "battle/enemy/states/EnemyBehavior_Walk.h"
#include "battle/enemy/states/EnemyHitBehavior_Hit.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Registration.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "platform/assets/GameAudio.h"

#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Enemy_Animal, EnemyBase>("Tarnwood.Enemy_Animal");

} // namespace

void Enemy_Animal::Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
                        int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
                        const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
                        EnemyActionType startActionType)
{
    EnemyBase::Init(std::move(config), std::move(stageConfig), waveIndex, pathNodeArray, pathNodeTransArray,
                    startActionType);
    EnableWalk = true;
    // Must be set before Register(): during a running wave that call starts the enemy at once, and
    // a later false would undo the start.
    _behaviorEnable = false;
    LayBodyDown();
    EnemyCtrl::Instance().Register(this);
}

void Enemy_Animal::OnDispose()
{
    EnemyBase::OnDispose();
    // Puts the body back to rest, so that a fall from this life does not carry on after disposal.
    LayBodyDown();
}

void Enemy_Animal::AddFSMState()
{
    // There is no JumpDown or ClimbUp state here, so this kind must not be sent into either.
    _fsm.AddState(EnemyBehaviorState::Idle, std::make_shared<EnemyBehavior_Idle>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Walk, std::make_shared<EnemyBehavior_Walk>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Die, std::make_shared<EnemyBehavior_Animal_Die>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Attack, std::make_shared<EnemyBehavior_Animal_Attack>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Hit, std::make_shared<EnemyHitBehavior_Hit>(&_fsm, this));
}

void Enemy_Animal::StartWalk()
{
    // Goes straight to Walk without looking at the start action given to Init().
    _behaviorEnable = true;
    ChangeBehavior(EnemyBehaviorState::Walk);
    HasWalk = true;
}

void Enemy_Animal::InitAnimator()
{
    EnemyBase::InitAnimator();
    if (engine::Animator* animator = Animator()) {
        const float speed = StageConfig() != nullptr ? StageConfig()->speed : 0.0f;
        // Scales the run animation to the ground speed: a stage speed of 6 over a base speed of 4
        // gives 1.5. A base speed of zero gives 1 instead of a division by zero, and without a
        // stage row the speed counts as 0.
        animator->SetFloat("MoveSpeed", _baseSpeed != 0.0f ? speed / _baseSpeed : 1.0f);
    }
}

void Enemy_Animal::Attack(ClawDirection clawDir)
{
    const float attack = StageConfig() != nullptr ? StageConfig()->attack : 0.0f;
    HitPlayer(attack, clawDir, Config() == nullptr || !Config()->isShooter);
}

void Enemy_Animal::Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                       const engine::Vector3& hitPoint, const engine::Vector3& force)
{
    if (!AcceptsHit()) {
        return;
    }
    // With the default multiplier of 20, a blast of 5 reaches the base as 100, while a bullet of 5
    // stays 5. damageMulti is passed on unchanged.
    if (damageSource != DamageSource::Bullet) {
        damage *= _explosiveDamageMulti;
    }
    EnemyBase::Hit(damage, damageMulti, damageSource, bone, hitPoint, force);
}

void Enemy_Animal::DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                                 const engine::Vector3& force)
{
    PlaySound(std::string(GameAudio::enemyDeath) + std::to_string(engine::Random::Range(1, 4)));
    BecomeRagdoll(false);
    RaiseKillEvents(damageSource, bone);
    // The push is optional, as a hit may come without a bone; the death goes on either way.
    if (bone != nullptr) {
        bone->Hit(force, hitPoint);
    }
    Health = 0.0f;
    Death();
}

void Enemy_Animal::LayBodyDown()
{
    engine::Rigidbody* rig = _bodyRig.Get();
    engine::Collider* collider = _bodyCollider.Get();
    // Both parts are needed: with one missing, the other is left untouched, so the pair never ends
    // up half switched.
    if (rig == nullptr || collider == nullptr) {
        return;
    }
    rig->Sleep();
    collider->SetEnabled(false);
    collider->SetIsTrigger(true);
    rig->SetUseGravity(false);
}

void Enemy_Animal::LetBodyFall()
{
    engine::Rigidbody* rig = _bodyRig.Get();
    engine::Collider* collider = _bodyCollider.Get();
    if (rig == nullptr || collider == nullptr) {
        return;
    }
    // Undoes the collider and gravity settings of LayBodyDown(); a collider left as a trigger
    // would let the body drop through the ground.
    collider->SetEnabled(true);
    collider->SetIsTrigger(false);
    rig->SetUseGravity(true);
}

} // namespace Tarnwood

/*
 * Runs a walking enemy whose attack and death are the same event, a single blast. Attack() and
 * DeathAfterHit() both lead into Explosion(), which damages the bones and the player in range and
 * then calls Death() itself. The _exploded flag is shared by Explosion() and AcceptsHit(), so a
 * chain of neighbouring blasts cannot come back to one that has already gone off. Init() clears
 * the flag for each new life.
 */
#include "battle/enemy/Enemy_Explosion.h"

#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/enemy/states/EnemyBehavior_ClimbUp.h"
#include "battle/enemy/states/EnemyBehavior_Die.h"
#include "battle/enemy/states/EnemyBehavior_Explosion_Attack.h"
#include "battle/enemy/states/EnemyBehavior_Idle.h"
#include "battle/enemy/states/EnemyBehavior_JumpDown.h"
#include "battle/enemy/states/EnemyBehavior_Walk.h"
#include "battle/enemy/states/EnemyHitBehavior_Hit.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"

#include <span>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Enemy_Explosion, EnemyBase>("Tarnwood.Enemy_Explosion");

// The push a blast gives each bone it hits, along the way from the blast.
constexpr float kBlastForce = 20.0f;

} // namespace

void Enemy_Explosion::Init(std::shared_ptr<const EnemyConfig> config,
                           std::shared_ptr<const EnemyStageConfig> stageConfig, int waveIndex,
                           const std::vector<engine::Vector3>& pathNodeArray,
                           const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
                           EnemyActionType startActionType)
{
    EnemyBase::Init(std::move(config), std::move(stageConfig), waveIndex, pathNodeArray, pathNodeTransArray,
                    startActionType);
    EnableWalk = true;
    _behaviorEnable = false;
    // Without this reset an enemy initialised again after a burst would refuse hits and could not
    // burst.
    _exploded = false;
    _layerMask = engine::LayerMask::GetMask({Layers::DieEnemy});
    // Registering comes last, since a running wave starts the enemy at once and it needs the flags
    // and the mask ready.
    EnemyCtrl::Instance().Register(this);
}

void Enemy_Explosion::AddFSMState()
{
    _fsm.AddState(EnemyBehaviorState::Idle, std::make_shared<EnemyBehavior_Idle>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Walk, std::make_shared<EnemyBehavior_Walk>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Die, std::make_shared<EnemyBehavior_Die>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Attack, std::make_shared<EnemyBehavior_Explosion_Attack>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Hit, std::make_shared<EnemyHitBehavior_Hit>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::JumpDown, std::make_shared<EnemyBehavior_JumpDown>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::ClimbUp, std::make_shared<EnemyBehavior_ClimbUp>(&_fsm, this));
}

void Enemy_Explosion::StartWalk()
{
    StartWalkOnPath();
}

void Enemy_Explosion::InitAnimator()
{
    EnemyBase::InitAnimator();
    SetRangedMoveSpeed();
}

void Enemy_Explosion::ChangeJumpDownAnim(EnemyJumpAnimState state)
{
    if (engine::Animator* animator = Animator()) {
        animator->SetInteger("JumpState", static_cast<int>(state));
    }
}

// The base's check alone would still let hits through during the blast, because Death() runs only
// at its end.
bool Enemy_Explosion::AcceptsHit() const
{
    return EnemyBase::AcceptsHit() && !_exploded;
}

void Enemy_Explosion::Attack(ClawDirection clawDir)
{
    (void)clawDir;
    // The blast has no side, so the claw direction is dropped and the player is hit from the
    // center.
    Explosion();
}

void Enemy_Explosion::DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                                    const engine::Vector3& force)
{
    (void)hitPoint;
    (void)force;
    PlaySound(std::string(GameAudio::enemyDeath) + std::to_string(engine::Random::Range(1, 4)));
    BecomeRagdoll(true);
    // This class raises the kill events only here, so a burst that comes through Attack() does not
    // raise them from this code.
    RaiseKillEvents(damageSource, bone);
    // Has to run while the enemy still counts as alive, as Explosion() returns at once otherwise;
    // hence Health is zeroed after it. Death() is called inside it and not repeated here.
    Explosion();
    Health = 0.0f;
}

void Enemy_Explosion::Explosion()
{
    if (!Alive() || _exploded) {
        return;
    }
    // Set before any damage is dealt: a neighbour killed below may burst within this call, and its
    // blast can reach back to this enemy.
    _exploded = true;
    const engine::Vector3 center = GetTransform()->Position();
    // An empty effect name skips only the visual; the sound and the damage still follow.
    if (!_explosionFx.empty()) {
        if (ParticleFx* fx =
                BattleFxPool::Take<ParticleFx>(std::string(FxPrefabPath::fx_path) + _explosionFx, nullptr)) {
            engine::Transform* at = _explosionFxPos.Get() != nullptr ? _explosionFxPos.Get() : GetTransform();
            fx->GetTransform()->SetPosition(at->Position());
            fx->Play();
        }
    }
    PlaySound(GameAudio::explosion_granade);

    const EnemyStageConfig* stage = StageConfig().get();
    // Without a stage row the radius and both damages are 0, yet the enemy still goes on to
    // Death().
    const float radius = stage != nullptr ? stage->attackDis : 0.0f;
    const float toEnemy = stage != nullptr ? stage->attackToEnemy : 0.0f;
    // The buffer belongs to this enemy, so a neighbour bursting inside the loop fills its own and
    // leaves these results intact. It holds 100 colliders, which caps how many bones one blast can
    // hit.
    const int count = engine::Physics::OverlapSphereNonAlloc(center, radius, std::span(_hitResult), _layerMask);
    for (int i = 0; i < count; ++i) {
        DamageTarget::BlastBone(_hitResult[static_cast<size_t>(i)], center, toEnemy, kBlastForce,
                                DamageSource::Zombie_Explosion);
    }
    PlayerCharacterController* player = Player();
    // Damage does not fall off with distance: with attackDis 3, a player exactly 3 m away takes
    // the full attack and one at 3.1 m takes none.
    if (player != nullptr && engine::Vector3::Distance(player->GetTransform()->Position(), center) <= radius) {
        HitPlayer(stage != nullptr ? stage->attack : 0.0f, ClawDirection::Center,
                  Config() == nullptr || !Config()->isShooter);
    }
    // A bloater that bursts at the end of its path falls as one killed does: its bones leave the living layer.
    BecomeRagdoll(true);
    Death();
}

} // namespace Tarnwood

/*
 * Runs a stationary enemy that fights by firing pooled bullets at the player. StartWalk() puts it
 * straight into the Attack state, and StartAttack() launches a bullet through CreateBullet(). The
 * damage travels with the bullet as a callback, so a shot does not depend on its shooter once
 * fired. Attack() is a separate path that hits the player directly.
 */
#include "battle/enemy/Enemy_Remote.h"

#include "battle/enemy/EnemyBullet.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/states/EnemyBehavior_Die.h"
#include "battle/enemy/states/EnemyBehavior_Idle.h"
#include "battle/enemy/states/EnemyBehavior_Remote_Attack.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "platform/assets/PrefabPath.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Enemy_Remote, EnemyBase>("Tarnwood.Enemy_Remote");

} // namespace

void Enemy_Remote::Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
                        int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
                        const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
                        EnemyActionType startActionType)
{
    EnemyBase::Init(std::move(config), std::move(stageConfig), waveIndex, pathNodeArray, pathNodeTransArray,
                    startActionType);
    // Cleared before Register(), which may start the enemy at once during a running wave.
    _behaviorEnable = false;
    EnemyCtrl::Instance().Register(this);
}

void Enemy_Remote::AddFSMState()
{
    // Only these three states exist for this kind, so it must not be sent to Walk, Hit, JumpDown
    // or ClimbUp.
    _fsm.AddState(EnemyBehaviorState::Idle, std::make_shared<EnemyBehavior_Idle>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Die, std::make_shared<EnemyBehavior_Die>(&_fsm, this));
    _fsm.AddState(EnemyBehaviorState::Attack, std::make_shared<EnemyBehavior_Remote_Attack>(&_fsm, this));
}

void Enemy_Remote::StartWalk()
{
    _behaviorEnable = true;
    // Set although this enemy takes no step: here it only records that StartWalk() has run.
    HasWalk = true;
    ChangeBehavior(EnemyBehaviorState::Attack);
}

void Enemy_Remote::StartAttack()
{
    CreateBullet();
}

void Enemy_Remote::Attack(ClawDirection clawDir)
{
    HitPlayer(StageConfig() != nullptr ? StageConfig()->attack : 0.0f, clawDir, false);
}

// Deliberately does nothing, so this kind shows no reaction of its own here; it has no Hit state
// to enter.
void Enemy_Remote::AliveAfterHit(AnimatorBoneData* bone)
{
    (void)bone;
}

EnemyBullet* Enemy_Remote::CreateBullet()
{
    PlayerCharacterController* player = Player();
    // Checked before the pool is touched, so no bullet is taken out without a target.
    if (player == nullptr || !player->Alive()) {
        return nullptr;
    }
    const std::string path = PrefabPath::bulletPath + _bulletFx;
    engine::GameObject* go = engine::PoolManager::Instance().Get(path);
    EnemyBullet* bullet = go != nullptr ? go->GetComponent<EnemyBullet>() : nullptr;
    if (bullet == nullptr) {
        engine::Log::Error("Spitter '" + GetGameObject()->Name() + "': no enemy bullet at '" + path + "'.");
        // An object without the bullet component still came from the pool and has to go back, or
        // it would stay checked out.
        if (go != nullptr) {
            engine::PoolManager::Instance().Return(go);
        }
        return nullptr;
    }
    engine::Transform* from = _bulletPos.Get() != nullptr ? _bulletPos.Get() : GetTransform();
    bullet->GetTransform()->SetPosition(from->Position());
    // Damage and shooter position are copied now and captured by value, without this, so the
    // callback stays valid even if the enemy is disposed or reused while the bullet flies.
    const float attack = StageConfig() != nullptr ? StageConfig()->attack : 0.0f;
    const engine::Vector3 shooterPos = GetTransform()->Position();
    // Aims at where the player stands at the moment of firing; the position is passed, not the
    // player.
    bullet->StartMove(player->GetTransform()->Position(),
                      engine::Action<EnemyBullet*>([attack, shooterPos](EnemyBullet*) {
                          // The player is looked up again when the callback runs, since the one
                          // aimed at may have died or gone by then.
                          PlayerCharacterController* target = PlayerCtrl::Instance().Player();
                          if (target != nullptr && target->Alive()) {
                              target->Hit(attack, ClawDirection::TopRight, shooterPos, false);
                          }
                      }));
    return bullet;
}

} // namespace Tarnwood

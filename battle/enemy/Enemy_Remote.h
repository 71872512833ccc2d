#pragma once

#include "battle/enemy/EnemyBase.h"

#include <string>

namespace Tarnwood {

class EnemyBullet;

/// The spitter: stands where it spawned and, from the start of its wave, lobs bullets (`_bulletFx` under
/// "Prefabs/Models/Bullet/", from `_bulletPos`, `_bulletCreateDelay` seconds into each wind-up) in an arc at where
/// the player stood at the launch. A bullet that lands hurts the player (the stage row's attack, shown as a spit,
/// not a claw) if the player is still alive, even when the spitter has died meanwhile. It does not react to hits.
class Enemy_Remote : public EnemyBase
{
public:
    /// The base's new life, waiting for its wave; then registered.
    void Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
              int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
              const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
              EnemyActionType startActionType) override;
    /// Idle, Die and Attack.
    void AddFSMState() override;
    /// Attacks at once.
    void StartWalk() override;
    /// The launch (CreateBullet).
    void StartAttack() override;
    /// A direct hit on the player (nothing calls it).
    void Attack(ClawDirection clawDir) override;
    /// No reaction.
    void AliveAfterHit(AnimatorBoneData* bone) override;

    /// Launches a bullet at the player's position now (nothing without a living player); answers it, or null.
    EnemyBullet* CreateBullet();
    /// Seconds from the start of the wind-up to the launch.
    float BulletCreateDelay() const { return _bulletCreateDelay; }

    ENGINE_FIELDS_DERIVED(Enemy_Remote, EnemyBase, _bulletFx, _bulletPos, _bulletCreateDelay)

private:
    std::string _bulletFx;
    engine::Ref<engine::Transform> _bulletPos;
    float _bulletCreateDelay = 0.5f;
};

} // namespace Tarnwood

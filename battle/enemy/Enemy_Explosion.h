#pragma once

#include "battle/enemy/EnemyBase.h"

#include <array>
#include <string>

namespace engine {
class Collider;
} // namespace engine

namespace Tarnwood {

/// The bloater: a walker that bursts at the end of its path or when it is killed. The blast (its effect
/// `_explosionFx` at `_explosionFxPos` and the explosion sound) hits every bone collider of a living enemy within the
/// stage row's `attackDis` (one hit of `attackToEnemy` per bone, so a bloater killed by a blast bursts in its turn)
/// and the player within the same distance (the stage row's `attack`), then the bloater is dead. It bursts once a
/// life: from the moment its blast begins it takes no more hits, neither from its own blast nor from a neighbour's.
class Enemy_Explosion : public EnemyBase
{
public:
    /// The base's new life, walking allowed, waiting for its wave, the blast's layer mask; then registered.
    void Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
              int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
              const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
              EnemyActionType startActionType) override;
    /// Idle, Walk, Die, Attack (the burst), Hit, JumpDown and ClimbUp.
    void AddFSMState() override;
    /// Climbs in, bursts where it stands, or walks.
    void StartWalk() override;
    /// The base's, and "MoveSpeed" from the stage speed within the constants' range.
    void InitAnimator() override;
    /// The animator's "JumpState".
    void ChangeJumpDownAnim(EnemyJumpAnimState state) override;
    /// The burst.
    void Attack(ClawDirection clawDir) override;
    /// The base's death by a hit without the push, and the burst.
    void DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                       const engine::Vector3& force) override;

    /// The blast (only while alive, once a life).
    void Explosion();
    /// Whether the blast of this life has begun.
    bool Exploded() const { return _exploded; }

    ENGINE_FIELDS_DERIVED(Enemy_Explosion, EnemyBase, _explosionFx, _explosionFxPos)

protected:
    /// Alive, its wave started, and not bursting.
    bool AcceptsHit() const override;

private:
    std::string _explosionFx;
    engine::Ref<engine::Transform> _explosionFxPos;
    std::array<engine::Collider*, 100> _hitResult{};
    int _layerMask = 0;
    bool _exploded = false;
};

} // namespace Tarnwood

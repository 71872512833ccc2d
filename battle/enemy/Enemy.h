#pragma once

#include "battle/enemy/EnemyBase.h"

namespace Tarnwood {

/// The walker: walks its path (climbing in, jumping down where the path says), reacts to hits, and claws the player
/// at the end of the path; a walker without speed or path attacks where it stands as soon as its wave starts.
class Enemy : public EnemyBase
{
public:
    /// The base's new life, walking allowed, waiting for its wave; then registered with EnemyCtrl.
    void Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
              int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
              const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
              EnemyActionType startActionType) override;
    /// Idle, Walk, Die, Attack, Hit, JumpDown and ClimbUp.
    void AddFSMState() override;
    /// Climbs in, attacks where it stands, or walks.
    void StartWalk() override;
    /// The base's, and "MoveSpeed" from the stage speed within the constants' range.
    void InitAnimator() override;
    /// The animator's "JumpState".
    void ChangeJumpDownAnim(EnemyJumpAnimState state) override;
    /// The claw on the player: the stage row's attack, shown from `clawDir`.
    void Attack(ClawDirection clawDir) override;

    ENGINE_FIELDS_INHERIT(Enemy, EnemyBase)
};

} // namespace Tarnwood

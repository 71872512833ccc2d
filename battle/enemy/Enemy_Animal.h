#pragma once

#include "battle/enemy/EnemyBase.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace Tarnwood {

/// The hound: a fast four-legged beast that runs its path and claws the player from its own side of the screen
/// (`_isTop`). Anything but a bullet hurts it `_explosiveDamageMulti` times as much. It does not jump or climb. When
/// it dies its animator plays the death while its body (`_bodyRig`, `_bodyCollider`) falls; the body lies still,
/// without a collider, while the hound lives.
class Enemy_Animal : public EnemyBase
{
public:
    /// The base's new life, walking allowed, waiting for its wave; registered; the body laid down.
    void Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
              int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
              const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
              EnemyActionType startActionType) override;
    /// The base's disposal, and the body laid down.
    void OnDispose() override;
    /// Idle, Walk, Die, Attack and Hit.
    void AddFSMState() override;
    /// Runs at once.
    void StartWalk() override;
    /// The base's, and "MoveSpeed" = stage speed / `_baseSpeed`.
    void InitAnimator() override;
    /// The claw on the player.
    void Attack(ClawDirection clawDir) override;
    /// Non-bullet damage multiplied, then the base's hit.
    void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
             const engine::Vector3& hitPoint, const engine::Vector3& force) override;
    /// As the base's, with the animator left on.
    void DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                       const engine::Vector3& force) override;

    /// The body asleep, its collider off and a trigger, no gravity.
    void LayBodyDown();
    /// The body under gravity with a solid collider.
    void LetBodyFall();
    /// Whether the beast strikes from the top of the screen.
    bool IsTop() const { return _isTop; }
    /// The multiplier on damage that is not a bullet's.
    float ExplosiveDamageMulti() const { return _explosiveDamageMulti; }

    ENGINE_FIELDS_DERIVED(Enemy_Animal, EnemyBase, _baseSpeed, _isTop, _bodyRig, _bodyCollider, _explosiveDamageMulti)

private:
    float _baseSpeed = 1.0f;
    bool _isTop = false;
    engine::Ref<engine::Rigidbody> _bodyRig;
    engine::Ref<engine::Collider> _bodyCollider;
    float _explosiveDamageMulti = 20.0f;
};

} // namespace Tarnwood

#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/view/fx/ClawDirection.h"
#include "battle/weapon/DamageTarget.h"
#include "core/fsm/FSM.h"
#include "core/update/TimerEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class EnemyBloodSlider;
class EnemyPathNode;
class PlayerCharacterController;
struct EnemyConfig;
struct EnemyStageConfig;

/// The base of every regular enemy: a pooled model with an animator, a rig of bone colliders (AnimatorBones), a
/// world-space health bar above its head and a behaviour machine, living many lives. A spawn node takes it from the
/// pool and initialises it from its enemy row, its stage row, its wave and its path; its kind registers it with
/// EnemyCtrl, which starts it when its wave starts. It walks the path (jumping down and climbing where the path
/// says), reacts to hits, attacks at the end of the path, and on death falls (a ragdoll, pushed by the killing
/// blow), reports the kill and goes back to the pool after `enemyDestroyDelay` seconds of real time.
///
/// Damage comes in through Hit alone: the kind's gate (alive, and its wave started), the body-part factor (a head
/// bone takes `headShotDamageMulti`), the blood effect, the health bar, the damage number of bullet hits, then the
/// death or the hit reaction. While the enemy lives its bone colliders are on the layer "DieEnemy"; from its death
/// on they are on "Enemy". The kinds (Enemy, Enemy_Animal, Enemy_Explosion, Enemy_Remote) register their states,
/// start their wave and attack in their own way. Main thread only.
class EnemyBase : public DamageTarget
{
public:
    EnemyBase();
    ~EnemyBase() override;

    /// Runs OnUpdate.
    void Update() override;
    /// Ends the pending destroy timer.
    void OnDestroy() override;

    // --- the kinds' operations, in their order ---

    /// The 0-based wave the enemy belongs to.
    virtual int WaveIndex() const { return _waveIndex; }
    virtual void SetWaveIndex(int waveIndex) { _waveIndex = waveIndex; }
    /// Whether the enemy lives (from Init until its death or disposal).
    virtual bool Alive() const { return _alive; }
    /// Also tags a living enemy's object kLiveTag and its head bones kLiveHeadTag (scripts aim at them with
    /// "aim tag:Enemy"); dead and parked enemies are untagged.
    virtual void SetAlive(bool alive);
    static constexpr std::string_view kLiveTag = "Enemy";
    static constexpr std::string_view kLiveHeadTag = "EnemyHead";
    /// The enemy's row.
    virtual const std::shared_ptr<const EnemyConfig>& Config() const { return _config; }
    virtual void SetConfig(std::shared_ptr<const EnemyConfig> config) { _config = std::move(config); }
    /// The enemy's tuning on the current stage.
    virtual const std::shared_ptr<const EnemyStageConfig>& StageConfig() const { return _stageConfig; }
    virtual void SetStageConfig(std::shared_ptr<const EnemyStageConfig> config) { _stageConfig = std::move(config); }
    /// A new life: the rows, the wave, the path (world positions and the node transforms, in order) and how the
    /// enemy enters the scene. Rows may be null (the enemy then has no health or tuning; logged by the spawner).
    virtual void Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
                      int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
                      const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
                      EnemyActionType startActionType);
    /// One frame: the behaviour machine.
    virtual void OnUpdate();
    /// The disposal: bar hidden, not alive, machine cleared, bones to their rest pose, back to the pool.
    virtual void OnDispose();
    /// Bones to their rest pose and the object back to the pool.
    virtual void Recycle();
    /// The states, the start in Idle, the animator, then the path.
    virtual void InitBehavior();
    /// Registers the kind's states.
    virtual void AddFSMState() {}
    /// The kind's start when its wave starts.
    virtual void StartWalk() {}
    /// Bones animated and the animator on (the kinds add their parameters).
    virtual void InitAnimator();
    /// Starts the machine in Idle.
    virtual void StartBehavior();
    /// Runs the machine's current state.
    virtual void UpdateBehavior();
    /// Switches the machine (a switch to the current state or to one the kind did not register does nothing).
    virtual void ChangeBehavior(EnemyBehaviorState state);
    /// Animator speed `speed` and integer "State" = `state`.
    virtual void ChangeAnim(EnemyAnimState state, float speed);
    /// The hit reaction's animator values: bool "Hit", floats "Hit_X" and "Hit_Y".
    virtual void ChangeHitAnim(bool hit, const engine::Vector2& direction);
    /// Walk at once, as having started walking in the normal way.
    virtual void WalkImmidiately();
    /// The jump's animator value, integer "JumpState" (nothing for kinds that do not jump).
    virtual void ChangeJumpDownAnim(EnemyJumpAnimState state) { (void)state; }
    /// Clears the machine: no current state, no states registered.
    virtual void DisposeBehavior();
    /// The ranged kind's launch.
    virtual void StartAttack() {}
    /// A blow on the player, shown from `clawDir`.
    virtual void Attack(ClawDirection clawDir) { (void)clawDir; }
    /// The one entry of damage; see the class comment. Hits on a dead enemy, or before its wave, are ignored.
    void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
             const engine::Vector3& hitPoint, const engine::Vector3& force) override;
    /// Health, sounds, blood, the bar and the damage number of one hit.
    virtual void ApplyDamage(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                             const engine::Vector3& hitPoint);
    /// The killing hit: death sound, ragdoll, kill events, dead layer, the push on the struck bone, Death.
    virtual void DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                               const engine::Vector3& force);
    /// A hit survived: the hit reaction, unless one plays or the enemy attacks, jumps or climbs.
    virtual void AliveAfterHit(AnimatorBoneData* bone);
    /// The blood effect at a hit point.
    virtual void CreateBloodFx(const engine::Vector3& hitPoint);
    /// The death of every kind (only while alive): bar hidden, not alive, Die, the kill reported, the death sound,
    /// and the return to the pool after `enemyDestroyDelay` seconds of real time.
    virtual void Death();
    /// Freezes walking.
    void StopMove() override;
    /// Walks again after StopMove (while alive).
    void ResumeMove() override;
    /// Health left.
    float TargetHealth() const override { return Health; }

    // --- for the game ---

    /// Disposes once (a second call does nothing).
    void Dispose();
    /// The body part of a bone, for the hit reaction.
    static EnemyBodyType GetHitBodyType(const AnimatorBoneData* bone);
    /// Every bone collider on a physics layer.
    void SetMuscleLayer(int layer);
    /// Hides the health bar.
    void DisposeBloodSlider();

    // --- state read by the states and other parts of the battle ---

    /// The model's animator, or null.
    engine::Animator* Animator() const;
    /// The bone rig, or null.
    AnimatorBones* Bones() const;
    /// The health bar, or null before the first Init.
    EnemyBloodSlider* BloodSlider() const;
    /// The behaviour machine.
    OrvelFramework::FSM<EnemyBehaviorState>& Fsm() { return _fsm; }
    /// The current behaviour.
    EnemyBehaviorState CurrentState() const { return _fsm.CurrentStateId(); }
    /// What the animator's base layer plays (a blank info without an animator).
    engine::AnimatorStateInfo BaseLayerState() const;
    /// Whether the base layer plays the state `name` (its normalised time in `normalizedTime` when given).
    bool BaseLayerIs(std::string_view name, float* normalizedTime = nullptr) const;
    /// How the enemy entered the scene.
    EnemyActionType StartActionType() const { return _startActionType; }
    /// The jump-down node being used, or null.
    EnemyPathNode* GetCurrentPathNode() const;
    void SetCurrentPathNode(EnemyPathNode* node);
    /// Whether Dispose has run in this life.
    bool HasDispose() const { return _hasDispose; }
    /// Whether the enemy's wave has started (hits count only then).
    bool BehaviorEnable() const { return _behaviorEnable; }
    /// Whether the destroy timer is pending.
    bool HasDestroyTimer() const { return _destroyTimer.Enable(); }
    /// The point attacks turn to: the game's focus point, else the player's (null when there is neither).
    static engine::Transform* FocusTarget();
    /// The player character, or null outside a battle.
    static PlayerCharacterController* Player();
    /// Turns the enemy along `dir` (nothing for a zero vector).
    void Face(const engine::Vector3& dir);
    /// Faces the focus target along the full 3D direction.
    void FaceFocusTarget();

    /// World positions of the path nodes, in order.
    std::vector<engine::Vector3> PathNodePosList;
    /// The path nodes' transforms, in the same order.
    std::vector<engine::Ref<engine::Transform>> PathNodeTransList;
    /// The path node being walked to.
    int CurrentNodeIndex = 0;
    /// Current health.
    float Health = 0.0f;
    /// The body part of the hit that started the current reaction.
    EnemyBodyType CurrentHitBodyType = EnemyBodyType::None;
    /// A hit reaction plays.
    bool InHit = false;
    /// The enemy has started walking its path in the normal way.
    bool HasWalk = false;
    /// Walking may move the enemy.
    bool EnableWalk = false;

    ENGINE_FIELDS_DERIVED(EnemyBase, DamageTarget, _animator, _animatorBones, _bloodRoot)

protected:
    /// The kind's gate of a hit: alive and its wave started.
    virtual bool AcceptsHit() const { return _alive && _behaviorEnable; }
    /// Animator off and the bones to a ragdoll on the layer "Enemy".
    void BecomeRagdoll(bool animatorOff);
    /// Plays a sound clip once.
    static void PlaySound(std::string_view clip);
    /// The walkers' start of their wave: climb in when the enemy enters that way; otherwise, while alive, attack
    /// where it stands when it cannot walk (no speed or no path), else walk.
    void StartWalkOnPath();
    /// The animator's "MoveSpeed" for a walker: the stage speed within the constants' `enemyMoveSpeedRange`, 0 to 1.
    void SetRangedMoveSpeed();
    /// A blow of `damage` on the player shown from `clawDir` (nothing without a player).
    void HitPlayer(float damage, ClawDirection clawDir, bool isClaw) const;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimatorBones> _animatorBones;
    engine::Ref<engine::Transform> _bloodRoot;
    OrvelFramework::FSM<EnemyBehaviorState> _fsm;
    engine::Ref<EnemyBloodSlider> _bloodSlider;
    bool _hasDispose = false;
    EnemyActionType _startActionType = EnemyActionType::None;
    engine::Ref<EnemyPathNode> _currentPathNode;
    int _waveIndex = 0;
    bool _alive = false;
    std::shared_ptr<const EnemyConfig> _config;
    std::shared_ptr<const EnemyStageConfig> _stageConfig;
    /// The kind's wave has started.
    bool _behaviorEnable = false;
    /// The pending return to the pool after death.
    ArcadeFramework::TimerEventHandle _destroyTimer;
};

} // namespace Tarnwood

#pragma once

#include "battle/boss/BossBase.h"
#include "battle/boss/BossTypes.h"
#include "core/events/EventArgs.h"
#include "core/fsm/FSM.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace Tarnwood {

class AnimatorBones;
class WeakPointGroupView;
struct BossStageConfig;

/// The melee boss of a boss stage. It stands where its creator stands and does not walk: it waits out the row's
/// interval, then plays the next attack of its cycle (`_attackAnimList`, which opens with its second entry). In the
/// middle of each attack its clip calls the slow-down (the attack almost stops and the attack's group of weak points
/// shows); breaking every weak point of that group interrupts the attack, otherwise the blow lands on the player.
/// Bullets, grenades and blasts take its health by the row's ratios; the battle model carries it to the HUD; at 0
/// the boss falls as a ragdoll and the mission is won.
///
/// Animator: ints "State" (BossNormalAnimType) and "AttackType" (BossAttackAnimType), float "AttackSpeed" scaling
/// the attack clips, a state "Hit" on layer 0, attack clips with the events OnAttackSlowDown then OnApplyDamage
/// (received by BossAnimEvent) and BossAttackStateBehavior on the attack sub-state machine. Main thread only.
class CloseBoss : public BossBase
{
public:
    CloseBoss();
    ~CloseBoss() override;

    void Update() override;
    void OnDestroy() override;

    /// Prepares a boss from the pool for a battle: alive, behaviour off, health from the battle model, the states,
    /// the weak-point groups (the always-shown one shown), the bones on "DieEnemy", the two subscriptions.
    void Init(std::shared_ptr<const BossStageConfig> stageConfig);
    /// Removes the two subscriptions (the creator calls it before giving the boss back).
    void Dispose();

    using BossBase::Hit;
    void Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
             const engine::Vector3& hitPoint) override;
    void Attack() override;
    void OnDeath() override;
    /// The health rule: ratio by body part, weak-point factor, sound, health to the battle model, damage number.
    virtual void ApplyDamage(float damage, float damageMulti, float weakPointMulti, DamageSource damageSource,
                             AnimatorBoneData* bone, const engine::Vector3& hitPoint);

    /// The blow of the current attack (only in Attack): weak window closed, the player hit while alive.
    void ApplyAttackDamage();
    /// "AttackSpeed".
    void ChangeAttackSpeed(float speed);
    /// Shows the group of the current attack and raises event 39 with its transform.
    void ShowAttackWeakPoint();
    /// Hides the group of the current attack.
    void HideAttackWeakPoint();
    /// The first step of an attack: the next entry of the cycle to "AttackType".
    void PlayNextAttack();
    /// An attack's group broke: to Hit, attack speed back, group hidden.
    void InterruptAttack();
    /// Switches the behaviour state.
    void ChangeBehavior(BossBehaviorType state);

    /// Nothing in the game calls these.
    void StartBehavior() { EnableBehavior = true; }
    void SetMuscleLayer(int layer);
    void AttackSlowDown();
    void RecoverAttackSpeed();

    /// Animator values (nothing without an animator).
    void SetAnimState(BossNormalAnimType state);
    void SetAttackType(BossAttackAnimType type);
    int AttackTypeValue() const;

    bool IsAlive() const { return Alive; }
    float TargetHealth() const override { return Health; }
    engine::Transform* ReviewTarget() override;
    float ReviewScale() const override { return _reviewScale; }
    const std::shared_ptr<const BossStageConfig>& StageConfig() const { return _stageConfig; }
    engine::Animator* Animator() const;
    AnimatorBones* Bones() const;
    BossBehaviorType CurrentState() const { return _fsm.CurrentStateId(); }
    BossAttackAnimType CurrentAttackType() const { return _currentAttackAnimType; }
    int CurrentAttackIndex() const { return _currentAttackAnimTypeIndex; }
    const std::vector<WeakPointGroupView*>& AllWeakPointGroups() const { return _allWeakPointGroup; }
    const std::vector<WeakPointGroupView*>& ActiveWeakPointGroups() const { return _activeWeakPointGroup; }
    const std::vector<BossAttackAnimType>& AttackAnimList() const { return _attackAnimList; }
    void SetAttackAnimList(std::vector<BossAttackAnimType> list) { _attackAnimList = std::move(list); }
    /// Whether the base layer plays `name` (its normalised time in `normalizedTime`).
    bool BaseLayerIs(std::string_view name, float* normalizedTime = nullptr) const;

    bool Alive = false;
    bool EnableBehavior = false;
    float Health = 0.0f;

    ENGINE_FIELDS_DERIVED(CloseBoss, BossBase, _attackAnimList, _animator, _animatorBones, _bloodRoot, _reviewRoot,
                          _reviewScale)

private:
    void OnAttackAnimEnd(const BaseEventArgs& args);
    void OnWaveStart(const BaseEventArgs& args);
    void DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone);
    WeakPointGroupView* GroupOf(WeakPointGroupShowConditionType condition) const;
    void ShowGroup(WeakPointGroupShowConditionType condition);
    void HideGroup(WeakPointGroupShowConditionType condition);
    void RemoveActive(WeakPointGroupView* view);
    void Subscribe(bool on);

    std::vector<BossAttackAnimType> _attackAnimList;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimatorBones> _animatorBones;
    engine::Ref<engine::Transform> _bloodRoot;
    // The part of the body the final kill's review camera frames, and how far back it stands (template).
    engine::Ref<engine::Transform> _reviewRoot;
    float _reviewScale = 1.0f;
    OrvelFramework::FSM<BossBehaviorType> _fsm;
    std::shared_ptr<const BossStageConfig> _stageConfig;
    int _currentAttackAnimTypeIndex = 0;
    std::vector<WeakPointGroupView*> _allWeakPointGroup;
    std::vector<WeakPointGroupView*> _activeWeakPointGroup;
    BossAttackAnimType _currentAttackAnimType = BossAttackAnimType::None;
    bool _subscribed = false;
    bool _emptyListLogged = false;
};

} // namespace Tarnwood

/*
 * Runs the melee boss's battle from the pool to its death. Init resets it and it waits until the
 * wave-start event turns the behaviour on. Update then drives the state machine: Idle calls
 * Attack, the clip's events call AttackSlowDown and ApplyAttackDamage, and the animator's exit
 * event returns it to the earlier state. Damage enters through Hit, passes the weak points to
 * ApplyDamage and, at zero health, reaches OnDeath through DeathAfterHit. _currentAttackAnimType
 * ties the attack to its weak-point group, and Alive shuts out hits after death.
 */
#include "battle/boss/CloseBoss.h"

#include "battle/boss/BossStates.h"
#include "battle/boss/WeakPointGroupView.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIDamageFx.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/BossStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

namespace {

const auto kBase = engine::RegisterComponent<BossBase, DamageTarget>("Tarnwood.BossBase");
const auto kRegistration = engine::RegisterComponent<CloseBoss, BossBase>("Tarnwood.CloseBoss");

void PlaySound(const std::string& clip)
{
    AudioCtrl::Instance().PlayMultipleSound(clip, false, 1.0f);
}

} // namespace

CloseBoss::CloseBoss() = default;

CloseBoss::~CloseBoss() = default;

void CloseBoss::Update()
{
    // While this is off no state advances, so the Idle timer does not count before the wave
    // starts.
    if (EnableBehavior) {
        _fsm.Update();
    }
}

void CloseBoss::OnDestroy()
{
    Dispose();
    // The states hold a plain pointer to this boss, so they are dropped along with it.
    _fsm.Clear();
}

// --- life ---

void CloseBoss::Init(std::shared_ptr<const BossStageConfig> stageConfig)
{
    _stageConfig = std::move(stageConfig);
    Alive = true;
    EnableBehavior = false;
    // Health comes from the battle model, not from the row: BossMaxHealth has to be set before the
    // boss is made.
    Health = GameCtrl::Instance().GameModel().BossMaxHealth;
    _currentAttackAnimType = BossAttackAnimType::None;
    if (_attackAnimList.empty() && !_emptyListLogged) {
        _emptyListLogged = true;
        engine::Log::Error("Boss '" + GetGameObject()->Name() + "' has no attacks: it never attacks.");
    }

    // A boss reused from the pool fell as a ragdoll in its last battle: it stands up animated again.
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->DisableBones(false);
        bones->ResetBones();
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }

    // A pooled boss keeps its states from the first Init; only the start in Idle is repeated for
    // each battle.
    if (_fsm.IsEmpty()) {
        _fsm.AddState(BossBehaviorType::Idle, std::make_shared<Behavior_Idle_CloseBoss>(&_fsm, this));
        _fsm.AddState(BossBehaviorType::Walk, std::make_shared<Behavior_Walk_CloseBoss>(&_fsm, this));
        _fsm.AddState(BossBehaviorType::Attack, std::make_shared<Behavior_Attack_CloseBoss>(&_fsm, this));
        _fsm.AddState(BossBehaviorType::Die, std::make_shared<Behaivor_Die_CloseBoss>(&_fsm, this));
        _fsm.AddState(BossBehaviorType::Hit, std::make_shared<Behavior_Interrupt_CloseBoss>(&_fsm, this));
    }
    // Idle's Enter copies the attack interval from the row, so _stageConfig has to be assigned
    // before this.
    _fsm.StartState(BossBehaviorType::Idle);

    // Both lists hold plain pointers to views among the boss's children and own nothing; they are
    // rebuilt at each Init.
    _allWeakPointGroup = GetGameObject()->GetComponentsInChildren<WeakPointGroupView>(false);
    _activeWeakPointGroup.clear();
    for (WeakPointGroupView* view : _allWeakPointGroup) {
        if (view->ConditionType == WeakPointGroupShowConditionType::None) {
            view->Init([this, view] { RemoveActive(view); });
        } else {
            view->Init([this, view] {
                // InterruptAttack hides the current attack's group, which usually removes this
                // view already. The removal after it covers a view that GroupOf did not pick, and
                // does nothing if the view is gone.
                InterruptAttack();
                RemoveActive(view);
            });
        }
    }
    ShowGroup(WeakPointGroupShowConditionType::None);

    // The living boss keeps its bones on DieEnemy; OnDeath moves them to Enemy.
    SetMuscleLayer(engine::LayerMask::NameToLayer(Layers::DieEnemy));
    Subscribe(true);
}

void CloseBoss::Dispose()
{
    Subscribe(false);
}

void CloseBoss::Subscribe(bool on)
{
    // Makes repeated calls harmless: the creator's Dispose may be followed by the one in
    // OnDestroy, and a second Init adds no duplicate handlers.
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    EventDispatcher& events = EventDispatcher::Instance();
    if (on) {
        events.AddListener(EnumEventType::Event_Boss_AttackAnimEnd, EventHandler(this, &CloseBoss::OnAttackAnimEnd));
        events.AddListener(EnumEventType::Event_Game_StartWave, EventHandler(this, &CloseBoss::OnWaveStart));
    } else {
        events.RemoveListener(EnumEventType::Event_Boss_AttackAnimEnd, EventHandler(this, &CloseBoss::OnAttackAnimEnd));
        events.RemoveListener(EnumEventType::Event_Game_StartWave, EventHandler(this, &CloseBoss::OnWaveStart));
    }
}

void CloseBoss::OnWaveStart(const BaseEventArgs&)
{
    EnableBehavior = true;
}

// --- the attack cycle ---

void CloseBoss::ChangeBehavior(BossBehaviorType state)
{
    _fsm.ChangeState(state);
}

void CloseBoss::Attack()
{
    // With no attacks the boss stays in Idle. The Attack state has no timer of its own and would
    // wait for a clip that never starts.
    if (_attackAnimList.empty()) {
        return;
    }
    ChangeBehavior(BossBehaviorType::Attack);
}

void CloseBoss::PlayNextAttack()
{
    if (_attackAnimList.empty()) {
        return;
    }
    // The index moves before it is used. With three attacks and a starting index of 0, the order
    // is 1, 2, 0, 1; with a single attack it wraps to 0 each time.
    int index = _currentAttackAnimTypeIndex + 1;
    if (index >= static_cast<int>(_attackAnimList.size())) {
        index = 0;
    }
    _currentAttackAnimTypeIndex = index;
    _currentAttackAnimType = _attackAnimList[static_cast<size_t>(index)];
    SetAttackType(_currentAttackAnimType);
}

void CloseBoss::ChangeAttackSpeed(float speed)
{
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat("AttackSpeed", speed);
    }
}

void CloseBoss::AttackSlowDown()
{
    // The clip still runs towards its blow, a hundred times slower: 0.05 s of clip lasts 5 s. That
    // stretch is the player's time to break the group.
    ChangeAttackSpeed(0.01f);
    ShowAttackWeakPoint();
}

void CloseBoss::RecoverAttackSpeed()
{
    ChangeAttackSpeed(1.0f);
    HideAttackWeakPoint();
}

namespace {

// The weak-point condition that belongs to an attack; None for the types that show nothing.
WeakPointGroupShowConditionType ConditionOf(BossAttackAnimType type)
{
    switch (type) {
    case BossAttackAnimType::Attack_Left:
        return WeakPointGroupShowConditionType::Attack_Left;
    case BossAttackAnimType::Attack_Right:
        return WeakPointGroupShowConditionType::Attack_Right;
    case BossAttackAnimType::Attack_Heavy:
        return WeakPointGroupShowConditionType::Attack_Heavy;
    default:
        return WeakPointGroupShowConditionType::None;
    }
}

} // namespace

void CloseBoss::ShowAttackWeakPoint()
{
    const WeakPointGroupShowConditionType condition = ConditionOf(_currentAttackAnimType);
    // None is also the condition of the always-shown group. Without this return, an attack type
    // with no group of its own would find that one and announce it.
    if (condition == WeakPointGroupShowConditionType::None) {
        return;
    }
    WeakPointGroupView* view = GroupOf(condition);
    if (view == nullptr) {
        return;
    }
    ShowGroup(condition);
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<engine::Ref<engine::Transform>>(
        EnumEventType::Event_Boss_ShowWeakPoint, engine::Ref<engine::Transform>(view->GetTransform())));
}

void CloseBoss::HideAttackWeakPoint()
{
    const WeakPointGroupShowConditionType condition = ConditionOf(_currentAttackAnimType);
    // The same guard for hiding: None would take away the always-shown group.
    if (condition != WeakPointGroupShowConditionType::None) {
        HideGroup(condition);
    }
}

void CloseBoss::ApplyAttackDamage()
{
    // A clip event can still arrive after an interruption or death has changed the state; such a
    // blow must not land.
    if (_fsm.CurrentStateId() != BossBehaviorType::Attack) {
        return;
    }
    ChangeAttackSpeed(1.0f);
    HideAttackWeakPoint();
    // An empty BossBase operation that this class does not override; the line above does the
    // actual hiding.
    HideWeakPoint();
    PlayerCharacterController* player = PlayerCtrl::Instance().Player();
    if (player != nullptr && player->Alive()) {
        player->Hit(_stageConfig != nullptr ? _stageConfig->attack : 0.0f, ClawDirection::Center,
                    GetTransform()->Position(), true);
    }
}

void CloseBoss::OnAttackAnimEnd(const BaseEventArgs&)
{
    // Only an attack that ran its course goes back: a boss that fell or was interrupted meanwhile stays put.
    if (AttackTypeValue() > 0 && _fsm.CurrentStateId() == BossBehaviorType::Attack) {
        // In the normal cycle the previous state is Idle, whose Enter restarts the wait for the
        // next attack.
        _fsm.ChangeState(_fsm.PreviousStateId());
    }
    // Runs for interrupted attacks as well: Break (-1) fails the test above, so the boss stays in
    // Hit and only the animator's integer returns to 0.
    SetAttackType(BossAttackAnimType::None);
}

void CloseBoss::InterruptAttack()
{
    // Leaving Attack first makes ApplyAttackDamage ignore a late blow. The speed must then come
    // back from 0.01, or the animator would crawl through the rest of the attack.
    ChangeBehavior(BossBehaviorType::Hit);
    ChangeAttackSpeed(1.0f);
    HideAttackWeakPoint();
}

// --- weak-point groups ---

WeakPointGroupView* CloseBoss::GroupOf(WeakPointGroupShowConditionType condition) const
{
    // The first match wins, so each condition should have one group; a second with the same
    // condition is never shown through here.
    for (WeakPointGroupView* view : _allWeakPointGroup) {
        if (view->ConditionType == condition) {
            return view;
        }
    }
    return nullptr;
}

void CloseBoss::ShowGroup(WeakPointGroupShowConditionType condition)
{
    WeakPointGroupView* view = GroupOf(condition);
    if (view == nullptr || view->Group() == nullptr) {
        return;
    }
    view->Group()->Show();
    // Showing a group twice keeps a single entry, so RemoveActive and the loop in Hit meet each
    // view once.
    if (std::find(_activeWeakPointGroup.begin(), _activeWeakPointGroup.end(), view) == _activeWeakPointGroup.end()) {
        _activeWeakPointGroup.push_back(view);
    }
}

void CloseBoss::HideGroup(WeakPointGroupShowConditionType condition)
{
    WeakPointGroupView* view = GroupOf(condition);
    if (view == nullptr) {
        return;
    }
    if (view->Group() != nullptr) {
        view->Group()->Hide();
    }
    // Done even when the view has no group object, so the active list never keeps a hidden view.
    RemoveActive(view);
}

void CloseBoss::RemoveActive(WeakPointGroupView* view)
{
    _activeWeakPointGroup.erase(std::remove(_activeWeakPointGroup.begin(), _activeWeakPointGroup.end(), view),
                                _activeWeakPointGroup.end());
}

// --- damage ---

void CloseBoss::Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                    const engine::Vector3& hitPoint)
{
    // Shots at the fallen ragdoll end here, so they neither change the health nor win the mission
    // again.
    if (!Alive) {
        return;
    }
    float weakPointMulti = 1.0f;
    // Only bullets are tested against weak points; other sources keep a factor of 1.
    if (damageSource == DamageSource::Bullet) {
        const float ratio = _stageConfig != nullptr ? _stageConfig->weakPointDamageRatio : 1.0f;
        // A copy: breaking a weak point may change the active list.
        const std::vector<WeakPointGroupView*> groups = _activeWeakPointGroup;
        for (WeakPointGroupView* view : groups) {
            WeakPointBase* weakPoint = nullptr;
            if (view->Group() != nullptr && view->Group()->Check(hitPoint, weakPoint)) {
                weakPointMulti = ratio;
                // With damage 10, damageMulti 1.5 and a ratio of 2, the weak point takes 30; the
                // boss loses that 30 times its body-part ratio below. If this breaks the group,
                // its callback may interrupt the attack before the boss's own health drops.
                weakPoint->Hit(damage * damageMulti * ratio);
                OnWeakPointHit();
                // One bullet counts for one group, the first active one that contains the hit
                // point.
                break;
            }
        }
    }
    ApplyDamage(damage, damageMulti, weakPointMulti, damageSource, bone, hitPoint);
    if (Health <= 0.0f) {
        DeathAfterHit(damageSource, bone);
    }
}

void CloseBoss::ApplyDamage(float damage, float damageMulti, float weakPointMulti, DamageSource damageSource,
                            AnimatorBoneData* bone, const engine::Vector3& hitPoint)
{
    // A hit without a bone counts as a body hit.
    const bool head = bone != nullptr && bone->GroupType == BonesGroupType::Head;
    float ratio = 1.0f;
    if (_stageConfig != nullptr) {
        ratio = head ? _stageConfig->headDamageRatio : _stageConfig->bodyDamageRatio;
    }
    PlaySound(std::string(head ? GameAudio::enemyHeadShot : GameAudio::enemyBodyShot));
    // A head ratio of 2, damageMulti 1 and a weak-point factor of 1.5 give 3, so 10 damage takes
    // 30 health. Any product above 1 also marks the damage number.
    const float multi = ratio * damageMulti * weakPointMulti;
    const float dealt = multi * damage;
    // Nothing clamps here: 20 health less 30 sends -10 to the battle model, until DeathAfterHit
    // sets it to 0.
    Health -= dealt;
    GameCtrl::Instance().SetBossHealth(Health);
    if (damageSource == DamageSource::Bullet) {
        UIController* ui = UIController::Instance();
        engine::Transform* root = ui != nullptr ? ui->GameRoot() : nullptr;
        if (UIDamageFx* number = BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, root)) {
            number->Init(hitPoint, dealt, multi > 1.0f);
        }
    }
}

void CloseBoss::DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone)
{
    PlaySound(std::string(GameAudio::enemyDeath) + std::to_string(engine::Random::Range(1, 4)));
    // The ragdoll falls on its own: the animator stops writing the pose.
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->SetActive(true);
    }
    // Alive is still true while these events go out; OnDeath clears it afterwards.
    RaiseKillEvents(damageSource, bone);
    Health = 0.0f;
    GameCtrl::Instance().SetBossHealth(Health);
    OnDeath();
}

void CloseBoss::OnDeath()
{
    // OnDeath can also be called directly; the guard keeps the success event and GameSuccess to
    // one run per life.
    if (!Alive) {
        return;
    }
    SetMuscleLayer(engine::LayerMask::NameToLayer(Layers::Enemy));
    Alive = false;
    ChangeAttackSpeed(1.0f);
    HideAttackWeakPoint();
    // Die replaces whatever state was active, so a pending blow is refused and an interrupted boss
    // no longer returns to Idle.
    ChangeBehavior(BossBehaviorType::Die);
    PlaySound(std::string(GameAudio::zombieDeath) + std::to_string(engine::Random::Range(0, 2)));
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Mission_Success));
    GameCtrl::Instance().GameSuccess();
}

// --- helpers ---

void CloseBoss::SetMuscleLayer(int layer)
{
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->SetLayers(layer);
    }
}

void CloseBoss::SetAnimState(BossNormalAnimType state)
{
    if (engine::Animator* animator = _animator.Get()) {
        // The enum's numbers are the animator's own values (Hit is sent as 2), so renumbering the
        // enum would break its transitions.
        animator->SetInteger("State", static_cast<int>(state));
    }
}

void CloseBoss::SetAttackType(BossAttackAnimType type)
{
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetInteger("AttackType", static_cast<int>(type));
    }
}

int CloseBoss::AttackTypeValue() const
{
    engine::Animator* animator = _animator.Get();
    // Without an animator this reads 0, the value of None, so OnAttackAnimEnd does not change the
    // state.
    return animator != nullptr ? animator->GetInteger("AttackType") : 0;
}

engine::Transform* CloseBoss::ReviewTarget()
{
    // Falls back to the boss's own transform when the template names no review part.
    return _reviewRoot.Get() != nullptr ? _reviewRoot.Get() : GetTransform();
}

engine::Animator* CloseBoss::Animator() const
{
    return _animator.Get();
}

AnimatorBones* CloseBoss::Bones() const
{
    return _animatorBones.Get();
}

bool CloseBoss::BaseLayerIs(std::string_view name, float* normalizedTime) const
{
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return false;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(name)) {
        return false;
    }
    // Written only when the name matches; otherwise the caller's value stays as it was, such as
    // the 0 the interrupt state starts from.
    if (normalizedTime != nullptr) {
        *normalizedTime = info.normalizedTime;
    }
    return true;
}

} // namespace Tarnwood

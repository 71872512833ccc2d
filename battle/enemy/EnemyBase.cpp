/*
 * Runs the shared life of a pooled enemy: set-up, behaviour, damage, death and return to the pool.
 * Init resets the state left by the previous life, and the wave start opens the hit gate through
 * `_behaviorEnable`. Hit then applies damage and branches into a reaction or into Death, which
 * starts a timer that ends in Dispose. `_alive` guards against dying twice and `_hasDispose`
 * against being disposed twice, and both are reset by Init. The rows, the animator, the bones and
 * the health bar may be missing, and the code then falls back to defaults or skips that step.
 */
#include "battle/enemy/EnemyBase.h"

#include "battle/enemy/EnemyBloodSlider.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/EnemyPathNode.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/view/fx/UIDamageFx.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/assets/PrefabName.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<EnemyBase, DamageTarget>("Tarnwood.EnemyBase");

// The constants the enemies read, with the values a missing constants asset falls back to.
float HeadShotDamageMulti()
{
    // Without constants the factor is 1, so a head shot hurts no more than a body shot.
    const auto& config = ConstantMgr::Config();
    return config != nullptr ? config->headShotDamageMulti : 1.0f;
}

float EnemyDestroyDelay()
{
    const auto& config = ConstantMgr::Config();
    return config != nullptr ? config->enemyDestroyDelay : 3.0f;
}

} // namespace

EnemyBase::EnemyBase() = default;

EnemyBase::~EnemyBase() = default;

void EnemyBase::Update()
{
    OnUpdate();
}

void EnemyBase::OnDestroy()
{
    // The timer's callback captures `this`, so it must not stay pending once the object is
    // destroyed.
    _destroyTimer.ForceEnd();
    _destroyTimer.Reset();
    _fsm.Clear();
}

// --- life ---

void EnemyBase::Init(std::shared_ptr<const EnemyConfig> config, std::shared_ptr<const EnemyStageConfig> stageConfig,
                     int waveIndex, const std::vector<engine::Vector3>& pathNodeArray,
                     const std::vector<engine::Ref<engine::Transform>>& pathNodeTransArray,
                     EnemyActionType startActionType)
{
    _startActionType = startActionType;
    SetConfig(std::move(config));
    SetStageConfig(std::move(stageConfig));
    SetWaveIndex(waveIndex);
    SetAlive(true);
    InHit = false;
    // Without a stage row health starts at 0, so the first accepted hit of zero or more damage
    // kills.
    Health = _stageConfig != nullptr ? _stageConfig->health : 0.0f;

    // Must follow the rows, because a kind's InitAnimator may read the stage speed. The path is
    // filled in only below, so the start in Idle cannot rely on it.
    InitBehavior();
    _currentPathNode = nullptr;
    CurrentNodeIndex = 0;
    PathNodePosList.assign(pathNodeArray.begin(), pathNodeArray.end());
    PathNodeTransList.assign(pathNodeTransArray.begin(), pathNodeTransArray.end());

    // Undoes the layer that BecomeRagdoll set when the previous life ended.
    SetMuscleLayer(engine::LayerMask::NameToLayer(Layers::DieEnemy));

    // The bar is fetched only when the enemy has none. DisposeBloodSlider hides it but keeps the
    // reference, so later lives reuse the same one.
    if (_bloodSlider.Get() == nullptr) {
        engine::GameObject* bar = engine::PoolManager::Instance().Get(PrefabName::enemyBloodSlider);
        EnemyBloodSlider* slider = bar != nullptr ? bar->GetComponent<EnemyBloodSlider>() : nullptr;
        if (slider == nullptr) {
            engine::Log::Error(std::string("No health bar at '") + PrefabName::enemyBloodSlider.c_str() +
                               "' (or it has no EnemyBloodSlider): the enemy shows none.");
            // A pooled object without the slider component is handed back, since nothing here
            // would keep hold of it.
            if (bar != nullptr) {
                engine::PoolManager::Instance().Return(bar);
            }
        } else {
            engine::Transform* parent = _bloodRoot.Get() != nullptr ? _bloodRoot.Get() : GetTransform();
            engine::Transform* t = bar->GetTransform();
            t->SetParent(parent, false);
            t->SetLocalPosition(engine::Vector3::zero);
            t->SetLocalEulerAngles(engine::Vector3::zero);
            t->SetLocalScale(engine::Vector3::one);
            _bloodSlider = slider;
        }
    }
    // Runs for a reused bar as well as a new one, so the bar starts from this life's health.
    if (EnemyBloodSlider* slider = _bloodSlider.Get()) {
        slider->Init(Health);
    }
    // Allows Dispose to work again, once for this life.
    _hasDispose = false;
}

void EnemyBase::OnUpdate()
{
    UpdateBehavior();
}

void EnemyBase::SetAlive(bool alive)
{
    _alive = alive;
    constexpr std::string_view kUntagged = "Untagged";
    GetGameObject()->SetTag(std::string(alive ? kLiveTag : kUntagged));
    if (AnimatorBones* bones = _animatorBones.Get()) {
        for (AnimatorBoneData* bone : bones->Bones()) {
            // Only head bones are retagged along with the root object; bones of other groups keep
            // the tag they have.
            if (bone != nullptr && bone->GroupType == BonesGroupType::Head) {
                bone->GetGameObject()->SetTag(std::string(alive ? kLiveHeadTag : kUntagged));
            }
        }
    }
}

void EnemyBase::Dispose()
{
    if (_hasDispose) {
        return;
    }
    // Set before the work starts, so a Dispose call made while OnDispose is running returns at
    // once.
    _hasDispose = true;
    OnDispose();
}

void EnemyBase::OnDispose()
{
    DisposeBloodSlider();
    SetAlive(false);
    DisposeBehavior();
    Recycle();
    // Disposal can come before the death delay has run out. A timer left pending would then
    // dispose the enemy in its next life.
    _destroyTimer.ForceEnd();
    _destroyTimer.Reset();
}

void EnemyBase::Recycle()
{
    // The pose is reset before the return, so the next user of the pooled object does not get a
    // fallen ragdoll.
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->ResetBones();
    }
    engine::PoolManager::Instance().Return(GetGameObject());
}

// --- behaviour ---

void EnemyBase::InitBehavior()
{
    // The states must be registered before StartBehavior, which starts the machine in Idle.
    AddFSMState();
    StartBehavior();
    InitAnimator();
}

void EnemyBase::InitAnimator()
{
    // Reverses BecomeRagdoll: an enemy that died in its last life comes back with its bones
    // released and its animator off.
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->DisableBones(false);
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
}

void EnemyBase::StartBehavior()
{
    _fsm.StartState(EnemyBehaviorState::Idle);
}

void EnemyBase::UpdateBehavior()
{
    _fsm.Update();
}

void EnemyBase::ChangeBehavior(EnemyBehaviorState state)
{
    _fsm.ChangeState(state);
}

void EnemyBase::ChangeAnim(EnemyAnimState state, float speed)
{
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetSpeed(speed);
        animator->SetInteger("State", static_cast<int>(state));
    }
}

void EnemyBase::ChangeHitAnim(bool hit, const engine::Vector2& direction)
{
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Hit", hit);
        // The direction is written only when a reaction begins; ending one leaves the last values
        // in the animator.
        if (hit) {
            animator->SetFloat("Hit_X", direction.x);
            animator->SetFloat("Hit_Y", direction.y);
        }
    }
}

void EnemyBase::WalkImmidiately()
{
    // Leaves `_behaviorEnable` alone, so an enemy sent walking this way before its wave starts
    // still ignores hits.
    ChangeBehavior(EnemyBehaviorState::Walk);
    HasWalk = true;
}

void EnemyBase::DisposeBehavior()
{
    _fsm.Clear();
}

void EnemyBase::StopMove()
{
    EnableWalk = false;
}

void EnemyBase::ResumeMove()
{
    // A dead enemy stays frozen, even when the stop was issued while it was alive.
    if (_alive) {
        EnableWalk = true;
    }
}

// --- damage ---

void EnemyBase::Hit(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                    const engine::Vector3& hitPoint, const engine::Vector3& force)
{
    if (!AcceptsHit()) {
        return;
    }
    ApplyDamage(damage, damageMulti, damageSource, bone, hitPoint);
    // Health has already been reduced by ApplyDamage, and exactly 0 counts as death.
    if (Health <= 0.0f) {
        DeathAfterHit(damageSource, bone, hitPoint, force);
    } else {
        AliveAfterHit(bone);
    }
}

void EnemyBase::ApplyDamage(float damage, float damageMulti, DamageSource damageSource, AnimatorBoneData* bone,
                            const engine::Vector3& hitPoint)
{
    const bool head = bone != nullptr && bone->GroupType == BonesGroupType::Head;
    const float bodyMulti = head ? HeadShotDamageMulti() : 1.0f;
    PlaySound(head ? GameAudio::enemyHeadShot : GameAudio::enemyBodyShot);
    // The two factors multiply: with a head factor of 2, a `damageMulti` of 1.5 and 10 damage,
    // `multi` is 3 and the hit takes 30.
    const float multi = bodyMulti * damageMulti;
    const float amount = multi * damage;
    Health -= amount;
    CreateBloodFx(hitPoint);
    if (EnemyBloodSlider* slider = _bloodSlider.Get()) {
        // Health is not clamped yet: 30 damage on 20 health passes -10 to the bar, and
        // DeathAfterHit sets it to 0 afterwards.
        slider->Show(Health);
    }
    if (damageSource == DamageSource::Bullet) {
        UIController* ui = UIController::Instance();
        engine::Transform* root = ui != nullptr ? ui->GameRoot() : nullptr;
        if (UIDamageFx* number = BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, root)) {
            // The last argument depends on the combined factor, not on the body part. A head shot
            // with factor 2 and a `damageMulti` of 0.5 gives 1.0, so it is false.
            number->Init(hitPoint, amount, multi > 1.0f);
        }
    }
}

void EnemyBase::CreateBloodFx(const engine::Vector3& hitPoint)
{
    if (ParticleFx* fx = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_headshot, nullptr)) {
        engine::Transform* t = fx->GetTransform();
        t->SetPosition(hitPoint);
        // A pooled effect may still carry a scale from its last use.
        t->SetLocalScale(engine::Vector3::one);
        fx->Play();
    }
}

void EnemyBase::DeathAfterHit(DamageSource damageSource, AnimatorBoneData* bone, const engine::Vector3& hitPoint,
                              const engine::Vector3& force)
{
    PlaySound(std::string(GameAudio::enemyDeath) + std::to_string(engine::Random::Range(1, 4)));
    // The ragdoll comes before the push on the bone below, so the force meets a body that the
    // animator no longer holds.
    BecomeRagdoll(true);
    // Raised before Death, so the enemy still counts as alive while the kill events go out.
    RaiseKillEvents(damageSource, bone);
    if (bone != nullptr) {
        bone->Hit(force, hitPoint);
    }
    Health = 0.0f;
    Death();
}

void EnemyBase::AliveAfterHit(AnimatorBoneData* bone)
{
    const EnemyBehaviorState state = _fsm.CurrentStateId();
    // Only the reaction is skipped here, as the damage has already been taken. A second hit during
    // a reaction does not restart it.
    if (InHit || state == EnemyBehaviorState::Attack || state == EnemyBehaviorState::JumpDown ||
        state == EnemyBehaviorState::ClimbUp) {
        return;
    }
    InHit = true;
    // Stored before the switch, so the Hit state can already read the struck body part when it
    // starts.
    CurrentHitBodyType = GetHitBodyType(bone);
    ChangeBehavior(EnemyBehaviorState::Hit);
}

void EnemyBase::Death()
{
    // Keeps a second call from reporting the kill again and restarting the destroy delay.
    if (!_alive) {
        return;
    }
    DisposeBloodSlider();
    // Cleared before the switch to Die and the report, so the controller is told about an enemy
    // that is no longer alive.
    SetAlive(false);
    ChangeBehavior(EnemyBehaviorState::Die);
    EnemyCtrl::Instance().OnEnemyDie(this);
    PlaySound(std::string(GameAudio::zombieDeath) + std::to_string(engine::Random::Range(0, 2)));
    _destroyTimer.ForceEnd();
    // Runs once and calls Dispose rather than OnDispose, so the once-per-life guard applies here
    // too.
    _destroyTimer = ArcadeFramework::Extension::StartTimer(this, EnemyDestroyDelay(), 1,
                                                           engine::Action<>([this] { Dispose(); }), nullptr, true);
}

void EnemyBase::BecomeRagdoll(bool animatorOff)
{
    // An animator left on would keep posing the bones against the physics.
    if (animatorOff) {
        if (engine::Animator* animator = _animator.Get()) {
            animator->SetEnabled(false);
        }
    }
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->EnableBones(false);
    }
    SetMuscleLayer(engine::LayerMask::NameToLayer(Layers::Enemy));
}

// --- helpers ---

EnemyBodyType EnemyBase::GetHitBodyType(const AnimatorBoneData* bone)
{
    // A hit without a bone is treated as group None and, like a body hit, ends up as Spine. A new
    // group without its own case would do the same.
    switch (bone != nullptr ? bone->GroupType : BonesGroupType::None) {
    case BonesGroupType::Head:
        return EnemyBodyType::Head;
    case BonesGroupType::LeftArm:
        return EnemyBodyType::LeftShoulder;
    case BonesGroupType::RightArm:
        return EnemyBodyType::RightShoulder;
    case BonesGroupType::LeftLeg:
        return EnemyBodyType::LeftLeg;
    case BonesGroupType::RightLeg:
        return EnemyBodyType::RightLeg;
    case BonesGroupType::Body:
    case BonesGroupType::None:
        break;
    }
    return EnemyBodyType::Spine;
}

void EnemyBase::SetMuscleLayer(int layer)
{
    if (AnimatorBones* bones = _animatorBones.Get()) {
        bones->SetLayers(layer);
    }
}

void EnemyBase::DisposeBloodSlider()
{
    if (EnemyBloodSlider* slider = _bloodSlider.Get()) {
        slider->Hide();
    }
}

engine::Animator* EnemyBase::Animator() const
{
    return _animator.Get();
}

AnimatorBones* EnemyBase::Bones() const
{
    return _animatorBones.Get();
}

EnemyBloodSlider* EnemyBase::BloodSlider() const
{
    return _bloodSlider.Get();
}

engine::AnimatorStateInfo EnemyBase::BaseLayerState() const
{
    engine::Animator* animator = _animator.Get();
    return animator != nullptr ? animator->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo();
}

bool EnemyBase::BaseLayerIs(std::string_view name, float* normalizedTime) const
{
    const engine::AnimatorStateInfo info = BaseLayerState();
    // On a mismatch `normalizedTime` is left untouched, so callers must check the result before
    // using it.
    if (!info.IsName(name)) {
        return false;
    }
    if (normalizedTime != nullptr) {
        *normalizedTime = info.normalizedTime;
    }
    return true;
}

EnemyPathNode* EnemyBase::GetCurrentPathNode() const
{
    return _currentPathNode.Get();
}

void EnemyBase::SetCurrentPathNode(EnemyPathNode* node)
{
    _currentPathNode = node;
}

PlayerCharacterController* EnemyBase::Player()
{
    return PlayerCtrl::Instance().Player();
}

engine::Transform* EnemyBase::FocusTarget()
{
    if (engine::Transform* focus = GameCtrl::Instance().EnemyFocusTrans()) {
        return focus;
    }
    PlayerCharacterController* player = Player();
    return player != nullptr ? player->GetTransform() : nullptr;
}

void EnemyBase::Face(const engine::Vector3& dir)
{
    if (dir.SqrMagnitude() > 0.0f) {
        GetTransform()->SetForward(dir);
    }
}

void EnemyBase::FaceFocusTarget()
{
    engine::Transform* target = FocusTarget();
    if (target == nullptr) {
        return;
    }
    const engine::Vector3 offset = target->Position() - GetTransform()->Position();
    const float distance = offset.Magnitude();
    // Dividing by the length gives a unit vector: an offset of (3, 0, 4) has length 5 and becomes
    // (0.6, 0, 0.8). Below 1e-5 the zero vector is passed instead, which Face ignores, so an enemy
    // standing on its target keeps its heading.
    Face(distance >= 1e-5f ? offset / distance : engine::Vector3::zero);
}

void EnemyBase::StartWalkOnPath()
{
    // From here on AcceptsHit lets hits through while the enemy is alive.
    _behaviorEnable = true;
    HasWalk = false;
    // Checked before speed and path, so an enemy without either still climbs in. `HasWalk` stays
    // false on this branch.
    if (_startActionType == EnemyActionType::ClimbUp) {
        ChangeBehavior(EnemyBehaviorState::ClimbUp);
        return;
    }
    if (!Alive()) {
        return;
    }
    // A missing stage row counts as speed 0, which leads to attacking on the spot.
    const float speed = _stageConfig != nullptr ? _stageConfig->speed : 0.0f;
    if (speed <= 0.0f || PathNodePosList.empty()) {
        ChangeBehavior(EnemyBehaviorState::Attack);
        return;
    }
    ChangeBehavior(EnemyBehaviorState::Walk);
    HasWalk = true;
}

void EnemyBase::SetRangedMoveSpeed()
{
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    const auto& constants = ConstantMgr::Config();
    const engine::Vector2 range = constants != nullptr ? constants->enemyMoveSpeedRange : engine::Vector2(0.5f, 5.0f);
    const float speed = _stageConfig != nullptr ? _stageConfig->speed : 0.0f;
    const float span = range.y - range.x;
    // Maps the range onto 0 to 1: with the fallback range 0.5 to 5, a speed of 2.75 gives 2.25 /
    // 4.5 = 0.5. A speed of 6 gives about 1.22, which the clamp below cuts to 1. A range of zero
    // width gives 0 instead of dividing by zero.
    const float value = span != 0.0f ? (speed - range.x) / span : 0.0f;
    animator->SetFloat("MoveSpeed", std::clamp(value, 0.0f, 1.0f));
}

void EnemyBase::HitPlayer(float damage, ClawDirection clawDir, bool isClaw) const
{
    if (PlayerCharacterController* player = Player()) {
        // The enemy's own position goes along with the claw direction, so the player's side
        // receives both.
        player->Hit(damage, clawDir, GetTransform()->Position(), isClaw);
    }
}

void EnemyBase::PlaySound(std::string_view clip)
{
    // No position is passed, so the clip is not tied to where the enemy stands.
    AudioCtrl::Instance().PlayMultipleSound(clip, false, 1.0f);
}

} // namespace Tarnwood

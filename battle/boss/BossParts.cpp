/*
 * Links the boss's animator to its game code, and drives an animator from the keyboard for viewing
 * clips. Clip events reach BossAnimEvent by registered name and go on to the CloseBoss above it;
 * leaving the attack sub-state machine raises a global event that CloseBoss listens for. BossTest
 * takes neither path and writes the animator's integers directly.
 */
#include "battle/boss/BossAnimEvent.h"
#include "battle/boss/BossAttackStateBehavior.h"
#include "battle/boss/BossTest.h"
#include "battle/boss/CloseBoss.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/input/Input.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"

namespace Tarnwood {

namespace {

// The clips find these methods by string, so renaming one here means renaming it in the clips'
// events too.
const auto kAnimEvent = engine::RegisterComponent<BossAnimEvent, engine::Behaviour>("Tarnwood.BossAnimEvent")
                            .Method("OnApplyDamage", &BossAnimEvent::OnApplyDamage)
                            .Method("OnAttackSlowDown", &BossAnimEvent::OnAttackSlowDown);
const auto kAttackState =
    engine::RegisterStateMachineBehaviour<BossAttackStateBehavior>("Tarnwood.BossAttackStateBehavior");
const auto kBossTest = engine::RegisterComponent<BossTest, engine::Behaviour>("Tarnwood.BossTest");

} // namespace

// --- BossAnimEvent ---

void BossAnimEvent::Start()
{
    Find();
}

CloseBoss* BossAnimEvent::Find()
{
    // Searched again for as long as it is null, so a clip event that comes before Start, or before
    // a parent boss exists, can still be served later.
    if (_boss.Get() == nullptr) {
        _boss = GetGameObject()->GetComponentInParent<CloseBoss>(true);
    }
    return _boss.Get();
}

void BossAnimEvent::OnApplyDamage()
{
    if (CloseBoss* boss = Find()) {
        boss->ApplyAttackDamage();
    }
}

void BossAnimEvent::OnAttackSlowDown()
{
    if (CloseBoss* boss = Find()) {
        boss->AttackSlowDown();
    }
}

// --- BossAttackStateBehavior ---

void BossAttackStateBehavior::OnStateMachineExit(engine::Animator&, int)
{
    // The event names no sender: every boss subscribed at that moment receives it.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Boss_AttackAnimEnd));
}

// --- BossTest ---

void BossTest::Update()
{
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) {
        animator->SetInteger("AttackType", 1);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
        // Break (-1) with Hit (2) is the same pair that Behavior_Interrupt_CloseBoss writes.
        animator->SetInteger("AttackType", -1);
        animator->SetInteger("State", 2);
        _inAttack = true;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::D)) {
        animator->SetInteger("State", 3);
    }
    if (_inAttack) {
        const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.IsName("Hit") && info.normalizedTime >= 1.0f) {
            animator->SetInteger("State", 0);
        }
    }
}

} // namespace Tarnwood

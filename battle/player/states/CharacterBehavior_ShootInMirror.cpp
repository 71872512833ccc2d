/*
 * Fires on entry, then steps through the rest of the shot in Update: wait out the delay and close
 * the scope, start the shoot animation, wait for its end, pick the next state. Two flags mark the
 * progress, and Enter must reset them for each shot.
 */
#include "battle/player/states/CharacterBehavior_ShootInMirror.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Time.h"

namespace Tarnwood {

void CharacterBehavior_ShootInMirror::Enter()
{
    _inShootAnim = false;
    _delayCloseEnd = false;
    _enterTime = engine::Time::GameTime();
    _delay = mTarget->CloseMirrorDelay();
    mTarget->Shoot(false, engine::Action<>([] {}));
}

void CharacterBehavior_ShootInMirror::Update()
{
    PlayerCharacterController& c = *mTarget;
    if (c.Success) {
        mFSM->ChangeState(PlayerBehaviorState::Inspect);
        return;
    }
    if (!_delayCloseEnd) {
        // Entered at 10.0 with a delay of 0.5, the scope starts closing on the first frame at or
        // after 10.5.
        if (engine::Time::GameTime() - _enterTime >= _delay) {
            _delayCloseEnd = true;
            c.CloseMirror();
        }
        return;
    }
    if (!_inShootAnim) {
        c.ChangeNormalAnim(PlayerAnimState::Shoot);
        _inShootAnim = true;
        return;
    }
    engine::Animator* animator = c.Animator();
    if (animator == nullptr) {
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // The name check keeps the progress of an earlier animation from being taken for the end of
    // the shot.
    if (!info.IsName("Shoot") || info.normalizedTime < 1.0f) {
        return;
    }
    Weapon* weapon = c.CurrentWeapon();
    // An empty clip with a total of 5 leads to Reload; with a total of 0 it leads to Idle.
    if (weapon != nullptr && weapon->CurrentAmmo <= 0 && weapon->CurrentTotalAmmo >= 1) {
        mFSM->ChangeState(PlayerBehaviorState::Reload);
    } else {
        mFSM->ChangeState(PlayerBehaviorState::Idle);
    }
}

} // namespace Tarnwood

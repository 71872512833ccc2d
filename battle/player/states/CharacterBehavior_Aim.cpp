/*
 * Opens the scope on entry, then waits in Update until the mirror state is Opened before it starts
 * the idle pose and looks at input. From then on a lifted finger fires or clicks, depending on the
 * weapon's total ammo.
 */
#include "battle/player/states/CharacterBehavior_Aim.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/states/EmptyGunClick.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/Animator.h"

namespace Tarnwood {

void CharacterBehavior_Aim::Enter()
{
    // An interval of 0 lets the click repeat as soon as game time has moved on since the last one.
    _runtimePlayAudioInterval = mTarget->ShootMode() == TriggerShootMode::Release ? 0.0f : _playAudioInterval;
    _inIdleAnim = false;
    mTarget->OpenMirror();
}

void CharacterBehavior_Aim::Update()
{
    PlayerCharacterController& c = *mTarget;
    if (!c.Alive()) {
        return;
    }
    if (!_inIdleAnim) {
        if (c.MirrorState() == MirrorState::Opened) {
            c.ChangeNormalAnim(PlayerAnimState::Idle);
            _inIdleAnim = true;
        }
        return;
    }
    engine::Animator* animator = c.Animator();
    // Input counts only once the animator has actually reached Idle, which may be later than the
    // request for it.
    if (animator == nullptr || !animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
        return;
    }
    if (c.Success) {
        mFSM->ChangeState(PlayerBehaviorState::Inspect);
        return;
    }
    if (!c.IsTouchEnd) {
        return;
    }
    Weapon* weapon = c.CurrentWeapon();
    if (weapon != nullptr && weapon->CurrentTotalAmmo <= 0) {
        EmptyGunClick::TryPlay(_lastPlayAudioTime, _runtimePlayAudioInterval);
    } else {
        c.StartShoot();
    }
}

} // namespace Tarnwood

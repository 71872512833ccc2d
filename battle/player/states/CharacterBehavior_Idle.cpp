/*
 * Chooses each frame between inspecting, firing, clicking and working the scope, but only while
 * the character lives and its animator is in Idle. Fire-on-release weapons have their own branch,
 * driven by the finger and the mirror state; the others fire when CheckShoot agrees.
 */
#include "battle/player/states/CharacterBehavior_Idle.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/states/EmptyGunClick.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/Animator.h"

namespace Tarnwood {

void CharacterBehavior_Idle::Enter()
{
    mTarget->ChangeNormalAnim(PlayerAnimState::Idle);
}

void CharacterBehavior_Idle::Update()
{
    PlayerCharacterController& c = *mTarget;
    engine::Animator* animator = c.Animator();
    if (!c.Alive() || animator == nullptr || !animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
        return;
    }
    if (c.Success) {
        mFSM->ChangeState(PlayerBehaviorState::Inspect);
        return;
    }
    Weapon* weapon = c.CurrentWeapon();
    if (weapon == nullptr) {
        return;
    }
    if (c.ShootMode() == TriggerShootMode::Release) {
        if (c.IsTouchEnd && c.MirrorState() == MirrorState::Opened) {
            if (weapon->CurrentTotalAmmo <= 0) {
                EmptyGunClick::TryPlay(_lastPlayAudioTime, _playAudioInterval);
            } else {
                c.StartShoot();
                // Leaves before the scope handling below, so a started shot is not mixed with
                // opening or closing in the same frame.
                return;
            }
        }
        if (c.IsPressed && c.MirrorState() == MirrorState::None) {
            c.OpenMirror();
        } else if (!c.IsPressed && c.MirrorState() == MirrorState::Opening) {
            c.CloseMirror();
        }
        return;
    }
    if (c.CheckShoot()) {
        // Total ammo decides here, not the clip: with CurrentAmmo 0 and CurrentTotalAmmo 12 the
        // call still goes to StartShoot.
        if (weapon->CurrentTotalAmmo <= 0) {
            EmptyGunClick::TryPlay(_lastPlayAudioTime, _playAudioInterval);
        } else {
            c.StartShoot();
        }
    }
}

} // namespace Tarnwood

/*
 * Starts the throw animation on entry, creates the missile once that animation is really playing,
 * and changes state near its end.
 */
#include "battle/player/states/CharacterBehavior_Throw.h"

#include "battle/player/PlayerCharacterController.h"
#include "engine/anim/Animator.h"

namespace Tarnwood {

void CharacterBehavior_Throw::Enter()
{
    _hasCreateMissile = false;
    // Kept from entry so that the end of the throw can resume a reload it interrupted.
    _previousState = mFSM->PreviousStateId();
    mTarget->ChangeNormalAnim(PlayerAnimState::Throw);
}

void CharacterBehavior_Throw::Update()
{
    PlayerCharacterController& c = *mTarget;
    engine::Animator* animator = c.Animator();
    if (animator == nullptr) {
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName("Throw")) {
        return;
    }
    // The flag limits creation to once per throw, as this point is reached on every frame of the
    // animation.
    if (!_hasCreateMissile) {
        _hasCreateMissile = true;
        c.CreateMissile();
    }
    if (info.normalizedTime >= 0.99f) {
        if (_previousState == PlayerBehaviorState::Reload && !c.AmmoIsFull()) {
            mFSM->ChangeState(PlayerBehaviorState::Reload);
        } else {
            mFSM->ChangeState(PlayerBehaviorState::Idle);
        }
    }
}

} // namespace Tarnwood

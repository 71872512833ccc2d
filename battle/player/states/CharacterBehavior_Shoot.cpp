/*
 * Starts the shoot animation on entry; Update's only exit is to Idle, taken when the character is
 * no longer alive.
 */
#include "battle/player/states/CharacterBehavior_Shoot.h"

#include "battle/player/PlayerCharacterController.h"

namespace Tarnwood {

void CharacterBehavior_Shoot::Enter()
{
    mTarget->ChangeNormalAnim(PlayerAnimState::Shoot);
}

void CharacterBehavior_Shoot::Update()
{
    if (!mTarget->Alive()) {
        mFSM->ChangeState(PlayerBehaviorState::Idle);
    }
}

} // namespace Tarnwood

/*
 * Puts the character in the idle animation on entry and leads to no other state.
 */
#include "battle/player/states/CharacterBehavior_Die.h"

#include "battle/player/PlayerCharacterController.h"

namespace Tarnwood {

void CharacterBehavior_Die::Enter()
{
    mTarget->ChangeNormalAnim(PlayerAnimState::Idle);
}

} // namespace Tarnwood

/*
 * Plays the run animation on entry; it moves nothing itself.
 */
#include "battle/player/states/CharacterBehavior_Run.h"

#include "battle/player/PlayerCharacterController.h"

namespace Tarnwood {

void CharacterBehavior_Run::Enter()
{
    mTarget->ChangeNormalAnim(PlayerAnimState::Run);
}

} // namespace Tarnwood

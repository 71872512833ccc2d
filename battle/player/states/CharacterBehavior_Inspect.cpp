/*
 * Plays the inspect animation on entry and requests no further state itself.
 */
#include "battle/player/states/CharacterBehavior_Inspect.h"

#include "battle/player/PlayerCharacterController.h"

namespace Tarnwood {

void CharacterBehavior_Inspect::Enter()
{
    mTarget->ChangeNormalAnim(PlayerAnimState::Inspect);
}

} // namespace Tarnwood

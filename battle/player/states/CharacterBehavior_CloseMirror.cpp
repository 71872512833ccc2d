/*
 * Starts closing the scope on entry, then polls the mirror state and hands over to Idle once it is
 * None.
 */
#include "battle/player/states/CharacterBehavior_CloseMirror.h"

#include "battle/player/PlayerCharacterController.h"

namespace Tarnwood {

void CharacterBehavior_CloseMirror::Enter()
{
    mTarget->CloseMirror();
}

void CharacterBehavior_CloseMirror::Update()
{
    if (mTarget->MirrorState() == MirrorState::None) {
        mFSM->ChangeState(PlayerBehaviorState::Idle);
    }
}

} // namespace Tarnwood

/*
 * Looks up the scene action of the current node on entry, starts it once the character is in its
 * idle animation, and moves on to the next node when the action calls back.
 */
#include "battle/player/states/CharacterBehavior_WaitEnvAction.h"

#include "battle/player/IEnvAction.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerPathNode.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace Tarnwood {

void CharacterBehavior_WaitEnvAction::Enter()
{
    PlayerPathNode* node = mTarget->CurrentNode();
    IEnvAction* action = node != nullptr ? IEnvAction::Find(node->GetGameObject()) : nullptr;
    // With no node or no action there is nothing to wait for; the cleared pointer also makes
    // Update return early.
    if (action == nullptr) {
        _envAction = nullptr;
        _envActionComponent = nullptr;
        mTarget->NextNode();
        return;
    }
    _envAction = action;
    // The plain interface pointer cannot tell whether its component still exists, so this
    // reference is checked before the pointer is used.
    _envActionComponent = dynamic_cast<engine::Component*>(action);
    mTarget->ChangeNormalAnim(PlayerAnimState::Idle);
    _inAction = false;
}

void CharacterBehavior_WaitEnvAction::Update()
{
    if (_envAction == nullptr || _inAction) {
        return;
    }
    if (_envActionComponent.Get() == nullptr) {
        _envAction = nullptr;
        return;
    }
    engine::Animator* animator = mTarget->Animator();
    if (animator == nullptr || !animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
        return;
    }
    // Set before the call, so later frames do not start the action again while it runs.
    _inAction = true;
    const engine::Ref<PlayerCharacterController> character(mTarget);
    // The state lives as long as its character's machine: only touch it while the character does.
    _envAction->StartAction(engine::Action<>([this, character] {
        if (PlayerCharacterController* c = character.Get()) {
            _envAction = nullptr;
            _envActionComponent = nullptr;
            c->NextNode();
        }
    }));
}

} // namespace Tarnwood

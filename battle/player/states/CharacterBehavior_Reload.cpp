#include "battle/player/states/CharacterBehavior_Reload.h"

#include "battle/player/PlayerCharacterController.h"
#include "engine/anim/Animator.h"

namespace Tarnwood {

void CharacterBehavior_Reload::Enter()
{
    mTarget->StartReload();
}

void CharacterBehavior_Reload::Update()
{
    PlayerCharacterController& c = *mTarget;
    engine::Animator* animator = c.Animator();
    if (animator == nullptr) {
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    bool end = false;
    if (info.IsName("Reload")) {
        if (info.normalizedTime < 1.0f) {
            return;
        }
        if (c.AddSingleAmmo()) {
            c.LoopReloadingEnd = false;
            c.ChangeNormalAnim(PlayerAnimState::ReloadLoop);
            return;
        }
        c.Reload();
        end = true;
    } else if (info.IsName("ReloadLoop")) {
        if (!c.LoopReloadingEnd) {
            return;
        }
        c.LoopReloadingEnd = false;
        // A pass that adds nothing (the reserve is out) ends the loop as a full clip does; a pass that ends while
        // the loop is already on its way out adds nothing more.
        const int added = c.AmmoIsFull() ? 0 : c.Reload();
        if (added <= 0 || c.AmmoIsFull()) {
            c.ChangeNormalAnim(PlayerAnimState::ReloadEnd);
        }
        return;
    } else if (info.IsName("ReloadEnd")) {
        if (info.normalizedTime < 1.0f) {
            return;
        }
        end = true;
    }
    if (!end) {
        return;
    }
    if (c.InRuning) {
        mFSM->ChangeState(c.EnableRunning ? PlayerBehaviorState::Run : PlayerBehaviorState::Idle);
    } else {
        c.EndReload();
    }
}

} // namespace Tarnwood

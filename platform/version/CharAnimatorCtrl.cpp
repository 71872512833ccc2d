/*
 * Binds a character to the animator controller filed under its name and turns state numbers into
 * an animator parameter. The constructor sets the animator reference and Release clears it; the
 * calls in between read it again and do nothing when it gives null. A null entity therefore leaves
 * an object whose calls have no effect.
 */
#include "platform/version/CharAnimatorCtrl.h"

#include "core/mallow/Constants.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "platform/assets/AssetLoader.h"

namespace MallowFramework {

namespace {
constexpr std::string_view kControllerSuffix = ".controller";
}

std::string CharAnimatorCtrl::ControllerPath(const std::string& entityName)
{
    return Constants::ModelAnimatorPath + entityName + std::string(kControllerSuffix);
}

CharAnimatorCtrl::CharAnimatorCtrl(engine::GameObject* entity)
{
    if (entity == nullptr) {
        return;
    }
    engine::Animator* animator = entity->GetOrAddComponent<engine::Animator>();
    animator_ = animator;
    // Asset paths name no extension: the controller kind's suffix is part of the file's extension.
    std::string path = ControllerPath(entity->Name());
    // ControllerPath ends with the suffix, so the subtraction cannot go below zero:
    // "Arts/Animator/Hero.controller" becomes "Arts/Animator/Hero".
    path.resize(path.size() - kControllerSuffix.size());
    std::shared_ptr<engine::AnimatorController> controller = AssetLoader::Load<engine::AnimatorController>(path);
    if (!controller) {
        engine::Log::Warning("CharAnimatorCtrl: no animator controller at " + ControllerPath(entity->Name()) +
                             " for '" + entity->Name() + "'.");
    }
    // Reached after a failed load too, which is logged and then hands over a null controller.
    animator->SetRuntimeAnimatorController(controller);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
}

void CharAnimatorCtrl::Release()
{
    // Has to come before the reference is cleared, as StopPlay reaches the animator through it.
    StopPlay();
    animator_ = nullptr;
}

void CharAnimatorCtrl::PlayAnimation(const std::string&) {}

void CharAnimatorCtrl::PlayAnimation(const std::string&, engine::Action<bool>) {}

void CharAnimatorCtrl::PlayAnimation(int animState)
{
    if (engine::Animator* a = animator_.Get()) {
        a->SetInteger(AnimCurveNames::IAnimName, animState);
    }
}

void CharAnimatorCtrl::PlayAnimation(int animState, engine::Action<bool>)
{
    PlayAnimation(animState);
}

void CharAnimatorCtrl::StopPlay()
{
    // The integer state parameter is left at its last value.
    if (engine::Animator* a = animator_.Get()) {
        a->SetBool(AnimCurveNames::Idle, true);
    }
}

} // namespace MallowFramework

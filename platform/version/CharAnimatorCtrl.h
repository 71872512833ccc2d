#pragma once

#include "core/mallow/character/IAnimCtrl.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace MallowFramework {

/// Drives a scene character's animator through its integer parameter "AnimEnum": the state-number forms set it,
/// the named forms do nothing, and stopping sets the boolean "Idle".
class CharAnimatorCtrl : public IAnimCtrl, public IAnimBehavior
{
public:
    /// Gives the entity an animator (its own, else a new one) playing the controller at
    /// ControllerPath(entity name), read from "<that path>.json", on the normal clock.
    explicit CharAnimatorCtrl(engine::GameObject* entity);

    /// Constants::ModelAnimatorPath + name + ".controller": "Arts/Animator/Hero.controller".
    static std::string ControllerPath(const std::string& entityName);

    /// StopPlay(), then forgets the animator.
    void Release() override;
    /// Does nothing.
    void PlayAnimation(const std::string& animName) override;
    /// Does nothing.
    void PlayAnimation(const std::string& animName, engine::Action<bool> callback) override;
    /// Sets "AnimEnum" to the state.
    void PlayAnimation(int animState) override;
    /// Sets "AnimEnum" to the state; the callback is not used.
    void PlayAnimation(int animState, engine::Action<bool> callback) override;
    /// Sets "Idle" to true.
    void StopPlay() override;

    /// The animator, or null once released.
    engine::Animator* animator() const { return animator_.Get(); }

private:
    engine::Ref<engine::Animator> animator_;
};

} // namespace MallowFramework

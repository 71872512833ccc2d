#pragma once

#include "core/mallow/character/IAnimCtrl.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animation;
class GameObject;
} // namespace engine

namespace MallowFramework {

/// Plays an entity's named clips through its legacy clip player; the state-number forms do nothing.
class CharAnimCtrl : public IAnimCtrl, public IAnimBehavior
{
public:
    /// Takes the entity's clip player when the entity exists.
    explicit CharAnimCtrl(engine::GameObject* entity);

    /// Stops the clips when one is playing, then lets go of the clip player.
    void Release() override;
    /// Plays the named clip.
    void PlayAnimation(const std::string& animName) override;
    /// Plays the named clip; the callback is not called.
    void PlayAnimation(const std::string& animName, engine::Action<bool> callback) override;
    /// Does nothing.
    void PlayAnimation(int animState) override;
    /// Does nothing.
    void PlayAnimation(int animState, engine::Action<bool> callback) override;
    /// Stops every clip.
    void StopPlay() override;

    /// The clip player, or null.
    engine::Animation* animation() const { return animation_.Get(); }

private:
    engine::Ref<engine::Animation> animation_;
};

} // namespace MallowFramework

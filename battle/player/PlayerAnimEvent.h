#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace Tarnwood {

class PlayerCharacterController;

/// Relays the player model's animation events (named after these methods) to the character controller above it.
class PlayerAnimEvent : public engine::Behaviour
{
public:
    /// Finds the controller in the parents the first time.
    void OnEnable() override;

    /// The grenade leaves the hand.
    void OnThrow();
    /// The weapon changes hands ("Left" or "Right").
    void SetWeaponHand(const std::string& handName);
    /// A pass of the single-bullet reload begins.
    void OnLoopLoadingStart();
    /// A pass of the single-bullet reload ends.
    void OnLoopLoadingEnd();
    /// The shot of a pass of the shoot animation.
    void OnShootStart();
    /// The end of a pass of the shoot animation.
    void OnShootEnd();

    /// The controller events go to.
    PlayerCharacterController* Controller() const;

    ENGINE_FIELDS_INHERIT(PlayerAnimEvent, engine::Behaviour)

private:
    engine::Ref<PlayerCharacterController> _playerController;
};

} // namespace Tarnwood

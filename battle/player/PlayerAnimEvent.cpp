/*
 * Passes animation events from the model to the character controller higher up in the hierarchy.
 * The controller is looked up on enable and kept in a reference, and each relay resolves that
 * reference again at the moment of its event, so an event that arrives with no controller is
 * dropped.
 */
#include "battle/player/PlayerAnimEvent.h"

#include "battle/player/PlayerCharacterController.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"

namespace Tarnwood {

namespace {

// Runs during static initialization. The strings are the names the methods are registered under,
// so they have to stay equal to the names the animation events use.
const auto kRegistration = engine::RegisterComponent<PlayerAnimEvent, engine::Behaviour>("Tarnwood.PlayerAnimEvent")
                               .Method("OnThrow", &PlayerAnimEvent::OnThrow)
                               .Method("SetWeaponHand", &PlayerAnimEvent::SetWeaponHand)
                               .Method("OnLoopLoadingStart", &PlayerAnimEvent::OnLoopLoadingStart)
                               .Method("OnLoopLoadingEnd", &PlayerAnimEvent::OnLoopLoadingEnd)
                               .Method("OnShootStart", &PlayerAnimEvent::OnShootStart)
                               .Method("OnShootEnd", &PlayerAnimEvent::OnShootEnd);

} // namespace

void PlayerAnimEvent::OnEnable()
{
    // Enabling again keeps a controller that still resolves; the search is repeated only when the
    // reference gives null.
    if (_playerController.Get() == nullptr) {
        _playerController = GetGameObject()->GetComponentInParent<PlayerCharacterController>(true);
    }
}

PlayerCharacterController* PlayerAnimEvent::Controller() const
{
    return _playerController.Get();
}

void PlayerAnimEvent::OnThrow()
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->Throw();
    }
}

void PlayerAnimEvent::SetWeaponHand(const std::string& handName)
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->SetWeaponHand(handName);
    }
}

void PlayerAnimEvent::OnLoopLoadingStart()
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->OnLoopLoadingStart();
    }
}

void PlayerAnimEvent::OnLoopLoadingEnd()
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->OnLoopLoadingEnd();
    }
}

void PlayerAnimEvent::OnShootStart()
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->OnShootStart();
    }
}

void PlayerAnimEvent::OnShootEnd()
{
    if (PlayerCharacterController* c = _playerController.Get()) {
        c->OnShootEnd();
    }
}

} // namespace Tarnwood

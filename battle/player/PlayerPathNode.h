#pragma once

#include "battle/player/PlayerTypes.h"
#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Tarnwood {

/// One stop or waypoint of the player's path, placed in a stage's scene: the stage it belongs to (`Level`, or one
/// of `_additionalLevel`, which it then takes as its `Level`), its order along the path (`Index`) and what the
/// character does when it arrives. When the battle collects the path (event 28), each node of the current stage
/// records its world position and local angles and registers with PlayerCtrl; nodes of other stages stay out.
class PlayerPathNode : public engine::Behaviour
{
public:
    /// Listens for the path's collection.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

    /// The stage id the node serves (after registration, the current stage's).
    int CurrentLevel() const { return Level; }
    /// The world position recorded at registration.
    const engine::Vector3& Position() const { return _position; }
    /// The local Euler angles recorded at registration: the facing the character turns to.
    const engine::Vector3& EulerAngle() const { return _eulerAngle; }
    /// Further stage ids that use this node.
    const std::vector<int>& AdditionalLevel() const { return _additionalLevel; }
    /// Sets the further stage ids.
    void SetAdditionalLevel(std::vector<int> levels) { _additionalLevel = std::move(levels); }

    /// The stage id the node belongs to.
    int Level = 0;
    /// Order along the path.
    int Index = 0;
    /// What the character does on arrival.
    Tarnwood::ArriveActionType ArriveActionType = Tarnwood::ArriveActionType::Prepare;

    ENGINE_FIELDS_DERIVED(PlayerPathNode, engine::Behaviour, Level, Index, ArriveActionType, _additionalLevel)

private:
    void OnInitPlayerPath(const BaseEventArgs& args);
    void Register();

    std::vector<int> _additionalLevel;
    engine::Vector3 _position;
    engine::Vector3 _eulerAngle;
    bool _listening = false;
};

} // namespace Tarnwood

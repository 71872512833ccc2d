#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Ref.h"

namespace ArcadeFramework {

/// Steers a navigation agent to a target point; the embedding object turns the body itself (the agent's own turning
/// is switched off).
class NavMeshAgentMove
{
public:
    /// Keeps the agent, sets its angular speed to 0 and turns off its own rotation updates.
    void Init(engine::NavMeshAgent* agent);
    /// Sends the agent to `target`.
    void SetTarget(const engine::Vector3& target);
    /// Whether the agent is within its stopping distance of its destination.
    bool Arrive() const;

    /// The agent.
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }

    /// The agent it steers (setting; Init replaces it).
    engine::Ref<engine::NavMeshAgent> _agent;

    ENGINE_FIELDS(NavMeshAgentMove, _agent)
};

} // namespace ArcadeFramework

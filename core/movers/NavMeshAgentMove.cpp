/*
 * Hands a destination to a navigation agent and reports arrival by comparing its remaining
 * distance with its stopping distance.
 */
#include "core/movers/NavMeshAgentMove.h"

#include "engine/base/Log.h"

namespace ArcadeFramework {

void NavMeshAgentMove::Init(engine::NavMeshAgent* agent)
{
    _agent = agent;
    if (agent == nullptr) {
        engine::Log::Error("NavMeshAgentMove.Init: no agent given.");
        return;
    }
    // Only Init switches the turning off; an agent set through the field alone keeps its own
    // rotation settings.
    agent->SetAngularSpeed(0.0f);
    agent->SetUpdateRotation(false);
}

void NavMeshAgentMove::SetTarget(const engine::Vector3& target)
{
    engine::NavMeshAgent* agent = _agent.Get();
    if (agent == nullptr) {
        engine::Log::Error("NavMeshAgentMove.SetTarget: there is no agent (Init was not called, or it is gone).");
        return;
    }
    agent->SetDestination(target);
}

bool NavMeshAgentMove::Arrive() const
{
    const engine::NavMeshAgent* agent = _agent.Get();
    // Without an agent this stays false, so a caller waiting for arrival goes on waiting.
    return agent != nullptr && agent->RemainingDistance() <= agent->StoppingDistance();
}

} // namespace ArcadeFramework

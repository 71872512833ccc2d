#pragma once

#include "battle/player/IEnvAction.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// Scenery on a path node that moves out of the player's way: `_actionTarget` slides to `_endPos` over `_animTime`
/// seconds, then the player goes on. Without a target it logs an error and lets the player go on at once.
class EnvAction_SimpleMove : public engine::Behaviour, public IEnvAction
{
public:
    bool Finished() const override { return _finished; }
    void StartAction(engine::Action<> endCallback) override;

    ENGINE_FIELDS_DERIVED(EnvAction_SimpleMove, engine::Behaviour, _actionTarget, _endPos, _animTime)

private:
    engine::Ref<engine::Transform> _actionTarget;
    engine::Ref<engine::Transform> _endPos;
    float _animTime = 1.0f;
    bool _finished = false;
};

} // namespace Tarnwood

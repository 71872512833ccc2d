/*
 * Tweens a target transform to the position of an end point and reports completion through the
 * callback it was given.
 */
#include "battle/scene/EnvAction_SimpleMove.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace Tarnwood {

namespace {

// Registers the component under its name during static initialisation, with Behaviour as its base.
const auto kRegistration =
    engine::RegisterComponent<EnvAction_SimpleMove, engine::Behaviour>("Tarnwood.EnvAction_SimpleMove");

} // namespace

void EnvAction_SimpleMove::StartAction(engine::Action<> endCallback)
{
    engine::Transform* target = _actionTarget.Get();
    engine::Transform* end = _endPos.Get();
    if (target == nullptr || end == nullptr) {
        // Waiting for a move that cannot happen would hold the player at this node for good.
        engine::Log::Error("Scenery move on '" + GetGameObject()->Name() +
                           "' has no target or no end point: the player goes on at once.");
        engine::InvokeIfSet(endCallback);
        return;
    }
    // The callback is copied into the completion handler because the tween finishes after this
    // method has returned.
    engine::tween::Move(target, end->Position(), _animTime).OnComplete([endCallback] {
        engine::InvokeIfSet(endCallback);
    });
}

} // namespace Tarnwood

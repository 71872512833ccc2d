#pragma once

#include "engine/base/Action.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Tarnwood {

/// A scene action attached to a path node's object (a gate that opens, a car pushed aside): the character waits at
/// the node until the action calls back. Implemented by components of the scene.
class IEnvAction
{
public:
    virtual ~IEnvAction() = default;
    /// Whether the action has run to its end.
    virtual bool Finished() const = 0;
    /// Starts the action; it calls `endCallback` once when it has finished.
    virtual void StartAction(engine::Action<> endCallback) = 0;

    /// The first component of `go` that is an IEnvAction, or null.
    static IEnvAction* Find(const engine::GameObject* go);
};

} // namespace Tarnwood

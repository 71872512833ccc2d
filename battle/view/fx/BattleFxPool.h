#pragma once

#include "engine/base/TypeName.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// Battle effects and marks from the object pool keyed by template path: a copy is taken, parented under the
/// caller's node with zero local position and rotation and unit scale, and handed over with its effect component;
/// the effect gives itself back with Recycle when it ends.
///
/// A template that is missing, or that lacks the component asked for, is logged once per path and skipped from then
/// on (Take answers null, and a copy taken is given back): nothing waits for an effect that cannot play.
class BattleFxPool
{
public:
    /// The T of an active copy of the template at `path` under `parent`; null when it cannot be had.
    template <class T> static T* Take(std::string_view path, engine::Transform* parent)
    {
        if (IsRejected(path, engine::ShortTypeName<T>())) {
            return nullptr;
        }
        engine::GameObject* go = TakeObject(path, parent);
        if (go == nullptr) {
            return nullptr;
        }
        if (T* component = go->GetComponent<T>()) {
            return component;
        }
        Reject(path, go, engine::ShortTypeName<T>());
        return nullptr;
    }

    /// An active copy of the template at `path` under `parent`; null when it cannot be had.
    static engine::GameObject* TakeObject(std::string_view path, engine::Transform* parent);
    /// Gives an effect back to the pool (an effect that did not come from it is destroyed).
    static void Recycle(engine::GameObject* go);
    /// Whether the template at `path` was found missing in this run, or, given a component name, lacking it.
    static bool IsRejected(std::string_view path, std::string_view component = {});

private:
    static void Reject(std::string_view path, engine::GameObject* go, const std::string& component);
};

} // namespace Tarnwood

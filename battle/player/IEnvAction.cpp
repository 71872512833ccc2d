/*
 * Finds an action by casting each component across to the interface, passing over matches that are
 * already being destroyed.
 */
#include "battle/player/IEnvAction.h"

#include "engine/scene/GameObject.h"

namespace Tarnwood {

IEnvAction* IEnvAction::Find(const engine::GameObject* go)
{
    if (go == nullptr) {
        return nullptr;
    }
    for (engine::Component* component : go->Components()) {
        if (auto* action = dynamic_cast<IEnvAction*>(component)) {
            if (!component->IsDestroying()) {
                return action;
            }
        }
    }
    return nullptr;
}

} // namespace Tarnwood

#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <type_traits>

namespace Tarnwood {

/// Shows or hides a widget of the main page's template that may be missing (a template without it is still drawn).
inline void SetShown(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

/// The same for a referenced object or the object of a referenced component.
template <class C> void SetShown(const engine::Ref<C>& ref, bool shown)
{
    if (C* c = ref.Get()) {
        if constexpr (std::is_same_v<C, engine::GameObject>) {
            c->SetActive(shown);
        } else {
            c->GetGameObject()->SetActive(shown);
        }
    }
}

} // namespace Tarnwood

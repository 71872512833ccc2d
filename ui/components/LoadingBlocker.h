#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Oru {

/// A counted full-screen blocker: it shows while more Show calls than Hide calls have been made (a forced Hide
/// clears the count). The last LoadingBlocker created is the one shown; creation hides its blocker.
class LoadingBlocker : public engine::Behaviour
{
public:
    /// The object that blocks touches (set on the template).
    engine::Ref<engine::GameObject> _blocker;

    /// Becomes the instance and hides the blocker.
    void Awake() override;

    /// Counts one more request and shows the blocker.
    static void Show();
    /// Counts one request less (all of them with `force`); hides the blocker when none is left.
    static void Hide(bool force = false);
    /// The number of open requests.
    static int Count() { return _flag; }
    /// The instance (null when none exists).
    static LoadingBlocker* Instance() { return _instance.Get(); }

    ENGINE_FIELDS_DERIVED(LoadingBlocker, engine::Behaviour, _blocker)

private:
    static engine::GameObject* BlockerObject();

    static inline engine::Ref<LoadingBlocker> _instance;
    static inline int _flag = 0;
};

} // namespace Oru

#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Toggle;
} // namespace engine

/// Shows one set of objects and hides another by the state of the toggle on its object: on, every `activate`
/// object shows and every `deactivate` object hides; off, the other way round. It applies the state when created
/// and follows every change while enabled.
class UGUIToggleObjects : public engine::Behaviour
{
public:
    /// Shown while the toggle is on.
    std::vector<engine::Ref<engine::GameObject>> activate;
    /// Shown while the toggle is off.
    std::vector<engine::Ref<engine::GameObject>> deactivate;

    /// Applies the toggle's state and starts following it.
    void Awake() override;
    /// Stops following the toggle.
    void OnDestroy() override;
    /// Applies state `isOn` (only while enabled).
    void Set(bool isOn);

    ENGINE_FIELDS_DERIVED(UGUIToggleObjects, engine::Behaviour, activate, deactivate)

private:
    void Apply(bool isOn);

    engine::Ref<engine::Toggle> _toggle;
};

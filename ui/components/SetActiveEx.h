#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Vantry {

/// Hides its object by moving it far off-screen instead of deactivating it, so that its components keep running.
class SetActiveEx : public engine::Behaviour
{
public:
    /// Where a hidden object is parked (local position).
    static constexpr engine::Vector3 kHiddenPosition = engine::Vector3(10000.0f, 10000.0f, 0.0f);

    /// Remembers the local position.
    void Awake() override;
    /// Shows the object at its remembered place, or parks it off-screen.
    void SetActive(bool active);

    ENGINE_FIELDS_INHERIT(SetActiveEx, engine::Behaviour)

private:
    engine::Vector3 _localPosition;
};

} // namespace Vantry

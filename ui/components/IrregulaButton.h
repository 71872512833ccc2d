#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

/// Makes the image on its object (a button's face with an irregular outline) accept touches only where the
/// sprite's alpha is at least kAlphaThreshold.
class IrregulaButton : public engine::Behaviour
{
public:
    /// The minimum alpha a touch needs to hit.
    static constexpr float kAlphaThreshold = 0.1f;

    /// Sets the image's alpha hit-test threshold.
    void Awake() override;

    ENGINE_FIELDS_INHERIT(IrregulaButton, engine::Behaviour)
};

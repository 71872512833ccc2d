#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {
class Material;
}

/// Rounds the corners of the raw image (or, without one, the image) on its object: on creation it gives the
/// graphic a material of its own with the shader "Custom/RoundedRect".
class RoundedCornerRect : public engine::Behaviour
{
public:
    /// Makes the material, hands it to the graphic and writes the radius.
    void Awake() override;

    /// The corner radius in screen pixels.
    float RoundedRadius() const { return roundedRadius; }
    /// Sets the radius ("_RoundedRadius").
    void SetRoundedRadius(float value);

    /// The material made on creation (null before).
    const std::shared_ptr<engine::Material>& RoundedMaterial() const { return _material; }

    ENGINE_FIELDS_DERIVED(RoundedCornerRect, engine::Behaviour, roundedRadius)

private:
    float roundedRadius = 24.0f;
    std::shared_ptr<engine::Material> _material;
};
